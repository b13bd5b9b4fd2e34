#pragma once

#include "data/DbSession.h"

#include <memory>
#include <unordered_map>

namespace Firebird {
class IMaster;
class IAttachment;
class ITransaction;
} // namespace Firebird

class FirebirdStatement;

// A session over Firebird's object interface. A plain file path opens with the
// embedded engine; "host:path" and "host/port:path" go through a server.
// Parameters: DATABASE, USER_NAME, PASSWORD, SQLDialect, ServerCharSet and
// VendorLib (the client library, the system's one when empty).
class SqlDialect;

class FirebirdSession final : public DbSession
{
public:
    // Speaking `dialect` (Firebird's) where the session writes a statement itself.
    explicit FirebirdSession(const SqlDialect& dialect);
    ~FirebirdSession() override;
    FirebirdSession(const FirebirdSession&) = delete;
    FirebirdSession& operator=(const FirebirdSession&) = delete;

    void attach(const ConnectionParams& params) override;
    void detach() noexcept override;
    bool attached() const override { return m_attachment != nullptr; }
    bool throughServer() const override { return m_throughServer; }

    void startTransaction() override;
    void commit() override;
    void rollback() override;
    bool inTransaction() const override { return m_transaction != nullptr; }

    DbResult execute(const QString& sql, const std::vector<DbValue>& params) override;
    ProcedureOutputs executeProcedure(const QString& name) override;
    std::int64_t stream(const QString& sql, const std::vector<DbValue>& params, RowReceiver& receiver) override;

private:
    const SqlDialect& m_sqlDialect;
    // A procedure's call as the catalogue described it, by the name asked for;
    // kept per attachment like the prepared statements, so that a counter
    // taken again and again reads the catalogue once.
    struct ProcedureCall
    {
        QString sql;
        int inputs = 0;
    };

    // A copy: preparing a statement may empty the caches.
    ProcedureCall procedureCall(const QString& name);
    FirebirdStatement& prepared(const QString& sql);
    // Runs in the open transaction; `countChanges` asks the engine how many
    // rows a change touched (see FirebirdStatement::Count).
    std::int64_t run(const QString& sql, const std::vector<DbValue>& params, RowReceiver& receiver,
                     bool countChanges);
    void forgetPrepared() noexcept;

    Firebird::IMaster* m_master = nullptr;
    Firebird::IAttachment* m_attachment = nullptr;
    Firebird::ITransaction* m_transaction = nullptr;
    unsigned m_dialect = 3;
    bool m_throughServer = false;
    // Kept per attachment so that a statement repeated in one transaction (the
    // rows of an apply) is parsed and described once.
    std::unordered_map<QString, std::unique_ptr<FirebirdStatement>> m_prepared;
    std::unordered_map<QString, ProcedureCall> m_procedures;  // by the name asked for, in capitals
    QString m_lastSql;
    FirebirdStatement* m_last = nullptr;
};

