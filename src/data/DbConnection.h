#pragma once

#include "data/ConnectionParams.h"
#include "data/DbSession.h"
#include "data/SqlDialect.h"

#include <QString>

#include <chrono>
#include <map>
#include <memory>

// A named connection with a driver and parameters that persist between
// operations, like the suite's main connection. It never prompts for a login.
//
// It opens on demand when a statement runs. Outside an explicit transaction
// each statement runs in its own transaction and the connection closes again
// as soon as the statement is done, so an idle workstation holds no attachment;
// through a database server it may instead stay for a short idle time (see
// setServerIdleTime).
class QTimer;

class DbConnection
{
public:
    // The drivers, named ignoring case.
    static inline const QString Firebird = QStringLiteral("FIREBIRD");
    static inline const QString SqlServer = QStringLiteral("MSSQL");

    explicit DbConnection(QString name);
    ~DbConnection();
    DbConnection(const DbConnection&) = delete;
    DbConnection& operator=(const DbConnection&) = delete;

    const QString& name() const { return m_name; }

    const QString& driverName() const { return m_driverName; }
    // Takes effect at the next open; the current attachment, if any, is closed.
    void setDriverName(const QString& driver);
    // How the driver's engine spells what engines spell differently; follows
    // setDriverName. Throws DbError for a driver the program does not know.
    const SqlDialect& dialect() const;

    // How long an attachment through a database server stays after the last
    // statement or routine, so that a workstation does not log in again for
    // each one; zero closes it at once. An attachment the server dropped
    // meanwhile is replaced when the next statement starts. A database file
    // opened in this process is always let go at once: another program of
    // the suite may need it between two statements.
    void setServerIdleTime(std::chrono::milliseconds idle);

    ConnectionParams& params() { return m_params; }
    const ConnectionParams& params() const { return m_params; }

    // Opens with the current parameters; nothing happens when already open.
    void open();
    // Rolls back an explicit transaction still open.
    void close() noexcept;
    bool connected() const;

    // Runs one statement with positional '?' parameters.
    DbResult execute(const QString& sql, const std::vector<DbValue>& params = {});
    // The same, handing the rows over one by one; returns the rows a change touched.
    std::int64_t stream(const QString& sql, const std::vector<DbValue>& params, RowReceiver& receiver);

    // Runs a stored procedure described by the database (see DbSession).
    ProcedureOutputs executeProcedure(const QString& name);

    // An explicit transaction keeps the connection open until commit or rollback.
    void startTransaction();
    void commit();
    void rollback();
    bool inTransaction() const;

    // Keeps the attachment between the statements of one routine: each
    // statement still runs in its own transaction, but a routine of several
    // statements logs in once. The connection closes as usual when the last
    // scope ends.
    class KeepOpen
    {
    public:
        explicit KeepOpen(DbConnection& connection) : m_connection(connection) { ++m_connection.m_keepOpen; }
        ~KeepOpen()
        {
            if (--m_connection.m_keepOpen == 0)
                m_connection.closeWhenIdle();
        }
        KeepOpen(const KeepOpen&) = delete;
        KeepOpen& operator=(const KeepOpen&) = delete;

    private:
        DbConnection& m_connection;
    };

    // How often the connection attached and ran a statement: what start-up and
    // the tests watch to know that nothing touched the database.
    struct Activity
    {
        int attachAttempts = 0;
        int statements = 0;
    };
    const Activity& activity() const { return m_activity; }

private:
    DbSession& session();
    template <typename Work>
    auto run(Work&& work) -> decltype(work(std::declval<DbSession&>()));
    void closeWhenIdle() noexcept;
    bool resumeIdle() noexcept;
    void armIdleTimer() noexcept;
    void beginTransaction(DbSession& s, bool resumed);

    QString m_name;
    QString m_driverName = Firebird;
    const SqlDialect* m_dialect = nullptr;
    ConnectionParams m_params;
    std::unique_ptr<DbSession> m_session;
    QString m_sessionDriver;
    // Who made m_session: 0 its driver, otherwise the serial of what a test
    // put in the driver's place.
    unsigned long long m_sessionMaker = 0;
    bool m_explicitTransaction = false;
    int m_keepOpen = 0;
    Activity m_activity;
    std::chrono::milliseconds m_serverIdle{0};
    // Kept open after its last use, since m_idleSince.
    bool m_idle = false;
    std::chrono::steady_clock::time_point m_idleSince;
    std::unique_ptr<QTimer> m_idleTimer;
};
