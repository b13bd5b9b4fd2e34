#include "data/FirebirdDialect.h"

#include "data/FirebirdErrorKind.h"

#include <firebird/Interface.h>

#include <QStringList>

#include <algorithm>

QString FirebirdDialect::quoted(const QString& identifier) const
{
    return doubleQuoted(identifier);
}

// The name is typed wider than the catalogue's, so a long text is simply not
// found instead of refused.
QString FirebirdDialect::tableColumnsQuery() const
{
    return QStringLiteral("select trim(rdb$relation_name), trim(rdb$field_name) from rdb$relation_fields"
                          " where rdb$relation_name = cast(? as varchar(255)) order by rdb$field_position");
}

QString FirebirdDialect::procedureCall(const QString& storedName, int placeholders) const
{
    QString sql = QStringLiteral("EXECUTE PROCEDURE ") + quoted(storedName.trimmed());
    if (placeholders > 0)
        sql += QStringLiteral(" (") + QStringList(placeholders, QStringLiteral("?")).join(QStringLiteral(", ")) +
               QLatin1Char(')');
    return sql;
}

// Outputs come back as a row nobody reads: nothing to declare.
QString FirebirdDialect::procedureStatement(const QString& name, int inputs, const std::vector<UnreadOutput>&) const
{
    return procedureCall(name, inputs);
}

DbError::Kind FirebirdDialect::errorKind(const std::vector<long>& codes, const QString& engineText) const
{
    return firebirdErrorKind(codes, engineText);
}
