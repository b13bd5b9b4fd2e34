#include "data/SqlDialect.h"

#include "data/DbConnection.h"
#include "data/FirebirdDialect.h"
#include "data/StandardOdbcDialect.h"
#include "data/TSqlDialect.h"

#include <map>

const SqlDialect* SqlDialect::forDriver(const QString& driver)
{
    static const FirebirdDialect firebird;
    static const TSqlDialect tsql;
    static const StandardOdbcDialect standard;
    static const std::map<QString, const SqlDialect*> dialects{{DbConnection::Firebird, &firebird},
                                                               {DbConnection::SqlServer, &tsql},
                                                               {DbConnection::StandardOdbc, &standard}};
    const auto it = dialects.find(driver.toUpper());
    return it == dialects.end() ? nullptr : it->second;
}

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
