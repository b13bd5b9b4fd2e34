#pragma once

#include <QString>

#include <functional>
#include <memory>

class DbConnection;
class DbSession;
class SqlDialect;

// Lets a test play an engine's answers: while a stand-in lives, the
// connections it covers speak through the sessions it makes, in its dialect
// when it names one. The newest stand-in covering a connection wins. When it
// ends they go back to what covered them before, their driver's own when
// nothing did; a session it made is closed and replaced at the connection's
// next use.
//
// Not part of the installed library: only tests and the library itself
// include this header.
class SessionStandIn
{
public:
    using Factory = std::function<std::unique_ptr<DbSession>()>;

    // Every connection of the process, whatever its driver.
    SessionStandIn(const SqlDialect& dialect, Factory factory);
    // One connection only; `dialect` null keeps the one it speaks otherwise.
    SessionStandIn(const DbConnection& connection, const SqlDialect* dialect, Factory factory);
    ~SessionStandIn();
    SessionStandIn(const SessionStandIn&) = delete;
    SessionStandIn& operator=(const SessionStandIn&) = delete;

    // The stand-in covering `connection` now; null when none does.
    static const SessionStandIn* covering(const DbConnection& connection);
    // The dialect the newest stand-in naming one gives `connection`; null: its
    // driver's own.
    static const SqlDialect* dialectFor(const DbConnection& connection);

    // Tells stand-ins apart even when one lives where an ended one lived.
    unsigned long long serial() const { return m_serial; }
    std::unique_ptr<DbSession> makeSession() const;

private:
    SessionStandIn(const DbConnection* only, const SqlDialect* dialect, Factory factory);
    bool covers(const DbConnection& connection) const { return !m_only || m_only == &connection; }

    const DbConnection* m_only = nullptr;
    const SqlDialect* m_dialect = nullptr;
    Factory m_factory;
    unsigned long long m_serial = 0;
};
