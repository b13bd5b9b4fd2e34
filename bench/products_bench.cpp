// Product correction against isql-fb on 100,000 products of which 30 % lack
// NCM: load the NCM list, fill it, load it again / the same SELECT, UPDATE,
// SELECT in one isql-fb script. Then the peak memory of the correction window
// showing the 30,000 incomplete products in its grid.
#include "BenchSupport.h"

#include "connection/DmConexao.h"
#include "products/CorrigeProdutos.h"
#include "products/DmCorrigeProdutos.h"
#include "products/ui/FrCorrigeProdutos.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTableView>
#include <QTemporaryDir>

#include <cstdio>
#include <stdexcept>

namespace {

constexpr int kProducts = 100000;
// Has to agree with the MOD condition in fillProducts(), since the checks compare against it
// exactly. The two match only while kProducts is a multiple of ten: with 15 products the script
// would leave 5 without NCM, but this gives 4.
constexpr int kWithoutNcm = kProducts * 3 / 10;
constexpr int kRuns = 5;

// Used twice in the isql-fb script, before and after its UPDATE. The UPDATE repeats the same
// condition, so the second select finds nothing.
const QString kList = QStringLiteral("select codigo, descricao, ncm from produto where ncm = '' or ncm is null");

// The loop runs inside the database engine, so the script stays a few lines long instead of
// holding 100,000 inserts. SET TERM is needed because the block has semicolons of its own.
// Remainders 0, 1 and 2 of the number divided by ten get no NCM.
QString fillProducts()
{
    // Three products in ten have no NCM; every other fiscal column is filled.
    return QStringLiteral(
               "SET TERM ^ ;\n"
               "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN\n"
               "  WHILE (I <= %1) DO BEGIN\n"
               "    INSERT INTO PRODUTO (ID, CODIGO, DESCRICAO, UNIDADE, NCM, CFOP, CFOPSAT, TRIB_ICMS, TRIB_ICMS_SAT)\n"
               "    VALUES (:I, LPAD(:I, 6, '0'), 'Produto de teste número ' || :I || ' com descrição média',\n"
               "            'UN', IIF(MOD(:I, 10) < 3, NULL, '17019900'), '5.102', '5.102', '00', '00');\n"
               "    I = I + 1;\n"
               "  END\n"
               "END^\n"
               "SET TERM ; ^\n")
        .arg(kProducts);
}

// Connecting and building the modules stay outside the clock. The checks inside it make a wrong
// result stop the benchmark instead of passing as a fast time: the first list must hold 30,000
// products and the second must be empty, which AbreNCM reports as false.
double ours(const QString& path)
{
    TDmConexao conexao;
    if (!conexao.ConectaLocal(path))
        throw std::runtime_error("cannot connect");
    TdmCorrigeProdutos modulo;
    TCorrigeProdutos corrige(modulo);
    return timed([&] {
        if (!corrige.AbreNCM() || modulo.cdsNCM.recordCount() != kWithoutNcm)
            throw std::runtime_error("wrong NCM list");
        corrige.AlteraNCM(QStringLiteral("22030000"));
        if (corrige.AbreNCM())
            throw std::runtime_error("the fill left products without NCM");
    });
}

double theirs(const QString& path)
{
    return runIsqlTimed(QStringLiteral("CONNECT '%1' USER 'SYSDBA';\n%2;\n"
                                       "UPDATE PRODUTO SET NCM = '22030000' WHERE NCM = '' OR NCM IS NULL;\nCOMMIT;\n%2;\n")
                            .arg(path, kList));
}

// Three readings in bytes. The engine's own share is left out by subtracting connected from peak,
// not before.
struct WindowMemory
{
    long before;     // resident before anything was opened
    long connected;  // resident once the embedded engine is attached
    long peak;
};

// Drives the real window as a user would. Button and grid are looked up by object name, so
// renaming either in the window means changing it here too.
WindowMemory windowMemory(const QString& path)
{
    const long before = residentBytes();
    TDmConexao conexao;
    if (!conexao.ConectaLocal(path))
        throw std::runtime_error("cannot connect");
    const long connected = residentBytes();
    TdmCorrigeProdutos modulo;
    TfrCorrigeProdutos janela(modulo);
    janela.show();
    janela.findChild<QAbstractButton*>(QStringLiteral("btnAvancar"))->click();
    // Lets Qt handle the events the click left in the queue, so the grid is checked and measured
    // in its shown state.
    QApplication::processEvents();
    auto* grid = janela.findChild<QTableView*>(QStringLiteral("gridNCM"));
    if (!grid->isVisible() || grid->model()->rowCount() != kWithoutNcm)
        throw std::runtime_error("the NCM grid does not show the incomplete products");
    // Makes the view go to its last row, and the events are processed once more so that this work
    // is part of the peak. The reading follows while window, lists and connection are all still
    // alive.
    grid->scrollToBottom();
    QApplication::processEvents();
    return {before, connected, peakResidentBytes()};
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTemporaryDir dir;
    const QString full = dir.filePath(QStringLiteral("full.fdb"));
    const QString ourCopy = dir.filePath(QStringLiteral("ours.fdb"));
    const QString theirCopy = dir.filePath(QStringLiteral("theirs.fdb"));
    createDatabase(full, fillProducts());

    // First, while the process has loaded nothing else.
    copyFile(full, ourCopy);
    const WindowMemory memory = windowMemory(ourCopy);

    std::vector<double> timesOurs, timesIsql;
    for (int run = 0; run < kRuns; ++run) {
        // Fresh copies are essential: after one run no product lacks an NCM, so a second run on
        // the same file would fail the count check in ours().
        copyFile(full, ourCopy);
        copyFile(full, theirCopy);
        timesOurs.push_back(ours(ourCopy));
        timesIsql.push_back(theirs(theirCopy));
    }

    std::printf("AbreNCM + AlteraNCM + AbreNCM, %d products, %d without NCM: ours %.3f s, isql-fb %.3f s, "
                "ratio %.2f (target <= 1.2)\n",
                kProducts, kWithoutNcm, median(timesOurs), median(timesIsql), median(timesOurs) / median(timesIsql));
    // Converts bytes to MiB, dividing by 1,048,576; 52,428,800 bytes print as 50.0.
    const auto mib = [](long bytes) { return double(bytes) / (1 << 20); };
    std::printf("correction window with %d rows in its grid: peak resident %.1f MiB; %.1f MiB before connecting, "
                "%.1f MiB with the engine attached, so %.1f MiB for the lists, the window and its grid\n",
                kWithoutNcm, mib(memory.peak), mib(memory.before), mib(memory.connected),
                mib(memory.peak - memory.connected));
    return 0;
}
