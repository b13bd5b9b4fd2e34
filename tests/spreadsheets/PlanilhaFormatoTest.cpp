/*
 * Checks how spreadsheet cell values turn into text and dates into serial numbers, through the
 * free functions textoExibido and serialDaData. Both large sets of expectations are tables run by
 * a loop, so a new case is one more row. The locale is normally passed in, which keeps results
 * independent of the machine; one check leaves it out and relies on the default locale instead.
 */
#include "spreadsheets/PlanilhaFormato.h"

#include "support/DefaultLocale.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Caso
{
    double valor;
    const char* formato;
    const char* texto;
    // Comes last with a default so that rows on the 1900 system can omit it. The flag moves the
    // same serial by 1462 days: 45292 is 01/01/2024 without it and 02/01/2028 with it.
    bool data1904 = false;
};

// Number formats as a Brazilian workstation shows them.
TEST(PlanilhaFormatoTest, ShowsNumbersAsTheSpreadsheetDoes)
{
    const QLocale brasil = DefaultLocale::brazilian();
    // Several rows pin what happens after rounding. A trailing comma divides by a thousand first,
    // so 1234567 becomes 1234.567 and then 1.235; -0.004 rounds to zero and drops its sign;
    // 0.999999999 of a day rounds up to midnight and wraps to 00:00:00.
    const std::vector<Caso> casos = {
        // General: at most ten digits after the integer part, scientific past
        // the width of a cell.
        {0, "General", "0"},
        {1.0 / 3, "General", "0,333333333"},
        {12345.6789012, "General", "12345,6789"},
        {-0.5, "General", "-0,5"},
        {123456789012, "General", "1,23457E+11"},
        {0.000000000123, "General", "1,23E-10"},
        // Digits: half away from zero, placeholders, grouping and scaling.
        {2.5, "0", "3"},
        {-2.5, "0", "-3"},
        {-0.004, "0.00", "0,00"},
        {0.005, "0.00", "0,01"},
        {1234567, "#,##0", "1.234.567"},
        {1234567, "#,##0,", "1.235"},
        {999.999, "#,##0.00", "1.000,00"},
        {0.5, "#.00", ",50"},
        {5, "0.0#", "5,0"},
        {5.25, "0.0#", "5,25"},
        {1.5, "0.0?", "1,5 "},
        {1001000, "00000-000", "01001-000"},
        {100100, "00\\.000\\.00", "01.001.00"},
        {38151210, "0000\\.00\\.00", "3815.12.10"},
        {3550308, "0000000", "3550308"},
        {0.125, "0%", "13%"},
        // Scientific, sections, literals and currency.
        {12345.678, "##0.0E+0", "12,3E+3"},
        {0.00012, "0.00E+00", "1,20E-04"},
        {9.999, "0.00E+00", "1,00E+01"},
        {-1234.5, "#,##0.00;[Red](#,##0.00)", "(1.234,50)"},
        {0, "0.00;-0.00;\"zero\"", "zero"},
        {1234.5, "[$R$-416] #,##0.00", "R$ 1.234,50"},
        {7, "\"Cód. \"0", "Cód. 7"},
        {12, "0\\ \\k\\g", "12 kg"},
        {7, "@", "7"},
        {0.75, "# ?/?", "0,75"},
        // Dates, 1900 with its fictitious leap day, and 1904.
        {1, "dd/mm/yyyy", "01/01/1900"},
        {59, "dd/mm/yyyy", "28/02/1900"},
        {60, "dd/mm/yyyy", "29/02/1900"},
        {61, "dd/mm/yyyy", "01/03/1900"},
        {0, "dd/mm/yyyy", "01/01/1904", true},
        {45292, "dd/mm/yyyy", "02/01/2028", true},
        {45292.5, "dd/mm/yyyy hh:mm", "01/01/2024 12:00"},
        {45292, "dddd, d \"de\" mmmm \"de\" yyyy", "segunda-feira, 1 de janeiro de 2024"},
        {45292, "ddd d-mmm-yy", "seg 1-jan-24"},
        {45292.75, "h:mm AM/PM", "6:00 PM"},
        {0.999999999, "hh:mm:ss", "00:00:00"},
        {0.5000058, "hh:mm:ss.00", "12:00:00,50"},
        {1.5, "[h]:mm:ss", "36:00:00"},
        {-1, "dd/mm/yyyy", "########"},
    };
    // EXPECT lets the remaining rows run after a mismatch, and the streamed value and format tell
    // which row failed.
    for (const Caso& caso : casos)
        EXPECT_EQ(textoExibido(caso.valor, QString::fromUtf8(caso.formato), caso.data1904, brasil),
                  QString::fromUtf8(caso.texto))
            << caso.valor << " " << caso.formato;
}

// The workstation's separators decide; the format code never changes.
TEST(PlanilhaFormatoTest, UsesTheWorkstationsSeparators)
{
    const QLocale american = DefaultLocale::american();
    EXPECT_EQ(textoExibido(1234.5, QStringLiteral("#,##0.00"), false, american), QStringLiteral("1,234.50"));
    EXPECT_EQ(textoExibido(1234.5, QStringLiteral("General"), false, american), QStringLiteral("1234.5"));
    // Must stay a named object: the next call passes no locale, so its Brazilian separators depend
    // on this default still being in force.
    const DefaultLocale brazilian(DefaultLocale::brazilian());
    EXPECT_EQ(textoExibido(1234.5, QStringLiteral("#,##0.00")), QStringLiteral("1.234,50"));
}

// Dates stored as text in a workbook land on the same serial numbers.
TEST(PlanilhaFormatoTest, DatesBecomeSerialNumbers)
{
    // Serial 60 has no row because QDate cannot hold 29 February 1900; the jump from 59 to 61
    // covers that gap. Time is a fraction of the day, so 18:00 adds 0.75.
    const std::vector<std::tuple<QDateTime, bool, double>> casos = {
        {QDateTime(QDate(1900, 1, 1), QTime(0, 0)), false, 1},
        {QDateTime(QDate(1900, 2, 28), QTime(0, 0)), false, 59},
        {QDateTime(QDate(1900, 3, 1), QTime(0, 0)), false, 61},
        {QDateTime(QDate(2024, 1, 1), QTime(18, 0)), false, 45292.75},
        {QDateTime(QDate(1904, 1, 2), QTime(0, 0)), true, 1},
    };
    for (const auto& [momento, data1904, serial] : casos)
        EXPECT_DOUBLE_EQ(serialDaData(momento, data1904), serial) << momento.toString().toStdString();
}

} // namespace
