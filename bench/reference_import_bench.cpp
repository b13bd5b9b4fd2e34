// The reference-table imports as a technician runs them: 5,570 municipalities
// and 1,000 CEST rows read from .xlsx files, with the real wait window on
// screen (offscreen), against isql-fb inserting the same rows in one
// transaction on a copy of the same database. Reading the spreadsheet is part
// of our time; isql-fb is handed the rows ready.
#include "BenchSession.h"
#include "BenchSupport.h"

#include "business/AsciiCase.h"
#include "business/DmRegras.h"
#include "business/TextUtils.h"
#include "registry/DmCadastro.h"
#include "ui/FileDialogs.h"
#include "ui/StatusWindow.h"
#include "ui/widgets/FrStatus.h"

#include <QApplication>
#include <QTemporaryDir>

#include <zip.h>

#include <cstdio>
#include <stdexcept>
#include <vector>

namespace {

// Both counts are used twice, to generate the rows and to check after each import that all of them
// arrived.
constexpr int kMunicipalities = 5570;
constexpr int kCest = 1000;
constexpr int kRuns = 5;

// municipalities() picks from this list with i % 13, so that number must follow the length of the
// list.
const char* const kStates[] = {"SP", "MG", "RJ", "BA", "PR", "RS", "PE", "CE", "PA", "SC", "GO", "MA", "PB"};

// One spreadsheet row, with a, b and c going to columns A, B and C. bIsNumber makes column B a
// numeric cell instead of text, as for the municipality codes.
struct Row
{
    QString a, b, c;
    bool bIsNumber = false;
};

QString xmlEscaped(QString text)
{
    // The ampersand must be replaced first. In the other order, the "&lt;" made from a "<" would
    // turn into "&amp;lt;".
    return text.replace(u'&', QStringLiteral("&amp;")).replace(u'<', QStringLiteral("&lt;"));
}

// A one-sheet workbook with inline texts, as a spreadsheet program saves it
// minus the styles: the reader's work per cell is the same.
void writeXlsx(const QString& path, int firstRow, const std::vector<Row>& rows)
{
    // Row 1 holds only a title. The data starts at firstRow, and the rows between are simply
    // absent from the sheet: with firstRow 4, rows 2 and 3 do not exist.
    QString sheet = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
        "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>Tabela de referência</t></is></c></row>");
    const auto text = [](const QString& ref, const QString& value) {
        return QStringLiteral("<c r=\"%1\" t=\"inlineStr\"><is><t>%2</t></is></c>").arg(ref, xmlEscaped(value));
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Sheet rows count from 1 and the vector from 0, so with firstRow 3 the first element
        // lands in A3, B3 and C3.
        const QString r = QString::number(firstRow + int(i));
        const Row& row = rows[i];
        sheet += QStringLiteral("<row r=\"%1\">").arg(r) + text(QLatin1Char('A') + r, row.a)
                 + (row.bIsNumber ? QStringLiteral("<c r=\"B%1\"><v>%2</v></c>").arg(r, row.b)
                                  : text(QLatin1Char('B') + r, row.b))
                 + text(QLatin1Char('C') + r, row.c) + QStringLiteral("</row>");
    }
    sheet += QStringLiteral("</sheetData></worksheet>");

