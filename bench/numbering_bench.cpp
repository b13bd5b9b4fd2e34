// Numbering under several workstations: four processes on one database,
// through a Firebird server of the benchmark's own, each taking N numbers
// (default 500, or the first argument) from every generator (or only the one
// the second argument names) as fast as it
// can; the numbers of the maximum-plus-one generators are stored with their
// rows, as a caller does. The yardstick: four isql-fb processes running the
// same procedure call, read-increment-write or insert of the maximum plus one
// N times each on a fresh copy of the database, on the same server, once
// staying attached and once logging in for each number.
#include "NumberingWorkers.h"

#include "data/DbConnection.h"
#include "support/FirebirdServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace {

constexpr int kWorkstations = 4;

struct Generator
{
    const char* name;
    const char* storedDuplicates;  // counts stored duplicates; empty for no rows
    const char* isqlStep;           // one number, as isql-fb takes it (terminator ^)
    // How many numbers isql-fb really obtained, where a step can fail: an insert
    // refused as a duplicate stores no row, and a read-increment-write whose
    // update met another workstation's ends in an update conflict, so the
    // counter's final value (it starts at 0) counts the increments that landed.
    const char* storedRows = "";
};

const Generator kGenerators[] = {
    {"fCriaNrInteg", "", "EXECUTE PROCEDURE CRIANRINTEG^"},
    {"fCriaNr_Itens_NF", "", "EXECUTE PROCEDURE CRIANRITENSNF^"},
    {"TGerarCodigos.fCriaNrInteg", "",
     "EXECUTE BLOCK RETURNS (N INTEGER) AS BEGIN SELECT NR_INTEG FROM CONTROLE INTO :N;"
     " UPDATE CONTROLE SET NR_INTEG = :N + 1 WHERE NR_INTEG = :N; N = N + 1; SUSPEND; END^",
     "SELECT NR_INTEG FROM CONTROLE"},
    {"TGerarCodigos.fCriaNrPedido", "",
     "EXECUTE BLOCK RETURNS (N INTEGER) AS BEGIN SELECT NR_PEDIDO FROM CONTROLE INTO :N;"
     " UPDATE CONTROLE SET NR_PEDIDO = :N + 1 WHERE NR_PEDIDO = :N; N = N + 1; SUSPEND; END^",
     "SELECT NR_PEDIDO FROM CONTROLE"},
    {"fCriaNrNota", "SELECT COUNT(*) - COUNT(DISTINCT NR_NOTA) FROM NOTAS",
     "INSERT INTO NOTAS (NR_INTEG, NR_NOTA, TIPO_NF, CODEMPRESA) SELECT GEN_ID(GEN_NR_INTEG, 1),"
     " LPAD(COALESCE(MAX(CAST(TRIM(NR_NOTA) AS BIGINT)), 0) + 1, 6, '0'), 'NF', 1 FROM NOTAS"
     " WHERE TIPO_NF = 'NF' AND TRIM(NR_NOTA) SIMILAR TO '[0-9]+'^",
     "SELECT COUNT(*) FROM NOTAS"},
    {"fGeraCodigoPro", "SELECT COUNT(*) - COUNT(DISTINCT CODIGO) FROM PRODUTO",
     "INSERT INTO PRODUTO (ID, TIPO_PROD, CODIGO) SELECT GEN_ID(GEN_NR_INTEG, 1), 'PR',"
     " LPAD(CAST(COALESCE(MAX(CODIGO), '0') AS INTEGER) + 1, 6, '0') FROM PRODUTO WHERE TIPO_PROD = 'PR'^",
     "SELECT COUNT(*) FROM PRODUTO"},
    {"fGeraCodigo", "SELECT COUNT(*) - COUNT(DISTINCT ID) FROM PESQUISAS",
     "INSERT INTO PESQUISAS (ID, TABELA) SELECT COALESCE(MAX(ID), 0) + 1, 'PRODUTO' FROM PESQUISAS^",
     "SELECT COUNT(*) FROM PESQUISAS"},
    {"TGerarCodigos.fGeraCodigo", "SELECT COUNT(*) - COUNT(DISTINCT ID) FROM CONFIG",
     "INSERT INTO CONFIG (ID, SESSAO) SELECT COALESCE(MAX(ID), 0) + 1, 'NUMERACAO' FROM CONFIG^",
     "SELECT COUNT(*) FROM CONFIG WHERE SESSAO = 'NUMERACAO'"},
};

// A fresh database on the server with what every generator reads.
QString freshDatabase(FirebirdServer& server, const QString& name)
{
    const QString path = server.copyOfTemplate(name);
    DbConnection connection(QStringLiteral("preparo"));
    server.pointAt(connection, path);
    connection.execute(QStringLiteral(
        "INSERT INTO CONFIG (ID, SESSAO, CONTEUDO, VALOR) VALUES (1, 'SISTEMA', 'MULTIEMPRESA', 'NÃO')"));
    connection.execute(QStringLiteral("INSERT INTO CONTROLE (NR_INTEG, NR_PEDIDO) VALUES (0, 0)"));
    connection.close();
    return path;
}

// How isql-fb holds its attachment: once for all its numbers, as the main
// connection does on a server within its idle time, or a fresh login for each
// number, as it did when it closed between routines.
enum class Login { Once, PerNumber };

