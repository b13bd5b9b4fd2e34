// Invoice composition: N items (200, 2,000 and 20,000), every recalculation
// switch on, each item given quantity, unit price and discount and posted,
// timed per item; the per-item cost must not grow with the invoice. Then the
// apply of the 2,000-item invoice against isql-fb inserting the same rows in
// one transaction.
#include "BenchSession.h"
#include "BenchSupport.h"

#include "business/DmNota.h"
#include "business/DmRegras.h"
#include "business/LibraryValues.h"

#include <QTemporaryDir>

#include <cstdio>
#include <stdexcept>

namespace {

constexpr int kRuns = 3;
constexpr int kLargest = 20000;
constexpr int kApplied = 2000;

const QString kProducts = QStringLiteral(
    "INSERT INTO ICMS (UF, ICMS_EMIS, ICMS_INT, FCP) VALUES ('SP', 7, 18, 2);\n"
    "INSERT INTO PRODUTO (ID, CODIGO, TIPO_PROD, PERC_ICMS, IMPOSTO) VALUES (1, '000001', 'PR', 12, 30);\n"
    "INSERT INTO PRODUTO (ID, CODIGO, TIPO_PROD, PERC_ICMS, IMPOSTO) VALUES (2, '000002', 'PR', 0, 10);\n");

struct Session : LocalConnection
{
    using LocalConnection::LocalConnection;
    TdmRegras regras;
    TdmNota nota;
};

void setText(CachedDataSet& set, const char* field, const QString& value)
{
    set.setValue(QString::fromLatin1(field), value);
}

void setNumber(CachedDataSet& set, const char* field, std::int64_t units, int scale)
{
    set.setValue(QString::fromLatin1(field), Decimal{units, scale});
}

// Composes an invoice of n items in memory; answers the seconds the items took.
// Outside a transaction the connection attaches for every lookup of the rules
// (three per tax recalculation) and detaches after it, which with the
// embedded engine costs far more than the item itself, whatever the
// invoice's size; `held` keeps one
// transaction open meanwhile, so what is timed is the module's own work.
double compose(Session& session, int n, bool held)
{
    TdmNota& nota = session.nota;
    gIpi = gIcms = gIcmsSubs = true;
    nota.cdsNotas.close();
    nota.cdsNotas.setParam(QStringLiteral("NR_INTEG"), QStringLiteral("0000000001"));
    nota.cdsNotas.open();
    nota.cdsNotas.append();
    setText(nota.cdsNotas, "NR_INTEG", QStringLiteral("0000000001"));
    setText(nota.cdsNotas, "UF", QStringLiteral("SP"));
    setText(nota.cdsNotas, "CFOP", QStringLiteral("6.108"));
    setText(nota.cdsNotas, "INDFINAL", QStringLiteral("S"));
    nota.cdsItensNF.open();
    nota.cdsItensNf_Aux.open();
    CachedDataSet& item = nota.cdsItensNF;
    if (held)
        session.conexao.FBConnection.startTransaction();
    const double seconds = timed([&] {
        for (int i = 1; i <= n; ++i) {
            item.append();
            item.setValue(QStringLiteral("NR_ITENSNF"), i);
            setText(item, "NR_INTEG", QStringLiteral("0000000001"));
            item.setValue(QStringLiteral("ITEM"), i);
            setText(item, "COD_PRO", i % 2 ? QStringLiteral("000001") : QStringLiteral("000002"));
            setNumber(item, "PERC_IPI", 5, 0);
            setNumber(item, "REDUCAO", 100, 0);
            setNumber(item, "PERC_ICMS", 12, 0);
            setNumber(item, "PERC_FCP", 2, 0);
            setNumber(item, "PERCICMSDEST", 18, 0);
            setNumber(item, "PERCICMSPART", 100, 0);
            setNumber(item, "PERC_SUBS", 40, 0);
            setNumber(item, "QTDE", 1 + i % 7, 0);
            setNumber(item, "PC_UNIT", 10000 + 37 * i, 4);
            setNumber(item, "VLR_DESC", i % 5 * 1000, 4);
            item.setValue(QStringLiteral("BASE_PROD"), item.value(QStringLiteral("PC_TOTAL")));
            item.post();
        }
    });
    if (held)
        session.conexao.FBConnection.commit();
    return seconds;
}

// The INSERT of the current row of a set, every column of its table.
QString insertOf(const CachedDataSet& set, const QString& table)
{
    QStringList columns, values;
    for (const DataSetField& f : set.fields()) {
        if (f.displayOnly || f.relation.isEmpty())
            continue;
        columns << f.name;
        values << sqlLiteral(set.value(f.name));
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3);\n").arg(table, columns.join(u','), values.join(u','));
}

QString isqlScript(TdmNota& nota, const QString& path)
{
    QString script = QStringLiteral("CONNECT '%1' USER 'SYSDBA';\n").arg(path);
    nota.cdsNotas.post();
    script += insertOf(nota.cdsNotas, QStringLiteral("NOTAS"));
    for (nota.cdsItensNF.first(); !nota.cdsItensNF.eof(); nota.cdsItensNF.next())
        script += insertOf(nota.cdsItensNF, QStringLiteral("ITENS_NF"));
    return script + QStringLiteral("COMMIT;\n");
}

} // namespace

int main()
{
    QTemporaryDir dir;
    const QString full = dir.filePath(QStringLiteral("full.fdb"));
    const QString ours = dir.filePath(QStringLiteral("ours.fdb"));
    const QString theirs = dir.filePath(QStringLiteral("theirs.fdb"));
    createDatabase(full, kProducts);

    std::vector<double> perItem;
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    for (int n : {200, 2000, kLargest}) {
        std::vector<double> runs;
        for (int run = 0; run < (n == kLargest ? 1 : kRuns); ++run) {
            copyFile(full, ours);
            Session session(ours);
            runs.push_back(compose(session, n, true) / n);
        }
        perItem.push_back(median(runs));
        std::printf("invoice of %d items, every switch on: %.1f us per item (quantity, price, discount, post)\n", n,
                    perItem.back() * 1e6);
    }
    std::printf("per-item cost at 20000 against 200: ratio %.2f (target <= 1.5)\n", perItem.back() / perItem.front());
    {
        copyFile(full, ours);
        Session session(ours);
        std::printf("invoice of 10 items attaching for every lookup: %.1f ms per item\n",
                    compose(session, 10, false) / 10 * 1e3);
    }

    std::vector<double> timesOurs, timesIsql;
    for (int run = 0; run < kRuns; ++run) {
        copyFile(full, ours);
        copyFile(full, theirs);
        Session session(ours);
        compose(session, kApplied, true);
        const double applied = timed([&] {
            if (!session.nota.cdsNotas.applyUpdates().applied)
                throw std::runtime_error("the invoice was refused");
        });
        timesOurs.push_back(applied);
        timesIsql.push_back(runIsqlTimed(isqlScript(session.nota, theirs)));
    }
    std::printf("apply of the %d-item invoice: ours %.3f s, isql-fb %.3f s, ratio %.2f (target <= 1.2)\n", kApplied,
                median(timesOurs), median(timesIsql), median(timesOurs) / median(timesIsql));
    gIpi = gIcms = gIcmsSubs = false;
    return 0;
}
