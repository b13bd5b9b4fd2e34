#include "registry/TextoPesquisado.h"

QString condicaoPadrao(const QString& coluna, const QString& nome)
{
    // Declared wider than the column it meets: described with the column's
    // width, a longer pattern would make the statement fail.
    return coluna + QStringLiteral(" like cast(:%1 as varchar(1000)) escape '\\'").arg(nome);
}

DbValue valorPadrao(const QString& digitado, Trecho trecho)
{
    QString literal = digitado;
    literal.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('%'), QStringLiteral("\\%"))
        .replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return (trecho == Trecho::Contem ? QStringLiteral("%") : QString()) + literal + QStringLiteral("%");
}
