#pragma once

#include "data/DbValue.h"

#include <QString>

#include <cstdint>
#include <vector>

class DbConnection;

// A free statement run on a connection with nothing read back: a module's
// channel for bulk updates. Outside an explicit transaction each run commits
// on its own.
class SqlCommand
{
public:
    explicit SqlCommand(DbConnection& connection) : m_connection(connection) {}

    // Runs `sql` with positional '?' parameters and returns how many rows it
    // touched; throws DbError when the database refuses it.
    std::int64_t execSQL(const QString& sql, const std::vector<DbValue>& params = {});

private:
    DbConnection& m_connection;
};
