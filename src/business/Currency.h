#pragma once

#include "data/DbValue.h"

#include <QString>

#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>

// Raised when a money value would not fit in 64 bits, a division has a zero
// divisor or a text is not a money value. what() is Portuguese, in UTF-8.
class CurrencyError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The one "Divisão por zero" of the money formulas, decimal ones included.
[[noreturn]] void throwDivisionByZero();

// How an exact result is brought to a money value.
//  R4  - four decimals, ties to the even last digit (the default of every formula).
//  R2T - two decimals; the two digits after the second judge a tie, later digits
//        are ignored, and a tie goes to the even digit.
//  R2E - two decimals, half to even, judged on the value times 100 written in its
//        shortest decimal form.
//  T2  - the shortest decimal form cut after the second decimal, toward zero.
// The shortest form of a double has at most 15 significant digits. An exact
// value with finitely many decimals is its own shortest form; an endless
// quotient is written with 15 significant digits, as its double would be.
enum class Rounding { R4, R2T, R2E, T2 };

class Currency;

// 128-bit intermediates (a compiler extension on GCC and Clang).
__extension__ typedef __int128 Int128;

// An exact intermediate of a formula: a fraction of 128-bit integers, so that a
// whole expression is computed without rounding and rounded once at the end.
// Any step that leaves 128 bits throws CurrencyError.
class ExactNumber
{
public:
    ExactNumber(int whole) : m_num(whole) {}
    ExactNumber(Currency value);
    // num / den; throws CurrencyError "Divisão por zero" when den is zero.
    ExactNumber(Int128 num, Int128 den);

    friend ExactNumber operator+(const ExactNumber& a, const ExactNumber& b);
    friend ExactNumber operator-(const ExactNumber& a, const ExactNumber& b);
    friend ExactNumber operator*(const ExactNumber& a, const ExactNumber& b);
    // Throws CurrencyError "Divisão por zero" for a zero divisor.
    friend ExactNumber operator/(const ExactNumber& a, const ExactNumber& b);
    ExactNumber operator-() const;

    int sign() const { return m_num > 0 ? 1 : (m_num < 0 ? -1 : 0); }
    // Brought to a money value by the rule; throws when it does not fit.
    Currency rounded(Rounding rule) const;

    // numerator / denominator, the denominator always above zero, reduced.
    Int128 numerator() const { return m_num; }
    Int128 denominator() const { return m_den; }

private:
    Int128 m_num = 0;
    Int128 m_den = 1;
};

// A money value or percentage: a signed 64-bit count of ten-thousandths.
// Nothing converts to it implicitly; every operation that could lose digits
// names its rounding rule.
class Currency
{
public:
    static constexpr int Scale = 4;
    static constexpr std::int64_t Unit = 10000;

    constexpr Currency() = default;

    static constexpr Currency fromScaled(std::int64_t tenThousandths) { return Currency(tenThousandths); }
    // A whole amount; throws CurrencyError when it does not fit.
    static Currency fromWhole(std::int64_t whole);
    // "-1234.5678" or "1234,5": optional sign, digits, one '.' or ',' and at most
    // four decimals. Nothing for anything else, including values out of range.
    static std::optional<Currency> tryParse(const QString& text);
    // As tryParse; throws CurrencyError naming the text instead of nothing.
    static Currency parse(const QString& text);
    // An exact database decimal. More than four decimals are rounded R4.
    static Currency fromDecimal(const Decimal& value);
    // A database value: NULL is 0, integers and decimals convert exactly
    // (decimals beyond four rounded R4), text is parsed, a double goes through
    // its shortest decimal form and is rounded R4. Other types throw.
    static Currency fromDbValue(const DbValue& value);
    // A double by its shortest decimal form (15 significant digits), then the rule.
    static Currency fromDouble(double value, Rounding rule);

    constexpr std::int64_t scaled() const { return m_units; }
    Decimal toDecimal() const { return Decimal{m_units, Scale}; }
    DbValue toDbValue() const { return DbValue(toDecimal()); }
    // The nearest double, for the operations the formulas keep in floating point.
    double toDouble() const;
    // "-1234.5000": always four decimals and '.'.
    QString toString() const;

    bool isZero() const { return m_units == 0; }

    // Sums and differences are exact; they throw CurrencyError on overflow.
    friend Currency operator+(Currency a, Currency b);
    friend Currency operator-(Currency a, Currency b);
    Currency operator-() const;
    Currency& operator+=(Currency other) { return *this = *this + other; }
    Currency& operator-=(Currency other) { return *this = *this - other; }

    friend constexpr bool operator==(Currency a, Currency b) = default;
    friend constexpr std::strong_ordering operator<=>(Currency a, Currency b) = default;

    // a × b and a ÷ b computed exactly and rounded once by the rule.
    static Currency multiply(Currency a, Currency b, Rounding rule);
    // Throws CurrencyError "Divisão por zero" when b is zero.
    static Currency divide(Currency a, Currency b, Rounding rule);

private:
    constexpr explicit Currency(std::int64_t units) : m_units(units) {}
    std::int64_t m_units = 0;
};

// The rules applied to an exact result (a Currency converts to one exactly).
Currency R4(const ExactNumber& value);
Currency R2T(const ExactNumber& value);
Currency R2E(const ExactNumber& value);
Currency T2(const ExactNumber& value);

// The two-decimal rules on a binary floating-point value, as the rules define
// them on its decimal form; the result is the nearest double.
double R2T(double value);
double R2E(double value);
double T2(double value);
