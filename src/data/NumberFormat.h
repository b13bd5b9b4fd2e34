#pragma once

#include <QChar>
#include <QString>

// A number written through a display format such as ",0.00;-,0.00".
//
// Up to three sections separated by ';' serve positive, negative and zero
// values. In a section '0' is a digit always written, '#' a digit written only
// when significant, a ',' anywhere asks for thousands separators, the first '.'
// places the decimal separator, and any other character before or after the
// digits is written as it stands. Without a negative section a negative value
// gets a leading minus. The value is rounded half away from zero to the
// section's decimals; a value that rounds to zero is shown as zero.
//
// plainNumber is "[-]digits[.digits]"; a null QString means it was not one.
QString formatNumber(const QString& format, const QString& plainNumber, QChar decimalPoint, QChar groupSeparator);
