#include "data/DbError.h"

DbError::DbError(const QString& message, long code)
    : std::runtime_error(message.toStdString()), m_message(message), m_code(code)
{
}
