#pragma once

#include "data/DbSession.h"

#include <QString>

#include <memory>

class SessionStandIn;
class SqlDialect;

// A session that takes statements as the program renders them for SQL Server,
// writes each distinct text to a file for the T-SQL checks, and has a Firebird
// database run them, turned back into Firebird's spelling where only the
// dialect spells them otherwise: bracketed names, the catalogue query, the
// procedure statement, the greatest digits-only number and '[' escaped in LIKE
// patterns. So the module tests run unchanged while every statement they cause
// is recorded as SQL Server would receive it.
class TSqlRecordingSession final : public DbSession
{
public:
    explicit TSqlRecordingSession(QString recordFile);
    ~TSqlRecordingSession() override;

    // The Firebird statement that does what `tsql` asks.
    static QString firebirdForm(const QString& tsql);

    void attach(const ConnectionParams& params) override;
    void detach() noexcept override;
    bool attached() const override;
    void startTransaction() override;
    void commit() override;
    void rollback() override;
    bool inTransaction() const override;
    DbResult execute(const QString& sql, const std::vector<DbValue>& params) override;
    std::int64_t stream(const QString& sql, const std::vector<DbValue>& params, RowReceiver& receiver) override;
    ProcedureOutputs executeProcedure(const QString& name) override;

private:
    void record(const QString& text) const;

    QString m_recordFile;
    std::unique_ptr<DbSession> m_firebird;
};

// When the environment names a file in TSQL_RECORD_FILE, every connection of
// the process speaks SQL Server's dialect through a TSqlRecordingSession
// writing to it, for as long as the stand-in returned lives; null otherwise.
// Called by the test mains.
std::unique_ptr<SessionStandIn> recordAsSqlServerIfAsked();
