// The two searches the counter uses all day, against isql-fb running the same
// statement with the same values on a copy of the same database: the general
// registry search "contains" on the name over 200,000 parties, and the product
// search "contains" on the description over 100,000 products. Then the peak
// memory each search adds per row it loads, measured in a child process so
// that one search's peak does not hide the other's.
#include "BenchSession.h"
#include "BenchSupport.h"

#include "business/DmRegras.h"
#include "data/CachedDataSet.h"
#include "registry/DmPesquisa.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <stdexcept>

namespace {

constexpr int kParties = 200000;
constexpr int kProducts = 100000;
constexpr int kRuns = 5;
// One party and one product in ten carry the searched word.
constexpr int kFound = 10;

// The script for createDatabase. SET TERM moves the terminator to ^ so that the semicolons inside
// EXECUTE BLOCK do not end it early. The NOMECAMPO labels are the ones runSearch passes, accents
// included, so change them together. %3 appears in both loops, and one arg() call fills both
// places.
QString fillDatabase()
{
    return QStringLiteral(
               "INSERT INTO PESQUISAS (ID, TABELA, NOMECAMPO, CAMPO) VALUES (1, 'CADASTRO', 'Nome', 'NOME');\n"
               "INSERT INTO PESQUISAS (ID, TABELA, NOMECAMPO, CAMPO) VALUES (2, 'PRODUTO', 'Descrição', 'DESCRICAO');\n"
               "INSERT INTO CONFIG (ID, SESSAO, CONTEUDO, VALOR) VALUES (1, 'PRODUTOS', 'ORDERBY', '');\n"
               "INSERT INTO CONFIG (ID, SESSAO, CONTEUDO, VALOR) VALUES (2, 'VENDAS', 'EXIBFAB', 'NAO');\n"
               "SET TERM ^ ;\n"
               "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN\n"
               "  WHILE (I <= %1) DO BEGIN\n"
               "    INSERT INTO CADASTRO (CODCAD, NOME, FANTASIA, ENDERECO, NUMERO, BAIRRO, CIDADE, COD_IBGE, UF, CEP,\n"
               "                          TELEFONE, EMAIL, CNPJ, IE, DATA, TIPO, LIMITE_CRED, PERC_DESC, ATIVO, CFOP)\n"
               "    VALUES (:I, 'Cliente ' || :I || IIF(MOD(:I, %3) = 0, ' da Silva Comércio', ' Pereira Comércio'),\n"
               "            'Loja ' || :I, 'Rua das Palmeiras', MOD(:I, 999), 'Centro', 'São Paulo', '3550308', 'SP',\n"
               "            '01001-000', '(11)3333-' || LPAD(MOD(:I, 10000), 4, '0'), 'cliente' || :I || '@exemplo.com.br',\n"
               "            '11.222.333/' || LPAD(MOD(:I, 10000), 4, '0') || '-81', 'ISENTO', DATE '2024-01-01', 'CL',\n"
               "            1500.50, 2.5, 'S', '5.102');\n"
               "    I = I + 1;\n"
               "  END\n"
               "  I = 1;\n"
               "  WHILE (I <= %2) DO BEGIN\n"
               "    INSERT INTO PRODUTO (ID, CODIGO, DESCRICAO, UNIDADE, NCM, CFOP, TRIB_ICMS, ORIGEM, PRECO, PC_CUSTO,\n"
               "                         MARG_CONTR, SALDO, TIPO_PROD, ATIVO, COD_BARRA)\n"
               "    VALUES (:I, LPAD(:I, 6, '0'),\n"
               "            IIF(MOD(:I, %3) = 0, 'Parafuso sextavado ', 'Porca de aço ') || :I || ' zincado',\n"
               "            'UN', '73181500', '5.102', '00', '0', 12.5, 7.25, 40, 100, 'PR', 'S', LPAD(:I, 13, '7'));\n"
               "    I = I + 1;\n"
               "  END\n"
               "END^\n"
               "SET TERM ; ^\n")
        .arg(kParties)
        .arg(kProducts)
        .arg(kFound);
}

// The base is constructed before its members, so the connection exists before the two modules do,
// and they are destroyed before it.
struct Session : LocalConnection
{
    using LocalConnection::LocalConnection;
    TdmRegras regras;
    TdmPesquisa pesquisa;
};

enum class Search { Parties, Products };

// Runs one search and returns the session's own data set, so the reference must not outlive the
// session. With findNothing the searched word is one that no row written by fillDatabase contains,
// which gives an empty result by the same path.
CachedDataSet& runSearch(Session& session, Search search, bool findNothing = false)
{
    if (search == Search::Parties) {
        session.pesquisa.PesqCadGeral(QStringLiteral("Nome"),
                                      findNothing ? QStringLiteral("Ninguém") : QStringLiteral("Silva"),
                                      QStringLiteral("N"), QStringLiteral("TODOS"), QStringLiteral("Q"));
        return session.pesquisa.cdsPesqCadastro;
    }
    session.pesquisa.PesqCadProduto(QStringLiteral("Descrição"),
                                    findNothing ? QStringLiteral("Nenhum") : QStringLiteral("Parafuso"),
                                    QStringLiteral("N"), QStringLiteral("S"), QStringLiteral("Q"), QStringLiteral("N"));
    return session.pesquisa.cdsPesqCadPro;
}

// MOD(I, kFound) = 0 over I = 1..N holds for N / kFound rows, rounded down: 200,000 / 10 = 20,000
// parties and 100,000 / 10 = 10,000 products.
int expectedRows(Search search)
{
    return (search == Search::Parties ? kParties : kProducts) / kFound;
}

// Each call opens a new session outside the timed part. When statement is not null it receives the
// SQL of the search just run, with its values, for theirs() to repeat.
double ours(const QString& path, Search search, QString* statement)
{
    Session session(path);
    int rows = 0;
    // Counting the rows belongs to the timed part, and the count is then checked so that a search
    // returning the wrong rows cannot pass as a fast one.
    const double seconds = timed([&] { rows = runSearch(session, search).recordCount(); });
    if (rows != expectedRows(search))
        throw std::runtime_error("the search found " + std::to_string(rows) + " rows");
    if (statement)
        *statement = statementWithValues(search == Search::Parties ? session.pesquisa.cdsPesqCadastro
                                                          : session.pesquisa.cdsPesqCadPro);
    return seconds;
}

double theirs(const QString& path, const QString& statement)
{
    // Both values go in with a single arg() call: percent signs in the statement are then not
    // taken for place markers, as they could be with chained calls.
    return runIsqlTimed(QStringLiteral("CONNECT '%1' USER 'SYSDBA';\n%2;\n").arg(path, statement));
}

// Child process: the peak resident memory one search adds, per loaded row. A
// search that finds nothing first brings the engine and its page cache in, so
// they are not counted as the rows' memory.
int measureMemory(const QString& path, Search search)
{
    Session session(path);
    runSearch(session, search, true);
    // A peak never falls, so the difference taken below is just the growth beyond what the empty
    // search had already reached.
    const long before = peakResidentBytes();
    const int rows = runSearch(session, search).recordCount();
    const long peak = peakResidentBytes();
    // memoryOf parses this line: the row count, one space, then the bytes.
    std::printf("%d %ld\n", rows, peak - before);
    return 0;
}

struct Memory
{
    int rows = 0;
    long bytes = 0;
};

// Runs this same executable again with three arguments, the form main recognises as a memory run,
// and waits without a time limit. A field missing from the answer reads as 0.
Memory memoryOf(const QString& path, const char* which)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--memoria"), QLatin1String(which), path});
    if (!child.waitForFinished(-1) || child.exitCode() != 0)
        throw std::runtime_error("the memory run failed: " + child.readAllStandardError().toStdString());
    const QStringList parts = QString::fromLatin1(child.readAllStandardOutput()).split(QLatin1Char(' '));
    return {parts.value(0).toInt(), parts.value(1).trimmed().toLong()};
}

