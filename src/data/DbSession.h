#pragma once

#include "data/ConnectionParams.h"
#include "data/DbValue.h"

#include <memory>
#include <utility>

// Takes a statement's result one row at a time, so a large result is never
// held twice on its way into a dataset.
class RowReceiver
{
public:
    virtual ~RowReceiver() = default;
    // Once, before the first row.
    virtual void columns(const std::vector<ColumnInfo>& columns) = 0;
    // The vector is reused for the next row; its values may be moved from.
    virtual void row(DbRow& values) = 0;
};

// Collects every row, for callers that want them all at once.
class ResultCollector final : public RowReceiver
{
public:
    explicit ResultCollector(DbResult& result) : m_result(result) {}
    void columns(const std::vector<ColumnInfo>& columns) override { m_result.columns = columns; }
    void row(DbRow& values) override { m_result.rows.push_back(values); }

private:
    DbResult& m_result;
};

// The output parameters of one procedure call, named as the database names
// them, in their declared order.
using ProcedureOutputs = std::vector<std::pair<QString, DbValue>>;

// One attachment to a database server. Firebird and SQL Server both implement
// it; DbConnection decides when to attach and when to use a transaction.
// Every method reports failure by throwing DbError.
class DbSession
{
public:
    virtual ~DbSession() = default;

    virtual void attach(const ConnectionParams& params) = 0;
    // Rolls back an open transaction; never throws.
    virtual void detach() noexcept = 0;
    virtual bool attached() const = 0;
    // Whether the attachment goes through a database server, so that keeping
    // it holds no database file in this process.
    virtual bool throughServer() const { return false; }

    // Read committed, waiting on lock conflicts.
    virtual void startTransaction() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    virtual bool inTransaction() const = 0;

    // Runs one statement inside the open transaction with positional '?'
    // parameters, fetching every row it returns.
    virtual DbResult execute(const QString& sql, const std::vector<DbValue>& params) = 0;

    // The same, handing the rows over one by one as they are fetched; returns
    // how many rows a change touched.
    virtual std::int64_t stream(const QString& sql, const std::vector<DbValue>& params, RowReceiver& receiver)
    {
        DbResult result = execute(sql, params);
        receiver.columns(result.columns);
        for (DbRow& row : result.rows)
            receiver.row(row);
        return result.rowsAffected;
    }

    // Runs a stored procedure inside the open transaction, its parameter list
    // taken from the database's description of it and its inputs null.
    virtual ProcedureOutputs executeProcedure(const QString& name) = 0;
};
