// Group price increase: 10,000 products of one group with 3 manufacturer rows
// each raised by 10 % under the program's own wait window (offscreen), against
// isql-fb running the equivalent single UPDATE.
#include "BenchSession.h"
#include "BenchSupport.h"

#include "business/DmRegras.h"
#include "registry/DmCadastro.h"
#include "registry/DmPesquisa.h"
#include "ui/StatusWindow.h"
#include "ui/widgets/FrStatus.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <stdexcept>
#include <vector>

namespace {

// Together with the rows per product this gives 30,000 prices to raise in each run.
constexpr int kProducts = 10000;
constexpr int kRowsPerProduct = 3;
constexpr int kRuns = 3;

// Puts every product in group '01', so the increase and the UPDATE both touch every manufacturer
// row. The product code is written identically in both tables, since the UPDATE joins them on it.
QString fixture()
{
    QString sql;
    for (int p = 1; p <= kProducts; ++p) {
        sql += QStringLiteral("INSERT INTO PRODUTO (ID, CODIGO, TIPO_PROD, DESCRICAO, COD_GRUPO, ATIVO) VALUES "
                              "(%1, 'P%2', 'PR', 'Produto %1', '01', 'S');\n")
                   .arg(p)
                   .arg(p, 6, 10, QLatin1Char('0'));
        for (int r = 0; r < kRowsPerProduct; ++r) {
            // Gives each row its own number without a running counter: product 1 gets 1 to 3,
            // product 2 gets 4 to 6, and the last row is 30,000.
            const int id = (p - 1) * kRowsPerProduct + r + 1;
            // Prices run from 1.00 to 500.99 and are never zero. Row 1 costs 2.01, and ten percent
            // more is 2.211, so the rounding to cents really matters.
            sql += QStringLiteral("INSERT INTO FABRICANTES (ID, ID_PRO, COD_PRO, NOME_PRO, NUMERO, PRECO) VALUES "
                                  "(%1, %2, 'P%3', 'Produto %2', 'N%1', %4.%5);\n")
                       .arg(id)
                       .arg(p)
                       .arg(p, 6, 10, QLatin1Char('0'))
                       .arg(1 + id % 500)
                       .arg(id % 100, 2, 10, QLatin1Char('0'));
        }
    }
    return sql;
}

struct Session : LocalConnection
{
    using LocalConnection::LocalConnection;
    TdmRegras regras;
    TdmCadastro cadastro;
    TdmPesquisa pesquisa;
};

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin when the application object is built, so this must be set
    // first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    quietOffscreenPlatform();
    QApplication application(argc, argv);
    // The increase ends with its success box; any other box stops the benchmark.
    const FailOnMessage expectSuccess(QStringLiteral("Rotina Concluída com sucesso"));
    TfrStatus frStatus;
    // Only a pointer is handed over, so frStatus has to outlive its use as the display.
    ui::setStatusDisplay(&frStatus);

    QTemporaryDir dir;
    const QString full = dir.filePath(QStringLiteral("full.fdb"));
    const QString ourCopy = dir.filePath(QStringLiteral("ours.fdb"));
    const QString theirCopy = dir.filePath(QStringLiteral("theirs.fdb"));
    createDatabase(full, fixture());
    // The same new prices: p + p × 10 / 100, brought to two decimals.
    const QString script = QStringLiteral("CONNECT '%1' USER 'SYSDBA';\n"
                                          "UPDATE FABRICANTES SET PRECO = CAST(PRECO + PRECO * 10 / 100 AS "
                                          "NUMERIC(18,2)) WHERE COD_PRO IN (SELECT CODIGO FROM PRODUTO "
                                          "WHERE COD_GRUPO = '01');\nCOMMIT;\n")
                               .arg(theirCopy);

    std::vector<double> ours, isql;
    for (int run = 0; run < kRuns; ++run) {
        // Both sides start from the original prices every time. On a reused copy the increases
        // would pile up: 10.00 would become 11.00, then 12.10.
        copyFile(full, ourCopy);
        copyFile(full, theirCopy);
        {
            // The inner block closes the session before isql-fb is timed and before the next run
            // overwrites the file. Opening it stays outside the clock.
            Session session(ourCopy);
            ours.push_back(timed([&] { session.cadastro.fAumentarPreco(QStringLiteral("01"), Currency::fromWhole(10)); }));
        }
        isql.push_back(runIsqlTimed(script));
    }
    std::printf("group increase of %d products with %d manufacturer rows each, wait window shown: ours %.3f s, "
                "isql-fb running the equivalent single UPDATE %.3f s, ratio %.2f (target <= 3)\n",
                kProducts, kRowsPerProduct, median(ours), median(isql), median(ours) / median(isql));
    // Withdrawn before frStatus is destroyed at the end of main, so no dangling pointer remains.
    ui::setStatusDisplay(nullptr);
    return 0;
}
