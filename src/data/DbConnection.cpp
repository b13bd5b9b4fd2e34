#include "data/DbConnection.h"

#include "data/DbError.h"

DbConnection::DbConnection(QString name) : m_name(std::move(name)) {}

DbConnection::~DbConnection()
{
    close();
}

void DbConnection::setDriverName(const QString& driver)
{
    if (driver.compare(m_driverName, Qt::CaseInsensitive) != 0)
        close();
    m_driverName = driver;
    m_dialect = SqlDialect::forDriver(driver);
}

namespace {
const SqlDialect* standInDialect = nullptr;
DbConnection::Factory standInFactory;
} // namespace

void DbConnection::setStandIn(const SqlDialect* dialect, Factory factory)
{
    standInDialect = dialect;
    standInFactory = std::move(factory);
}

const SqlDialect& DbConnection::dialect() const
{
    if (standInDialect)
        return *standInDialect;
    if (!m_dialect)
        throw DbError(QStringLiteral("Driver de banco de dados desconhecido: %1").arg(m_driverName));
    return *m_dialect;
}

void DbConnection::setSessionFactory(Factory factory)
{
    close();
    m_session.reset();
    m_sessionFactory = std::move(factory);
}

DbSession& DbConnection::session()
{
    const QString driver = m_driverName.toUpper();
    if (!m_session || m_sessionDriver != driver) {
        m_session = standInFactory ? standInFactory()
                    : m_sessionFactory ? m_sessionFactory()
                                       : dialect().createSession();
        m_sessionDriver = driver;
    }
    return *m_session;
}

void DbConnection::open()
{
    DbSession& s = session();
    if (s.attached())
        return;
    ++m_activity.attachAttempts;
    s.attach(m_params);
}

void DbConnection::close() noexcept
{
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
    if (!m_explicitTransaction && m_keepOpen == 0)
        close();
}

// Outside an explicit transaction each statement runs in its own and the
// connection closes as soon as it is done.
template <typename Work>
auto DbConnection::run(Work&& work) -> decltype(work(std::declval<DbSession&>()))
{
    DbSession& s = session();
    if (!s.attached()) {
        ++m_activity.attachAttempts;
        s.attach(m_params);
    }
    ++m_activity.statements;
    if (m_explicitTransaction)
        return work(s);

    try {
        s.startTransaction();
        auto result = work(s);
        s.commit();
        closeWhenIdle();
        return result;
    } catch (...) {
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
    open();
    try {
        session().startTransaction();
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
