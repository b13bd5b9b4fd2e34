#pragma once

#include "data/DbConnection.h"
#include "data/SessionStandIn.h"

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// A PostgreSQL server of its own, in a temporary folder on a free loopback
// port, reached through the PostgreSQL ODBC driver: a real server with real
// transactions and exact NUMERIC standing in for SQL Server. Under root the
// server runs as the postgres account, which initdb requires.
class PostgresServer
{
public:
    PostgresServer() = default;
    ~PostgresServer();
    PostgresServer(const PostgresServer&) = delete;
    PostgresServer& operator=(const PostgresServer&) = delete;

    // Creates the cluster and starts the server; throws with the tools' output.
    void start();
    void stop() noexcept;

    // A connection string for the ODBC driver library, which reads braces
    // literally: its values are this fixture's own and need none.
    QString odbcConnectionString() const;
    // Points an ODBC connection (see PostgresConnection) at this server.
    void pointAt(DbConnection& connection) const;
    // Runs SQL with psql, outside any ODBC code; throws on the first error.
    void run(const QString& sql) const;
    // The text psql prints for a query: unaligned, without headers.
    QString query(const QString& sql) const;

    // The one server of a test binary, started by PostgresEnvironment.
    static PostgresServer& shared();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    quint16 m_port = 0;
    bool m_running = false;
};

// A connection spoken to as SQL Server is, through ODBC, but in the standard
// SQL that PostgreSQL reads.
class PostgresConnection : public DbConnection
{
public:
    explicit PostgresConnection(QString name);

private:
    SessionStandIn m_standardSql;
};

// Starts the shared server before the first test and stops it after the last.
class PostgresEnvironment : public ::testing::Environment
{
public:
    void SetUp() override;
    void TearDown() override;
};
