#include "data/DbError.h"

DbError::DbError(const QString& message, long code, Kind kind)
    : std::runtime_error(message.toStdString()), m_message(message), m_code(code), m_kind(kind)
{
}
