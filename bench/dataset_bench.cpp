// Cached dataset against isql-fb on the same work:
//  - append and apply 10,000 PRODUTO rows / 10,000 INSERTs in one transaction;
//  - load 100,000 PRODUTO rows / select them to /dev/null.
#include "BenchSupport.h"

#include "data/CachedDataSet.h"
#include "data/DbConnection.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int kInsertRows = 10000;
constexpr int kLoadRows = 100000;
constexpr int kRuns = 5;

struct Product
{
    int id;
    QString code;
    QString description;
    QString price;
};

Product product(int i)
{
    return {i, QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')),
            QStringLiteral("Produto de teste número %1 com descrição média").arg(i),
            QStringLiteral("%1.%2").arg(i % 500).arg(i % 100, 2, 10, QLatin1Char('0'))};
}

void pointAt(DbConnection& connection, const QString& path)
{
    connection.params().set(param::Database, path);
    connection.params().set(param::UserName, QStringLiteral("SYSDBA"));
    connection.params().set(param::ServerCharSet, QStringLiteral("WIN1252"));
}

double ourApply(const QString& path)
{
    DbConnection connection(QStringLiteral("bench"));
    pointAt(connection, path);
    CachedDataSet set(QStringLiteral("cdsProduto"), &connection);
    set.setCommandText(QStringLiteral("select * from PRODUTO where ID = :id"));
    set.setParam(QStringLiteral("id"), -1);
    set.open();
    return timed([&] {
        for (int i = 1; i <= kInsertRows; ++i) {
            const Product p = product(i);
            set.append();
            set.setValue(QStringLiteral("ID"), p.id);
            set.setValue(QStringLiteral("CODIGO"), p.code);
            set.setValue(QStringLiteral("DESCRICAO"), p.description);
            set.setValue(QStringLiteral("UNIDADE"), QStringLiteral("UN"));
            set.setValue(QStringLiteral("NCM"), QStringLiteral("17019900"));
            set.setValue(QStringLiteral("PRECO"), *Decimal::parse(p.price));
            set.post();
        }
        if (!set.applyUpdates().applied)
            throw std::runtime_error("apply failed");
    });
}

QString isqlInserts(const QString& path)
{
    QString script = QStringLiteral("CONNECT '%1' USER 'SYSDBA';\n").arg(path);
    for (int i = 1; i <= kInsertRows; ++i) {
        const Product p = product(i);
        script += QStringLiteral("INSERT INTO PRODUTO (ID, CODIGO, DESCRICAO, UNIDADE, NCM, PRECO) VALUES "
                                 "(%1, '%2', '%3', 'UN', '17019900', %4);\n")
                      .arg(p.id)
                      .arg(p.code, p.description, p.price);
    }
    return script + QStringLiteral("COMMIT;\n");
}

QString fillProducts()
{
    return QStringLiteral(
               "SET TERM ^ ;\n"
               "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN\n"
               "  WHILE (I <= %1) DO BEGIN\n"
               "    INSERT INTO PRODUTO (ID, CODIGO, DESCRICAO, UNIDADE, NCM, CFOP, PRECO, SALDO, PC_CUSTO)\n"
               "    VALUES (:I, LPAD(:I, 6, '0'), 'Produto de teste número ' || :I || ' com descrição média',\n"
               "            'UN', '17019900', '5.102', MOD(:I, 500) + 0.99, MOD(:I, 37), 1.25);\n"
               "    I = I + 1;\n"
               "  END\n"
               "END^\n"
               "SET TERM ; ^\n")
        .arg(kLoadRows);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir dir;
    const QString empty = dir.filePath(QStringLiteral("empty.fdb"));
    const QString full = dir.filePath(QStringLiteral("full.fdb"));
    const QString ours = dir.filePath(QStringLiteral("ours.fdb"));
    const QString theirs = dir.filePath(QStringLiteral("theirs.fdb"));
    createDatabase(empty);
    createDatabase(full, fillProducts());

    std::vector<double> applyOurs, applyIsql;
    for (int run = 0; run < kRuns; ++run) {
        copyFile(empty, ours);
        copyFile(empty, theirs);
        applyOurs.push_back(ourApply(ours));
        applyIsql.push_back(runIsqlTimed(isqlInserts(theirs)));
    }

    std::vector<double> loadOurs, loadIsql;
    long bytesPerRow = 0;
    for (int run = 0; run < kRuns; ++run) {
        DbConnection connection(QStringLiteral("bench"));
        pointAt(connection, full);
        CachedDataSet set(QStringLiteral("cdsProduto"), &connection);
        set.setCommandText(QStringLiteral("select * from PRODUTO"));
        const long before = residentBytes();
        loadOurs.push_back(timed([&] { set.open(); }));
        if (set.recordCount() != kLoadRows)
            throw std::runtime_error("wrong row count");
        bytesPerRow = std::max(bytesPerRow, (peakResidentBytes() - before) / kLoadRows);
        set.close();
        loadIsql.push_back(runIsqlTimed(QStringLiteral("CONNECT '%1' USER 'SYSDBA';\nSELECT * FROM PRODUTO;\n").arg(full)));
    }

    const double apply = median(applyOurs) / median(applyIsql);
    const double load = median(loadOurs) / median(loadIsql);
    std::printf("append+apply %d rows: dataset %.3f s, isql-fb %.3f s, ratio %.2f (target <= 1.0)\n", kInsertRows,
                median(applyOurs), median(applyIsql), apply);
    std::printf("load %d rows: dataset %.3f s, isql-fb %.3f s, ratio %.2f (target <= 1.5)\n", kLoadRows,
                median(loadOurs), median(loadIsql), load);
    std::printf("peak memory per loaded row: %ld bytes (68 columns)\n", bytesPerRow);
    return 0;
}
