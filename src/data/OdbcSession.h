#pragma once

#include "data/DbSession.h"

class QSqlError;
class SqlDialect;

#include <QString>

// A SQL Server session through Qt's ODBC driver and FreeTDS. Parameters:
// HOSTNAME (a host, optionally with ",port" or ":port"), DATABASE (may be
// empty), USER_NAME, PASSWORD; OdbcDriver names the ODBC driver (FreeTDS when
// empty), by its registered name or its library's path. Numbers travel as
// exact text, never through double.
//
// Drivers seldom report the base table of a result column: the statement's
// single table stands in for it (see nameColumnSources).
class OdbcSession final : public DbSession
{
public:
    // The dialect names the procedure in a call and reads the server's error
    // numbers; it outlives the session.
    explicit OdbcSession(const SqlDialect& dialect);
    ~OdbcSession() override;
    OdbcSession(const OdbcSession&) = delete;
    OdbcSession& operator=(const OdbcSession&) = delete;

    void attach(const ConnectionParams& params) override;
    void detach() noexcept override;
    bool attached() const override { return m_attached; }

    void startTransaction() override;
    void commit() override;
    void rollback() override;
    bool inTransaction() const override { return m_inTransaction; }

    DbResult execute(const QString& sql, const std::vector<DbValue>& params) override;
    ProcedureOutputs executeProcedure(const QString& name) override;

    // A complete connection string, used as given instead of one built from
    // the other parameters: for an ODBC data source whose driver takes other
    // keys than FreeTDS or reads braces literally. The program's own
    // connections never set it.
    static inline const QString ConnectionStringParam = QStringLiteral("OdbcConnectionString");

    // The ODBC connection string for the parameters; every value is braced so
    // that none can add attributes of its own.
    static QString connectionString(const ConnectionParams& params);

private:
    [[noreturn]] void fail(const QSqlError& error, const QString& whenSilent) const;

    const SqlDialect& m_dialect;
    QString m_connectionName;
    bool m_attached = false;
    bool m_inTransaction = false;
};