    // The parts a reader follows to reach the sheet: the package relations name the workbook, and
    // the workbook's rId1 leads to sheet1.xml through its own relations. Entry names and targets
    // must stay in step, or the sheet cannot be found.
    const std::vector<std::pair<const char*, QByteArray>> parts = {
        {"[Content_Types].xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Types "
         "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
         "<Override PartName=\"/xl/workbook.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
         "<Override PartName=\"/xl/worksheets/sheet1.xml\" "
         "ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/></Types>"},
        {"_rels/.rels",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
         "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" "
         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
         "Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook "
         "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
         "<sheet name=\"Planilha1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships "
         "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship Id=\"rId1\" "
         "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
         "Target=\"worksheets/sheet1.xml\"/></Relationships>"},
        {"xl/worksheets/sheet1.xml", sheet.toUtf8()},
    };
    int error = 0;
    // ZIP_TRUNCATE discards whatever a file at this path held, so the archive contains just the
    // parts added below.
    zip_t* archive = zip_open(path.toUtf8().constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        throw std::runtime_error("cannot create the workbook");
    for (const auto& [name, content] : parts) {
        // The final 0 tells libzip not to free the memory, which still belongs to the byte arrays
        // in parts.
        zip_source_t* source = zip_source_buffer(archive, content.constData(), zip_uint64_t(content.size()), 0);
        if (!source || zip_file_add(archive, name, source, ZIP_FL_OVERWRITE) < 0)
            throw std::runtime_error("cannot write the workbook");
    }
    // The buffers must outlive zip_close, which is when they are compressed.
    if (zip_close(archive) != 0)
        throw std::runtime_error("cannot close the workbook");
}

// Codes rise in steps of 7 from 1100000 to 1138983, so each is distinct and has seven digits. The
// names carry accents and an apostrophe on purpose of the data: both the text conversion and the
// SQL quoting have something to do.
std::vector<Row> municipalities()
{
    std::vector<Row> rows;
    for (int i = 0; i < kMunicipalities; ++i)
        rows.push_back({QString::fromLatin1(kStates[i % 13]), QString::number(1100000 + i * 7),
                        QStringLiteral("São João d'Aliança do Maranhão %1").arg(i), true});
    return rows;
}

// The index is split to keep the codes distinct: 0 gives 01.000.00, 123 gives 02.023.00 and 999
// gives 10.099.00. Column B stays text here because bIsNumber keeps its default of false.
std::vector<Row> cestRows()
{
    std::vector<Row> rows;
    for (int i = 0; i < kCest; ++i)
        rows.push_back({QStringLiteral("%1.%2.00").arg(i / 100 + 1, 2, 10, QLatin1Char('0')).arg(i % 100, 3, 10,
                                                                                                  QLatin1Char('0')),
                        QStringLiteral("%1").arg(22030000 + i), QStringLiteral("Cervejas de malte, inclusive chope %1").arg(i)});
    return rows;
}

// What the import stores, for isql-fb to insert in one transaction.
QString isqlScript(const QString& path, const std::vector<Row>& cities, const std::vector<Row>& cest)
{
    // Doubles each apostrophe so that it does not end the SQL text. Every municipality name has
    // one, so the script would not run without this.
    const auto quoted = [](QString text) {
        return QLatin1Char('\'') + text.replace(u'\'', QStringLiteral("''")) + QLatin1Char('\'');
    };
    QString script = QStringLiteral("CONNECT '%1' USER 'SYSDBA';\n").arg(path);
    int id = 1;
    // Numbers the rows from 1 and applies the two text conversions before quoting. The id is
    // turned into a QString because the arg() call that fills all markers in one pass takes only
    // strings.
    for (const Row& row : cities)
        script += QStringLiteral("INSERT INTO CIDADES (ID, COD_IBGE, CIDADE, UF) VALUES (%1, %2, %3, %4);\n")
                      .arg(QString::number(id++), quoted(row.b), quoted(asciiUpper(fTiraAcentos(row.c))), quoted(row.a));
    script += QStringLiteral("COMMIT;\n");
    QString cestScript;
    for (const Row& row : cest)
        cestScript += QStringLiteral("INSERT INTO TAB_CEST (CEST, NCM, DESCRICAO) VALUES (%1, %2, %3);\n")
                          .arg(quoted(row.a), quoted(row.b), quoted(row.c));
    return script + cestScript + QStringLiteral("COMMIT;\n");
}

// Stands in for the file dialogs, so the imports can run with nobody at the screen. Saving and
// folder picking answer with an empty text, as the benchmark chooses only files to open.
class ChosenFile final : public ui::FileDialogs
{
public:
    QString openFile(const QString&, const QString&) override { return path; }
    QString saveFile(const QString&, const QString&, const QString&, const QString&) override { return {}; }
    QString pickFolder(const QString&) override { return {}; }
    // The answer to the next open dialog; it must be set before each import starts.
    QString path;
};

// The connection in the base class is ready before the two modules are built and outlasts them.
struct Session : LocalConnection
{
    using LocalConnection::LocalConnection;
    TdmRegras regras;
    TdmCadastro cadastro;
};

// The table name is pasted into the statement as it stands, so pass only fixed names, as ours()
// does.
int count(Session& session, const char* table)
{
    return int(session.conexao.FBConnection.execute(QStringLiteral("select count(*) from %1").arg(QLatin1String(table)))
                   .rows.at(0)
                   .at(0)
                   .toInt());
}

// Seconds for each import, kept apart because the report prints them separately before adding
// them.
struct Times
{
    double cities;
    double cest;
};

// Runs both imports on one connection, which is opened before the first clock starts. The row
// counts are compared after both clocks have stopped. They match only if the tables were empty at
// the start, so path must name a fresh copy.
Times ours(const QString& path, ChosenFile& files, const QString& citiesFile, const QString& cestFile)
{
    Session session(path);
    files.path = citiesFile;
    const double cities = timed([&] { session.cadastro.AtualizarTabelaIbge(); });
    // Switches the dialog's answer between the two imports; otherwise the second would be given
    // the municipalities file again.
    files.path = cestFile;
    const double cest = timed([&] { session.cadastro.AtualizarTabelaCest(); });
    if (count(session, "CIDADES") != kMunicipalities || count(session, "TAB_CEST") != kCest)
        throw std::runtime_error("the imports did not store every row");
    return {cities, cest};
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before the QApplication is built, which is when Qt reads it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    quietOffscreenPlatform();
    QApplication application(argc, argv);
    const FailOnMessage failOnMessage;
    ChosenFile files;
    // Registers the address of a local object, as is done for the wait window below, so both must
    // stay alive until they are withdrawn.
    ui::setFileDialogs(&files);
    TfrStatus frStatus;
    ui::setStatusDisplay(&frStatus);

    QTemporaryDir dir;
    const QString citiesFile = dir.filePath(QStringLiteral("municipios.xlsx"));
    const QString cestFile = dir.filePath(QStringLiteral("cest.xlsx"));
    const std::vector<Row> cities = municipalities();
    const std::vector<Row> cest = cestRows();
    // The two workbooks start their data on different rows, 3 and 4. These numbers have to fit
    // where each import begins to read, or the counts in ours() would not match.
    writeXlsx(citiesFile, 3, cities);
    writeXlsx(cestFile, 4, cest);
    const QString empty = dir.filePath(QStringLiteral("empty.fdb"));
    const QString ourCopy = dir.filePath(QStringLiteral("ours.fdb"));
    const QString theirCopy = dir.filePath(QStringLiteral("theirs.fdb"));
    createDatabase(empty);
    // The script is prepared once, outside every measurement, and serves all runs because the copy
    // is always at the same path.
    const QString script = isqlScript(theirCopy, cities, cest);

    std::vector<double> oursCities, oursCest, isql;
    for (int run = 0; run < kRuns; ++run) {
        // Going back to the empty database keeps earlier rows from adding to the counts, and keeps
        // the script from inserting the same ids twice.
        copyFile(empty, ourCopy);
        copyFile(empty, theirCopy);
        const Times times = ours(ourCopy, files, citiesFile, cestFile);
        oursCities.push_back(times.cities);
        oursCest.push_back(times.cest);
        isql.push_back(runIsqlTimed(script));
    }
    // Adds the two medians, which may come from different runs, since the isql-fb time covers both
    // tables at once. For example, medians of 0.8 s and 0.2 s are compared as 1.0 s.
    const double ourTotal = median(oursCities) + median(oursCest);
    std::printf("import of %d municipalities (.xlsx) %.3f s and %d CEST rows (.xlsx) %.3f s, wait window shown: "
                "ours %.3f s, isql-fb inserting the same rows in one transaction %.3f s, ratio %.2f (target <= 1.5)\n",
                kMunicipalities, median(oursCities), kCest, median(oursCest), ourTotal, median(isql),
                ourTotal / median(isql));
    // Both pointers are cleared before the objects they refer to are destroyed at the end of main.
    ui::setStatusDisplay(nullptr);
    ui::setFileDialogs(nullptr);
    return 0;
}
