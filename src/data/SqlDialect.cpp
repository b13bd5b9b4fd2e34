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

QString SqlDialect::doubleQuoted(const QString& identifier)
{
    return QLatin1Char('"') + QString(identifier).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}
