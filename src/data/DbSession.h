#pragma once

#include "data/ConnectionParams.h"
#include "data/DbValue.h"

#include <memory>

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

    // Read committed, waiting on lock conflicts.
    virtual void startTransaction() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    virtual bool inTransaction() const = 0;

    // Runs one statement inside the open transaction with positional '?'
    // parameters, fetching every row it returns.
    virtual DbResult execute(const QString& sql, const std::vector<DbValue>& params) = 0;
};
