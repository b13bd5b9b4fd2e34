/*
 * Passes a statement to the connection and keeps only its row count.
 */
#include "products/SqlCommand.h"

#include "data/DbConnection.h"

std::int64_t SqlCommand::execSQL(const QString& sql, const std::vector<DbValue>& params)
{
    return m_connection.execute(sql, params).rowsAffected;
}
