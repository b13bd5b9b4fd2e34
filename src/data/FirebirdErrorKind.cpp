#include "data/FirebirdErrorKind.h"

#include <firebird/Interface.h>

#include <algorithm>

DbError::Kind firebirdErrorKind(const std::vector<long>& codes, const QString& engineText)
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
