#include "data/SqlDialect.h"


QString SqlDialect::likeLiteral(const QString& text) const
{
    QString literal = text;
    return literal.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('%'), QStringLiteral("\\%"))
        .replace(QLatin1Char('_'), QStringLiteral("\\_"));
}

// The digits are listed rather than given as a range, which some collations
// stretch to other characters.
QString SqlDialect::greatestDigitsOnly(const QString& column) const
{
    return QStringLiteral("max(case when trim(%1) similar to '[0123456789]+' then cast(trim(%1) as bigint) end)")
        .arg(column);
}

QString SqlDialect::doubleQuoted(const QString& identifier)
{
    return QLatin1Char('"') + QString(identifier).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}
