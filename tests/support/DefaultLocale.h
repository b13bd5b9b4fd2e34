#pragma once

#include <QLocale>

// Qt's default locale (the workstation's number and date format) set for as
// long as this lives; the previous one comes back even when a check stops
// the test early.
class DefaultLocale
{
public:
    DefaultLocale() = default;
    explicit DefaultLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~DefaultLocale() { QLocale::setDefault(m_previous); }
    DefaultLocale(const DefaultLocale&) = delete;
    DefaultLocale& operator=(const DefaultLocale&) = delete;

    static QLocale brazilian() { return QLocale(QLocale::Portuguese, QLocale::Brazil); }
    static QLocale american() { return QLocale(QLocale::English, QLocale::UnitedStates); }

private:
    QLocale m_previous;
};
