/*
 * Reads the first worksheet of a workbook through FreeXL into a Planilha, turning library failures
 * into exceptions. A Livro holds the open handle for the whole read and closes it on every way
 * out. The sheet must be selected before its dimensions and cells are requested, because FreeXL
 * answers those for the active worksheet; each cell is then rendered as text and stored.
 */
#include "spreadsheets/PlanilhaXlsFreexl.h"

#include "spreadsheets/PlanilhaFormato.h"

#include <QFile>

#include <freexl.h>

namespace {

class Livro
{
public:
    explicit Livro(const QString& caminho)
    {
        const int code = freexl_open(QFile::encodeName(caminho).constData(), &m_handle);
        // A constructor that throws never reaches its destructor, so the handle has to be closed
        // here.
        if (code != FREEXL_OK) {
            freexl_close(m_handle);  // a failed open may leave a half-built handle
            m_handle = nullptr;
            throw planilhaDanificada(caminho, code == FREEXL_INSUFFICIENT_MEMORY
                                                  ? QStringLiteral("faltou memória para lê-la")
                                                  : QStringLiteral("não é uma pasta de trabalho do Excel legível (erro %1)")
                                                        .arg(code));
        }
    }
    ~Livro()
    {
        if (m_handle != nullptr)
            freexl_close(m_handle);
    }
    // A copy would hold the same handle and close it a second time.
    Livro(const Livro&) = delete;
    Livro& operator=(const Livro&) = delete;

    const void* handle() const { return m_handle; }

private:
    const void* m_handle = nullptr;
};

QString textoDaCelula(const FreeXL_CellValue& cell)
{
    switch (cell.type) {
    case FREEXL_CELL_INT:
        return textoExibido(double(cell.value.int_value), QStringLiteral("General"));
    case FREEXL_CELL_DOUBLE:
        return textoExibido(cell.value.double_value, QStringLiteral("General"));
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        // fromUtf8 copies the characters, so the text outlives the library's buffer and the
        // handle.
        return QString::fromUtf8(cell.value.text_value);
    case FREEXL_CELL_DATE: {
        // FreeXL gives dates as ISO text: "2024-03-05" becomes "05/03/2024", and text that does
        // not parse as a date is shown unchanged.
        const QDate date = QDate::fromString(QString::fromLatin1(cell.value.text_value), Qt::ISODate);
        return date.isValid() ? date.toString(QStringLiteral("dd/MM/yyyy")) : QString::fromUtf8(cell.value.text_value);
    }
    case FREEXL_CELL_DATETIME: {
        const QDateTime moment = QDateTime::fromString(QString::fromLatin1(cell.value.text_value),
                                                       QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return moment.isValid() ? moment.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))
                                : QString::fromUtf8(cell.value.text_value);
    }
    case FREEXL_CELL_TIME:
        return QString::fromUtf8(cell.value.text_value);
    default:
        // Empty cells and types not handled above give an empty text.
        return {};
    }
}

} // namespace

Planilha lerXlsComFreexl(const QString& caminho)
{
    Livro livro(caminho);
    unsigned int sheets = 0;
    if (freexl_get_info(livro.handle(), FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets == 0)
        throw planilhaSemAbas(caminho);
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_select_active_worksheet(livro.handle(), 0) != FREEXL_OK
        || freexl_worksheet_dimensions(livro.handle(), &rows, &columns) != FREEXL_OK)
        throw planilhaDanificada(caminho, QStringLiteral("a primeira aba não pôde ser lida"));
    // Checked before the loop, so an oversized sheet is refused without reading a cell; exactly
    // Linhas rows still pass.
    if (rows > unsigned(limites_planilha::Linhas))
        throw planilhaLinhasDemais(caminho);

    Planilha planilha;
    for (unsigned int row = 0; row < rows; ++row) {
        for (unsigned short column = 0; column < columns; ++column) {
            FreeXL_CellValue cell;
            const int code = freexl_get_cell_value(livro.handle(), row, column, &cell);
            if (code != FREEXL_OK)
                throw planilhaDanificada(caminho, QStringLiteral("a célula da linha %1, coluna %2 não pôde ser lida")
                                                      .arg(row + 1)
                                                      .arg(column + 1));
            // FreeXL counts rows and columns from 0 and the sheet from 1: row 0, column 2 is
            // stored at 1, 3. The error above uses the same numbering.
            planilha.definirTexto(int(row) + 1, int(column) + 1, textoDaCelula(cell));
        }
    }
    return planilha;
}
