/*
 * Words the refusals a reader of a worksheet can throw, and keeps the texts of one worksheet by
 * row and column. The functions return a PlanilhaError without throwing it, so the throw belongs
 * to the caller; the limits quoted come from limites_planilha, so message and limit change
 * together. An absent cell and an empty one are the same thing here.
 */
#include "spreadsheets/Planilha.h"


PlanilhaError planilhaDanificada(const QString& caminho, const QString& motivo)
{
    return PlanilhaError(QStringLiteral("A planilha %1 está danificada: %2.").arg(caminho, motivo));
}

PlanilhaError planilhaGrandeDemais(const QString& caminho, const QString& parte)
{
    return PlanilhaError(QStringLiteral("A planilha %1 é grande demais para ser lida: %2 passa de %3 MB.")
                             .arg(caminho, parte)
                             .arg(limites_planilha::Bytes / (1024 * 1024)));
}

PlanilhaError planilhaDescompactaDemais(const QString& caminho)
{
    return PlanilhaError(
        QStringLiteral("A planilha %1 é grande demais para ser lida: descompactada, passa de %2 vezes o tamanho do arquivo.")
            .arg(caminho)
            .arg(limites_planilha::Descompactacao));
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
    // Erasing keeps celulas() free of empty texts, also when a cell that had a text is emptied.
    if (texto.isEmpty())
        m_celulas.erase({linha, coluna});
    else
        m_celulas[{linha, coluna}] = texto;
}
