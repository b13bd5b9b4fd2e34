#pragma once

#include <QString>

#include <memory>

class DbSession;
class SqlDialect;

// The engines the library speaks to, by driver name as DbConnection names
// them: each one's dialect, and a session that speaks it. The one place that
// knows every dialect and session class.
namespace driver_sessions {

// The dialect of a driver (its name ignoring case); null for a driver the
// program does not know.
const SqlDialect* dialect(const QString& driver);

// Firebird's, which the engine's warm-up speaks before any connection asks.
const SqlDialect& firebirdDialect();

// A new session speaking `dialect`, one of those above, not yet attached.
std::unique_ptr<DbSession> session(const SqlDialect& dialect);

} // namespace driver_sessions
