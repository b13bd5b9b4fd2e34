/*
 * Tells the two Excel formats apart by their first bytes and hands the path to the matching
 * reader, which returns a Planilha of cell texts keyed by row and column. The size limit is
 * checked before either reader runs. Failures leave as PlanilhaError, with the messages built
 * here.
 */
#include "registry/Planilha.h"

#include "registry/PlanilhaXls.h"
#include "registry/PlanilhaXlsx.h"
#include "ui/FileFailureText.h"

#include <QFile>

PlanilhaError planilhaDanificada(const QString& caminho, const QString& motivo)
{
    // The two-argument arg() fills both places in one pass, so a "%2" inside the path is not taken
    // for a placeholder.
    return PlanilhaError(QStringLiteral("A planilha %1 está danificada: %2.").arg(caminho, motivo));
}

PlanilhaError planilhaGrandeDemais(const QString& caminho, const QString& parte)
{
    return PlanilhaError(QStringLiteral("A planilha %1 é grande demais para ser lida: %2 passa de %3 MB.")
                             .arg(caminho, parte)
                             .arg(limites_planilha::Bytes / (1024 * 1024)));
}

PlanilhaError planilhaLinhasDemais(const QString& caminho)
{
    return PlanilhaError(QStringLiteral("A planilha %1 passa de %2 linhas; divida-a em arquivos menores.")
                             .arg(caminho)
                             .arg(limites_planilha::Linhas));
}

PlanilhaError planilhaSemAbas(const QString& caminho)
{
    return PlanilhaError(QStringLiteral("A planilha %1 não tem nenhuma aba de dados.").arg(caminho));
}

QString Planilha::texto(int linha, int coluna) const
{
    const auto found = m_celulas.find({linha, coluna});
    return found == m_celulas.end() ? QString() : found->second;
}

void Planilha::definirTexto(int linha, int coluna, const QString& texto)
{
    // An empty text removes the cell instead of storing it, so blank cells take no room and read
    // back like cells that were not set.
    if (texto.isEmpty())
        m_celulas.erase({linha, coluna});
    else
        m_celulas[{linha, coluna}] = texto;
}

Planilha lerPlanilha(const QString& caminho)
{
    QFile file(caminho);
    if (!file.open(QIODevice::ReadOnly))
        throw PlanilhaError(ui::fileFailureText(QStringLiteral("abrir"), caminho, file));
    // A file shorter than a signature gives a shorter array, matches neither format and ends in
    // the last throw.
    const QByteArray inicio = file.read(8);
    const qint64 tamanho = file.size();
    file.close();
    // Both readers hold the file's directory or all of it in memory.
    if (tamanho > limites_planilha::Bytes)
        throw planilhaGrandeDemais(caminho, QStringLiteral("o arquivo"));

    // A .xlsx is a zip package; a .xls lives in an OLE2 compound file.
    if (inicio.startsWith(QByteArrayLiteral("PK\x03\x04")))
        return lerPlanilhaXlsx(caminho);
    if (inicio.startsWith(QByteArrayLiteral("\xD0\xCF\x11\xE0")))
        return lerPlanilhaXls(caminho);
    throw PlanilhaError(QStringLiteral("O arquivo %1 não é uma planilha do Excel (.xlsx ou .xls).").arg(caminho));
}
