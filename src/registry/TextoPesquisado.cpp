#include "registry/TextoPesquisado.h"

#include "data/SqlDialect.h"
#include "data/Win1252.h"

namespace {

// Escaping can double a text, and the wildcards add two characters.
constexpr int kMaiorPadrao = 2 * kMaiorTextoPesquisado + 2;

// Declared wider than the column it meets: described with the column's width,
// a longer value would make the statement fail instead of matching nothing.
QString parametro(const QString& nome, int largura)
{
    return QStringLiteral("cast(:%1 as varchar(%2))").arg(nome).arg(largura);
}

// A text longer than any column, or with a character the database's code
// page lacks, can be in no row; sent, the second would be refused.
bool cabe(const QString& digitado)
{
    return digitado.size() <= kMaiorTextoPesquisado && win1252::canEncode(digitado);
}

} // namespace

QString parametroTexto(const QString& nome)
{
    return parametro(nome, kMaiorTextoPesquisado);
}

DbValue valorTexto(const QString& digitado)
{
    return cabe(digitado) ? DbValue(digitado) : DbValue();
}

QString condicaoPadrao(const QString& coluna, const QString& nome)
{
    return coluna + QStringLiteral(" like ") + parametro(nome, kMaiorPadrao) + QStringLiteral(" escape '\\'");
}

DbValue valorPadrao(const SqlDialect& dialeto, const QString& digitado, Trecho trecho)
{
    if (!cabe(digitado))
        return {};
    return (trecho == Trecho::Contem ? QStringLiteral("%") : QString()) + dialeto.likeLiteral(digitado) +
           QStringLiteral("%");
}
