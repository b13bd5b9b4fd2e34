/*
 * Commit, rollback and the destructor all pass through endOwn(), which answers true at most once,
 * so the destructor does nothing after an earlier end.
 */
#include "data/DbTransaction.h"

#include "data/DbConnection.h"

DbTransaction::DbTransaction(DbConnection& connection, Open open) : m_connection(connection)
{
    m_joined = open == Open::JoinOpen && connection.inTransaction();
    if (!m_joined)
        connection.startTransaction();
}

DbTransaction::~DbTransaction()
{
    rollback();
}

bool DbTransaction::endOwn()
{
    if (m_ended)
        return false;
    // Set before the commit is tried: if that throws, the destructor does not attempt a rollback
    // on the closed connection.
    m_ended = true;
    return !m_joined;
}

void DbTransaction::commit()
{
    if (!endOwn())
        return;
    try {
        m_connection.commit();
    } catch (...) {
        m_connection.close();
        throw;
    }
}

void DbTransaction::rollback() noexcept
{
    if (!endOwn())
        return;
    try {
        m_connection.rollback();
    } catch (...) {
        m_connection.close();
    }
}