// Times both sides on separate copies of the filled database and compares their medians. The runs
// alternate, so a change in the machine's load falls on both. With medians of 0.60 s and 0.50 s
// the ratio is 1.20, just on target; below 1 means ours is faster.
void compare(const char* title, const QString& full, const QString& dir, Search search)
{
    const QString ourCopy = dir + QStringLiteral("/ours.fdb");
    const QString theirCopy = dir + QStringLiteral("/theirs.fdb");
    copyFile(full, ourCopy);
    copyFile(full, theirCopy);
    QString statement;
    // Has to come before theirs(), since it fills the statement. The times of this first pair are
    // dropped.
    ours(ourCopy, search, &statement);  // warms the file cache for both copies alike
    theirs(theirCopy, statement);
    std::vector<double> timesOurs, timesIsql;
    for (int run = 0; run < kRuns; ++run) {
        timesOurs.push_back(ours(ourCopy, search, nullptr));
        timesIsql.push_back(theirs(theirCopy, statement));
    }
    std::printf("%s, %d rows found: ours %.3f s, isql-fb %.3f s, ratio %.2f (target <= 1.2)\n", title,
                expectedRows(search), median(timesOurs), median(timesIsql), median(timesOurs) / median(timesIsql));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const FailOnMessage failOnMessage;
    const QStringList arguments = application.arguments();
    // Handled before the database is created, because the child works on the file its parent
    // passes. The four arguments are the program, the flag, the search and the path; any search
    // name other than "geral" means products.
    if (arguments.size() == 4 && arguments[1] == QLatin1String("--memoria"))
        return measureMemory(arguments[3], arguments[2] == QLatin1String("geral") ? Search::Parties : Search::Products);

    QTemporaryDir dir;
    const QString full = dir.filePath(QStringLiteral("full.fdb"));
    // Filled once and then copied for each use, so all measurements start from identical data.
    createDatabase(full, fillDatabase());

    compare("general search, name contains \"Silva\", 200,000 parties", full, dir.path(), Search::Parties);
    compare("product search, description contains \"Parafuso\", 100,000 products", full, dir.path(),
            Search::Products);

    const QString memoryCopy = dir.filePath(QStringLiteral("memory.fdb"));
    copyFile(full, memoryCopy);
    for (const auto& [which, title] : {std::pair{"geral", "general search"}, std::pair{"produto", "product search"}}) {
        const Memory memory = memoryOf(memoryCopy, which);
        // For 20,000 rows and 41,943,040 bytes this prints 40.0 MiB and 2097 bytes per row; zero
        // rows print 0 instead of dividing by zero.
        std::printf("%s: %d rows loaded, peak resident grew %.1f MiB, %.0f bytes per row\n", title, memory.rows,
                    double(memory.bytes) / (1 << 20), memory.rows ? double(memory.bytes) / memory.rows : 0.0);
    }
    return 0;
}
