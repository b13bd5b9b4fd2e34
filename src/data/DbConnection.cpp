#include "data/DbConnection.h"

#include "data/DbError.h"
#include "data/DriverSessions.h"
#include "data/SessionStandIn.h"

#include <QAbstractEventDispatcher>
#include <QThread>
#include <QTimer>

#include <algorithm>

DbConnection::DbConnection(QString name) : m_name(std::move(name)), m_dialect(driver_sessions::dialect(m_driverName)) {}

DbConnection::~DbConnection()
{
    close();
}

void DbConnection::setDriverName(const QString& driver)
{
    if (driver.compare(m_driverName, Qt::CaseInsensitive) != 0)
        close();
    m_driverName = driver;
    m_dialect = driver_sessions::dialect(driver);
}

const SqlDialect& DbConnection::dialect() const
{
    if (const SqlDialect* standIn = SessionStandIn::dialectFor(*this))
        return *standIn;
    if (!m_dialect)
        throw DbError(QStringLiteral("Driver de banco de dados desconhecido: %1").arg(m_driverName));
    return *m_dialect;
}

DbSession& DbConnection::session()
{
    const QString driver = m_driverName.toUpper();
    const SessionStandIn* standIn = SessionStandIn::covering(*this);
    const unsigned long long standInSerial = standIn ? standIn->serial() : 0;
    if (!m_session || m_sessionDriver != driver || m_sessionMaker != standInSerial) {
        if (m_session)
            close();
        m_session = standIn ? standIn->makeSession() : driver_sessions::session(dialect());
        m_sessionDriver = driver;
        m_sessionMaker = standInSerial;
    }
    return *m_session;
}

void DbConnection::setServerIdleTime(std::chrono::milliseconds idle)
{
    m_serverIdle = std::max(idle, std::chrono::milliseconds(0));
}

void DbConnection::open()
{
    resumeIdle();
    DbSession& s = session();
    if (s.attached())
        return;
    ++m_activity.attachAttempts;
    s.attach(m_params);
}

void DbConnection::close() noexcept
{
    m_idle = false;
    if (m_idleTimer && m_idleTimer->thread() == QThread::currentThread())
        m_idleTimer->stop();
    m_explicitTransaction = false;
    if (m_session)
        m_session->detach();
}

bool DbConnection::connected() const
{
    return m_session && m_session->attached();
}

void DbConnection::closeWhenIdle() noexcept
{
    if (m_explicitTransaction || m_keepOpen > 0)
        return;
    if (m_serverIdle.count() > 0 && m_session && m_session->attached() && m_session->throughServer() &&
        !m_session->inTransaction()) {
        m_idle = true;
        m_idleSince = std::chrono::steady_clock::now();
        armIdleTimer();
        return;
    }
    close();
}

// Closes the attachment once the idle time has passed, when this thread runs
// an event loop; otherwise the next use finds it expired (see resumeIdle).
void DbConnection::armIdleTimer() noexcept
{
    if (!QAbstractEventDispatcher::instance())
        return;
    try {
        if (!m_idleTimer) {
            m_idleTimer = std::make_unique<QTimer>();
            m_idleTimer->setSingleShot(true);
            QObject::connect(m_idleTimer.get(), &QTimer::timeout, [this] {
                if (m_idle)
                    close();
            });
        }
        if (m_idleTimer->thread() == QThread::currentThread())
            m_idleTimer->start(m_serverIdle);
    } catch (...) {
        // Without a timer the attachment is let go at its next use.
    }
}

// Ends the idle time before a use: true when the attachment kept from earlier
// is to be used again, false when there was none or it had expired (then it
// is closed, as the timer would have).
bool DbConnection::resumeIdle() noexcept
{
    if (!m_idle)
        return false;
    m_idle = false;
    if (std::chrono::steady_clock::now() - m_idleSince >= m_serverIdle) {
        close();
        return false;
    }
    return connected();
}

// An attachment kept idle that the server has dropped since is found out when
// the transaction starts, before anything of the statement ran, and replaced
// once.
void DbConnection::beginTransaction(DbSession& s, bool resumed)
{
    try {
        s.startTransaction();
    } catch (const DbError& error) {
        if (!resumed || error.kind() != DbError::Kind::ConnectionLost)
            throw;
        s.detach();
        ++m_activity.attachAttempts;
        s.attach(m_params);
        s.startTransaction();
    }
}

// Outside an explicit transaction each statement runs in its own and the
// connection closes as soon as it is done (or idles, see closeWhenIdle).
template <typename Work>
auto DbConnection::run(Work&& work) -> decltype(work(std::declval<DbSession&>()))
{
    const bool resumed = resumeIdle();
    DbSession& s = session();
    if (!s.attached()) {
        ++m_activity.attachAttempts;
        s.attach(m_params);
    }
    ++m_activity.statements;
    if (m_explicitTransaction)
        return work(s);

    try {
        beginTransaction(s, resumed);
        auto result = work(s);
        s.commit();
        closeWhenIdle();
        return result;
    } catch (...) {
        // The statement's own transaction ends with it, even when the
        // attachment stays for the idle time.
        if (s.inTransaction()) {
            try {
                s.rollback();
            } catch (...) {
                close();
            }
        }
        closeWhenIdle();
        throw;
    }
}

DbResult DbConnection::execute(const QString& sql, const std::vector<DbValue>& params)
{
    return run([&](DbSession& s) { return s.execute(sql, params); });
}

ProcedureOutputs DbConnection::executeProcedure(const QString& name)
{
    return run([&](DbSession& s) { return s.executeProcedure(name); });
}

std::int64_t DbConnection::stream(const QString& sql, const std::vector<DbValue>& params, RowReceiver& receiver)
{
    return run([&](DbSession& s) { return s.stream(sql, params, receiver); });
}

void DbConnection::startTransaction()
{
    if (m_explicitTransaction)
        throw DbError(QStringLiteral("Já existe uma transação em andamento"));
    const bool resumed = resumeIdle();
    open();
    try {
        beginTransaction(session(), resumed);
    } catch (...) {
        close();  // no attachment is left open when no transaction holds it
        throw;
    }
    m_explicitTransaction = true;
}

void DbConnection::commit()
{
    if (!m_explicitTransaction)
        return;
    session().commit();
    m_explicitTransaction = false;
    closeWhenIdle();
}

void DbConnection::rollback()
{
    if (!m_explicitTransaction)
        return;
    try {
        session().rollback();
    } catch (...) {
        close();
        throw;
    }
    m_explicitTransaction = false;
    closeWhenIdle();
}

bool DbConnection::inTransaction() const
{
    return m_explicitTransaction;
}
