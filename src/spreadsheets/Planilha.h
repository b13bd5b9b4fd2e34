#pragma once

#include <QString>

#include <map>
#include <stdexcept>
#include <utility>

// Why a spreadsheet could not be read, in Portuguese (UTF-8), ready for a
// message box.
class PlanilhaError : public std::runtime_error
{
public:
    explicit PlanilhaError(const QString& message) : std::runtime_error(message.toUtf8().toStdString()) {}
};

// What a hostile or runaway file may make the readers hold; past any of them
// the file is refused with a message. The reference tables are a few
// thousand rows, far below these.
namespace limites_planilha {
// Bytes of the file, and uncompressed bytes of one part of a .xlsx package.
inline constexpr qint64 Bytes = 16 * 1024 * 1024;
// Uncompressed bytes of all the parts read from one .xlsx package, as a
// multiple of the file's size: worksheets pack some ten to one, a zip bomb a
// thousand to one, and parsed XML takes up to twenty times its bytes. Any
// file may unpack to DescompactadoMinimo.
inline constexpr qint64 Descompactacao = 50;
inline constexpr qint64 DescompactadoMinimo = 1024 * 1024;
// The last row number that may hold a value.
inline constexpr int Linhas = 100000;
// Distinct texts of a .xlsx workbook.
inline constexpr int Textos = 1000000;
} // namespace limites_planilha

// The readers' common refusals of the file at caminho.
PlanilhaError planilhaDanificada(const QString& caminho, const QString& motivo);
PlanilhaError planilhaGrandeDemais(const QString& caminho, const QString& parte);
PlanilhaError planilhaDescompactaDemais(const QString& caminho);
PlanilhaError planilhaLinhasDemais(const QString& caminho);
PlanilhaError planilhaSemAbas(const QString& caminho);

// The texts shown in the cells of one worksheet, by row and column counted
// from 1 as the sheet shows them.
class Planilha
{
public:
    // The empty text outside the cells that hold a value.
    QString texto(int linha, int coluna) const;
    void definirTexto(int linha, int coluna, const QString& texto);
    // The cells that hold a value, by (row, column).
    const std::map<std::pair<int, int>, QString>& celulas() const { return m_celulas; }

private:
    std::map<std::pair<int, int>, QString> m_celulas;
};

// The first worksheet of the .xlsx or .xls file at caminho, told apart by its
// content rather than its name. Throws PlanilhaError when the file cannot be
// read, is neither, is damaged, has no worksheet or passes the limits above.
Planilha lerPlanilha(const QString& caminho);
