#pragma once

#include <QDate>

// Today's date, as the rules that depend on it read it; a test fixes it for
// its own duration.
namespace relogio {

QDate hoje();

// Makes hoje() answer `dia` until it goes out of scope, then restores what it
// answered before.
class DataFixa
{
public:
    explicit DataFixa(const QDate& dia);
    ~DataFixa();
    DataFixa(const DataFixa&) = delete;
    DataFixa& operator=(const DataFixa&) = delete;

private:
    QDate m_anterior;
};

} // namespace relogio
