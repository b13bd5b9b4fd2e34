/*
 * Builds the error values; conflict() puts its fixed sentence first and adds the engine's text
 * after a line break only when trimming leaves something of it.
 */
#include "data/DbError.h"

DbError::DbError(const QString& message, long code, Kind kind)
    : std::runtime_error(message.toStdString()), m_message(message), m_code(code), m_kind(kind)
{
}

DbError DbError::conflict(const QString& engineText, long code)
{
    QString text = QStringLiteral("Outro terminal alterou os mesmos dados ao mesmo tempo; tente novamente.");
    const QString detail = engineText.trimmed();
    if (!detail.isEmpty())
        text += QStringLiteral("\nDetalhe técnico: ") + detail;
    return DbError(text, code, Kind::Conflict);
}
