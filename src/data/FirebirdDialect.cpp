#include "data/FirebirdDialect.h"

#include "data/FirebirdSession.h"

#include <firebird/Interface.h>

#include <QStringList>

#include <algorithm>

std::unique_ptr<DbSession> FirebirdDialect::createSession() const
{
    return createFirebirdSession();
}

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
    const auto has = [&codes](long code) { return std::find(codes.begin(), codes.end(), code) != codes.end(); };
    // A write that waited for another transaction reports "deadlock" first and
    // the update conflict after it, so every code is looked at.
    if (has(isc_deadlock) || has(isc_update_conflict) || has(isc_lock_conflict))
        return DbError::Kind::Conflict;
    if (has(isc_unique_key_violation) || has(isc_no_dup))
        return DbError::Kind::DuplicateKey;
    if (has(isc_foreign_key))
        return DbError::Kind::ForeignKey;
    if (has(isc_check_constraint))
        return DbError::Kind::Check;
    // One code for a missing required value and a domain's own rule; only
    // the text tells them apart.
    if (has(isc_not_valid))
        return engineText.contains(QLatin1String("*** null ***")) ? DbError::Kind::NotNull : DbError::Kind::Check;
    if (has(isc_string_truncation) || has(isc_numeric_out_of_range))
        return DbError::Kind::Truncation;
    if (has(isc_att_shutdown) || has(isc_shutdown) || has(isc_network_error) || has(isc_net_read_err) ||
        has(isc_net_write_err) || has(isc_lost_db_connection) || has(isc_conn_lost))
        return DbError::Kind::ConnectionLost;
    return DbError::Kind::Other;
}
