#pragma once

#include <QChar>
#include <QDate>
#include <QString>

#include <cstdint>

// The general text functions the library relies on everywhere: zero-padded
// numbers, trimming, field extraction and weekday names.

// The decimal separator of the workstation's number format: the default
// locale's, which is the system's unless the program sets another.
QChar workstationDecimalSeparator();

// number written with no fraction and filled with '0' on the left to width;
// a longer result is never cut ("42", 6 -> "000042").
QString zeroPadded(std::int64_t number, int width);

// number in its shortest decimal form with exactly `decimals` fraction digits
// (extra digits are cut, not rounded; missing ones are '0'), no separator when
// decimals is 0, then filled with '0' on the left to width. A longer result is
// never cut.
QString zeroPadded(double number, int width, int decimals,
                   QChar decimalSeparator = workstationDecimalSeparator());

// text as an integer, blanks around it allowed; anything else throws
// std::runtime_error "'text' não é um valor inteiro válido".
int toInteger(const QString& text);

// text without every leading and trailing character up to U+0020.
QString trimText(const QString& text);

// The index-th field (from 1) of text split at every separator, untrimmed;
// empty when text has fewer fields.
QString extractField(const QString& text, QChar separator, int index);

// The Brazilian Portuguese long weekday name of date ("segunda-feira" ...
// "domingo"), whatever the machine's locale; empty for an invalid date.
QString longDayName(const QDate& date);
