#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

// How a spreadsheet shows a number cell: the number formats of a workbook
// (General, digit placeholders, thousands, percent, scientific, literal text,
// dates and times) rendered with the workstation's separators and the
// Portuguese month and weekday names. Fractions ("# ?/?") show as General.

// The format code of a built-in format number as a Brazilian workstation
// shows it; General for numbers it does not know.
QString formatoEmbutido(int numero);

// The text shown for valor under the format code formato. Dates count days
// from 1900 (with its fictitious 29 February) or, with data1904, from 1904.
QString textoExibido(double valor, const QString& formato, bool data1904 = false,
                     const QLocale& local = QLocale());

// The serial number of a date and time in the 1900 or 1904 date system.
double serialDaData(const QDateTime& momento, bool data1904 = false);
