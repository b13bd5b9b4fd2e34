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

void DbTransaction::commit()
{
    if (m_ended)
        return;
    m_ended = true;
    if (m_joined)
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
    if (m_ended)
        return;
    m_ended = true;
    if (m_joined)
        return;
    try {
        m_connection.rollback();
    } catch (...) {
        m_connection.close();
    }
}