// Numbers isql-fb obtained: every step for the procedure generators, which
// cannot fail; what landed for the others.
int isqlNumbers(FirebirdServer& server, const QString& database, const Generator& g, int count)
{
    if (!*g.storedRows)
        return kWorkstations * count;
    DbConnection check(QStringLiteral("conferencia"));
    server.pointAt(check, database);
    const int stored = int(check.execute(QString::fromLatin1(g.storedRows)).rows[0][0].toInt());
    check.close();
    return stored;
}

// Four isql-fb processes at once, each taking `count` numbers with commits in
// between; the wall time until the last one ends.
double isqlSeconds(FirebirdServer& server, const QString& database, const Generator& g, int count, Login login)
{
    QString connect = server.isqlConnect(database);
    connect.replace(QStringLiteral(";\n"), QStringLiteral("^\n"));
    QString script = QStringLiteral("SET TERM ^ ;\n") + connect;
    for (int i = 0; i < count; ++i) {
        if (login == Login::PerNumber && i > 0)
            script += connect;
        script += QString::fromLatin1(g.isqlStep) + QStringLiteral("\nCOMMIT^\n");
    }
    const QString scriptFile = server.file(QStringLiteral("isql.sql"));
    QFile file(scriptFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write the isql-fb script");
    file.write(script.toUtf8());
    file.close();

    QElapsedTimer clock;
    clock.start();
    std::vector<std::unique_ptr<QProcess>> runs;
    for (int i = 0; i < kWorkstations; ++i) {
        auto& isql = runs.emplace_back(std::make_unique<QProcess>());
        isql->setStandardOutputFile(QProcess::nullDevice());
        isql->setStandardErrorFile(QProcess::nullDevice());  // update conflicts and duplicates, counted by what landed
        isql->start(QStringLiteral(ISQL_FB), {QStringLiteral("-q"), QStringLiteral("-ch"), QStringLiteral("WIN1252"),
                                              QStringLiteral("-i"), scriptFile});
    }
    for (auto& isql : runs)
        if (!isql->waitForFinished(-1) || isql->exitStatus() != QProcess::NormalExit)
            throw std::runtime_error("isql-fb did not finish");
    return double(clock.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each generator's line as soon as it is known
    const int count = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 500;
    const QString only = argc > 2 ? QString::fromLatin1(argv[2]) : QString();
    FirebirdServer server;
    server.start();

    std::printf("%d workstations x %d numbers each, through a Firebird server on loopback\n", kWorkstations, count);
    std::printf("%-28s %8s %6s %9s %9s %8s %10s %10s %6s %12s %6s\n", "generator", "handed", "dup", "stored-dup",
                "failures", "retaken", "ours n/s", "isql n/s", "ratio", "isql-login/n", "ratio");
    for (const Generator& g : kGenerators) {
        if (!only.isEmpty() && only != QLatin1String(g.name))
            continue;
        const QString ours = freshDatabase(server, QStringLiteral("ours.fdb"));
        const std::vector<WorkerResult> results =
            runWorkers(QString::fromLatin1(g.name), server.remotePath(ours), server.password(), kWorkstations, count);
        int handed = 0, failures = 0, retaken = 0;
        double seconds = 0;
        for (const WorkerResult& r : results) {
            handed += int(r.numbers.size());
            failures += r.failures;
            retaken += r.extra;
            seconds = std::max(seconds, r.seconds);
        }
        QString storedDuplicates = QStringLiteral("-");
        if (*g.storedDuplicates) {
            DbConnection check(QStringLiteral("conferencia"));
            server.pointAt(check, ours);
            storedDuplicates = check.execute(QString::fromLatin1(g.storedDuplicates)).rows[0][0].toText();
            check.close();
        }
        const QString theirs = freshDatabase(server, QStringLiteral("theirs.fdb"));
        const double isql = isqlSeconds(server, theirs, g, count, Login::Once);
        const QString theirsPerLogin = freshDatabase(server, QStringLiteral("theirs-login.fdb"));
        const double isqlPerLogin = isqlSeconds(server, theirsPerLogin, g, count, Login::PerNumber);
        const double oursRate = handed / seconds;
        const double isqlRate = isqlNumbers(server, theirs, g, count) / isql;
        const double isqlPerLoginRate = isqlNumbers(server, theirsPerLogin, g, count) / isqlPerLogin;
        std::printf("%-28s %8d %6d %9s %9d %8d %10.1f %10.1f %6.2f %12.1f %6.2f\n", g.name, handed,
                    duplicates(results), qPrintable(storedDuplicates), failures, retaken, oursRate, isqlRate,
                    isqlRate / oursRate, isqlPerLoginRate, isqlPerLoginRate / oursRate);
        QFile::remove(ours);
        QFile::remove(theirs);
        QFile::remove(theirsPerLogin);
    }
    std::printf("targets: dup 0 for the procedure and counter generators, stored-dup 0 for the maximum-plus-one\n"
                "generators, failures 0 for the counter generators, ratio (isql-fb staying attached rate / ours)\n"
                "<= 1.5; the second ratio is against isql-fb logging in for each number\n");
    server.stop();
    return 0;
}
