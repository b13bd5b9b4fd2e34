/*
 * Keeps one process-wide date override; each DataFixa saves the previous one, so nested objects
 * must end in reverse order.
 */
#include "business/Relogio.h"

namespace relogio {

namespace {

// Invalid: the system's date.
QDate& fixada()
{
    static QDate dia;
    return dia;
}

} // namespace

QDate hoje()
{
    return fixada().isValid() ? fixada() : QDate::currentDate();
}

DataFixa::DataFixa(const QDate& dia) : m_anterior(fixada())
{
    fixada() = dia;
}

DataFixa::~DataFixa()
{
    fixada() = m_anterior;
}

} // namespace relogio
