#include "business/Currency.h"

#include <cmath>
#include <limits>
#include <string>

namespace {

__extension__ typedef unsigned __int128 UInt128;

constexpr Int128 Int128Max = Int128(~UInt128(0) >> 1);

[[noreturn]] void throwOverflow()
{
    throw CurrencyError("Valor fora do limite do tipo monetário");
}

Int128 checkedAdd(Int128 a, Int128 b)
{
    Int128 result;
    if (__builtin_add_overflow(a, b, &result))
        throwOverflow();
    return result;
}

Int128 checkedMul(Int128 a, Int128 b)
{
    Int128 result;
    if (__builtin_mul_overflow(a, b, &result))
        throwOverflow();
    return result;
}

// |value| for every value but the most negative one, which no formula reaches.
Int128 absolute(Int128 value)
{
    if (value == -Int128Max - 1)
        throwOverflow();
    return value < 0 ? -value : value;
}

Int128 negated(Int128 value)
{
    return value < 0 ? absolute(value) : -value;
}

Int128 gcd(Int128 a, Int128 b)
{
    a = absolute(a);
    b = absolute(b);
    while (b != 0) {
        const Int128 r = a % b;
        a = b;
        b = r;
    }
    return a;
}

Int128 pow10(int exponent)
{
    Int128 result = 1;
    for (int i = 0; i < exponent; ++i)
        result = checkedMul(result, 10);
    return result;
}

std::int64_t toUnits(Int128 units)
{
    if (units > std::numeric_limits<std::int64_t>::max() || units < std::numeric_limits<std::int64_t>::min())
        throwOverflow();
    return std::int64_t(units);
}

// A non-negative fraction n/d written as a whole part and `count` decimals cut
// toward zero, with what is left over to judge a rounding.
struct Expansion
{
    Int128 digits = 0;  // whole part and the decimals, as one integer
    Int128 rest = 0;    // remainder below the last decimal, over `den`
    Int128 den = 1;

    // The remainder against half a unit of the last decimal.
    std::strong_ordering restAgainstHalf() const { return rest <=> den - rest; }
};

Expansion expand(Int128 n, Int128 d, int count)
{
    Expansion e;
    e.den = d;
    e.digits = n / d;
    Int128 rest = n % d;
    for (int i = 0; i < count; ++i) {
        if (rest > Int128Max / 10)
            throwOverflow();
        rest *= 10;
        e.digits = checkedAdd(checkedMul(e.digits, 10), rest / d);
        rest %= d;
    }
    e.rest = rest;
    return e;
}

int digitCount(Int128 value)
{
    int count = 0;
    for (; value > 0; value /= 10)
        ++count;
    return count;
}

// A non-negative fraction in its shortest decimal form: mantissa × 10^exponent,
// the mantissa without trailing zeros. A value with finitely many decimals is
// written with all of them; an endless one (a quotient) with 15 significant
// digits, as a double would be, a tie at the sixteenth going to the even digit.
struct ShortForm
{
    Int128 mantissa = 0;
    int exponent = 0;
};

// Whether n/d (reduced) ends after finitely many decimals: d has no prime
// factor but 2 and 5. Such a value is its own shortest form, digit for digit.
bool endsInDecimals(Int128 d)
{
    while (d % 2 == 0)
        d /= 2;
    while (d % 5 == 0)
        d /= 5;
    return d == 1;
}

ShortForm exactForm(Int128 n, Int128 d)
{
    ShortForm form;
    while (n % d != 0) {
        n = checkedMul(n, 10);
        --form.exponent;
    }
    form.mantissa = n / d;
    while (form.mantissa % 10 == 0) {
        form.mantissa /= 10;
        ++form.exponent;
    }
    return form;
}

ShortForm shortForm(Int128 n, Int128 d)
{
    constexpr int Significant = 15;
    ShortForm form;
    if (n == 0)
        return form;
    if (endsInDecimals(d))
        return exactForm(n, d);
    const int wholeDigits = digitCount(n / d);
    Int128 kept;
    std::strong_ordering rest = std::strong_ordering::equal;
    bool restNonZero = false;
    if (wholeDigits > Significant) {
        // Only the whole part's leading digits survive.
        const Int128 scale = pow10(wholeDigits - Significant);
        const Int128 whole = n / d;
        kept = whole / scale;
        const Int128 dropped = whole % scale;
        const bool fraction = n % d != 0;
        rest = dropped * 2 <=> scale;
        if (rest == std::strong_ordering::equal && fraction)
            rest = std::strong_ordering::greater;
        restNonZero = dropped != 0 || fraction;
        form.exponent = wholeDigits - Significant;
    } else {
        // Decimals up to the fifteenth significant digit; a value below 1
        // starts counting at its first non-zero decimal.
        int decimals = Significant - wholeDigits;
        if (wholeDigits == 0) {
            Int128 probe = n;
            while (probe < d) {
                if (probe > Int128Max / 10)
                    throwOverflow();
                probe *= 10;
                ++decimals;
            }
            --decimals;
        }
        const Expansion e = expand(n, d, decimals);
        kept = e.digits;
        rest = e.restAgainstHalf();
        restNonZero = e.rest != 0;
        form.exponent = -decimals;
    }
    if (rest == std::strong_ordering::greater || (rest == std::strong_ordering::equal && restNonZero && kept % 2 != 0))
        ++kept;
    while (kept != 0 && kept % 10 == 0) {
        kept /= 10;
        ++form.exponent;
    }
    form.mantissa = kept;
    return form;
}

// The 15-significant-digit form of a double, read back exactly.
ShortForm shortForm(double value)
{
    if (!std::isfinite(value))
        throw CurrencyError("Valor numérico inválido");
    const QString text = QString::number(std::fabs(value), 'e', 14);  // d.dddddddddddddde±XX
    const qsizetype e = text.indexOf(u'e');
    QString digits = text.left(e);
    digits.remove(u'.');
    ShortForm form{Int128(digits.toLongLong()), int(text.mid(e + 1).toInt()) - 14};
    if (form.mantissa == 0)
        return {};
    while (form.mantissa % 10 == 0) {
        form.mantissa /= 10;
        ++form.exponent;
    }
    return form;
}

ExactNumber exactOf(const ShortForm& form)
{
    if (form.exponent >= 0)
        return ExactNumber(checkedMul(form.mantissa, pow10(form.exponent)), 1);
    return ExactNumber(form.mantissa, pow10(-form.exponent));
}

// Half to even on the decimal form of value × 100: the hundredths, or nothing
// when that form has no decimals (the rule then keeps the value as it is).
std::optional<Int128> halfEvenHundredths(const ShortForm& x100)
{
    if (x100.exponent >= 0)
        return std::nullopt;
    const Int128 scale = pow10(-x100.exponent);
    Int128 whole = x100.mantissa / scale;
    const Int128 fraction = x100.mantissa % scale;  // never 0: no trailing zeros
    const Int128 tenth = scale / 10;
    const int first = int(fraction / tenth);
    const bool further = fraction % tenth != 0;
    if (first > 5 || (first == 5 && further) || (first == 5 && whole % 2 != 0))
        ++whole;
    return whole;
}

// Two decimals judged on the third and fourth after the value times 100 is
// rounded to nine decimals; later digits are not looked at.
Int128 tieOnTwoDigits(Int128 hundredthsTimes1e9)
{
    Int128 k = hundredthsTimes1e9 / 1000000000;
    const int t = int(hundredthsTimes1e9 / 10000000 % 100);
    if (t > 50 || (t == 50 && k % 2 != 0))
        ++k;
    return k;
}

Currency withSign(Int128 units, int sign)
{
    return Currency::fromScaled(toUnits(sign < 0 ? -units : units));
}

Int128 cutToHundredths(const ShortForm& form)
{
    // Hundredths of mantissa × 10^exponent, toward zero.
    if (form.exponent >= -2)
        return checkedMul(form.mantissa, pow10(form.exponent + 2));
    return form.mantissa / pow10(-form.exponent - 2);
}

} // namespace

void throwDivisionByZero()
{
    throw CurrencyError("Divisão por zero");
}

// ---- ExactNumber ----

ExactNumber::ExactNumber(Currency value) : ExactNumber(value.scaled(), Currency::Unit) {}

ExactNumber::ExactNumber(Int128 num, Int128 den)
{
    if (den == 0)
        throwDivisionByZero();
    if (den < 0) {
        num = negated(num);
        den = negated(den);
    }
    const Int128 g = gcd(num, den);
    m_num = g > 1 ? num / g : num;
    m_den = g > 1 ? den / g : den;
}

ExactNumber operator+(const ExactNumber& a, const ExactNumber& b)
{
    const Int128 g = gcd(a.m_den, b.m_den);
    const Int128 num = checkedAdd(checkedMul(a.m_num, b.m_den / g), checkedMul(b.m_num, a.m_den / g));
    return ExactNumber(num, checkedMul(a.m_den / g, b.m_den));
}

ExactNumber operator-(const ExactNumber& a, const ExactNumber& b)
{
    return a + (-b);
}

ExactNumber ExactNumber::operator-() const
{
    return ExactNumber(negated(m_num), m_den);
}

ExactNumber operator*(const ExactNumber& a, const ExactNumber& b)
{
    const Int128 g1 = a.m_num == 0 ? 1 : gcd(a.m_num, b.m_den);
    const Int128 g2 = b.m_num == 0 ? 1 : gcd(b.m_num, a.m_den);
    return ExactNumber(checkedMul(a.m_num / g1, b.m_num / g2), checkedMul(a.m_den / g2, b.m_den / g1));
}

ExactNumber operator/(const ExactNumber& a, const ExactNumber& b)
{
    if (b.m_num == 0)
        throwDivisionByZero();
    return a * ExactNumber(b.m_den, b.m_num);
}

Currency ExactNumber::rounded(Rounding rule) const
{
    switch (rule) {
    case Rounding::R4:
        return R4(*this);
    case Rounding::R2T:
        return R2T(*this);
    case Rounding::R2E:
        return R2E(*this);
    case Rounding::T2:
        return T2(*this);
    }
    return R4(*this);
}

// ---- rules ----

Currency R4(const ExactNumber& value)
{
    const Expansion e = expand(absolute(value.numerator()), value.denominator(), Currency::Scale);
    Int128 units = e.digits;
    const auto half = e.restAgainstHalf();
    if (half == std::strong_ordering::greater || (half == std::strong_ordering::equal && e.rest != 0 && units % 2 != 0))
        ++units;
    return withSign(units, value.sign());
}

Currency R2T(const ExactNumber& value)
{
    // The value times 100 to nine decimals, half away from zero.
    const Expansion e = expand(absolute(value.numerator()), value.denominator(), 11);
    Int128 scaled = e.digits;
    if (e.restAgainstHalf() != std::strong_ordering::less && e.rest != 0)
        ++scaled;
    return withSign(checkedMul(tieOnTwoDigits(scaled), 100), value.sign());
}

Currency R2E(const ExactNumber& value)
{
    const ExactNumber x100 = value * 100;
    const auto hundredths = halfEvenHundredths(shortForm(absolute(x100.numerator()), x100.denominator()));
    if (!hundredths)
        return R4(value);
    return withSign(checkedMul(*hundredths, 100), value.sign());
}

Currency T2(const ExactNumber& value)
{
    const ShortForm form = shortForm(absolute(value.numerator()), value.denominator());
    return withSign(checkedMul(cutToHundredths(form), 100), value.sign());
}

double R2T(double value)
{
    const double a = std::fabs(value);
    const double tens = std::floor(a / 10);
    const double remainder = a - 10 * tens;
    // Nine decimals of the scaled remainder, as text so no binary noise is judged.
    const QString text = QString::number(remainder * 100, 'f', 9);
    const qsizetype point = text.indexOf(u'.');
    const Int128 scaled = Int128(text.left(point).toLongLong()) * 1000000000 + text.mid(point + 1).toLongLong();
    const double result = 10 * tens + double(tieOnTwoDigits(scaled)) / 100;
    return value < 0 ? -result : result;
}

double R2E(double value)
{
    const auto hundredths = halfEvenHundredths(shortForm(value * 100));
    if (!hundredths)
        return value;
    const double result = double(*hundredths) / 100;
    return value < 0 ? -result : result;
}

double T2(double value)
{
    const double result = double(cutToHundredths(shortForm(value))) / 100;
    return value < 0 ? -result : result;
}

// ---- Currency ----

Currency Currency::fromWhole(std::int64_t whole)
{
    std::int64_t units;
    if (__builtin_mul_overflow(whole, Unit, &units))
        throwOverflow();
    return Currency(units);
}

std::optional<Currency> Currency::tryParse(const QString& text)
{
    // A fifth decimal would be lost, so it is not a money value.
    const std::optional<Decimal> decimal = Decimal::parse(text);
    if (!decimal || decimal->scale > Scale)
        return std::nullopt;
    std::int64_t units;
    if (__builtin_mul_overflow(decimal->units, std::int64_t(pow10(Scale - decimal->scale)), &units))
        return std::nullopt;
    return Currency(units);
}

Currency Currency::parse(const QString& text)
{
    if (const auto value = tryParse(text))
        return *value;
    throw CurrencyError(QStringLiteral("'%1' não é um valor monetário válido").arg(text).toStdString());
}

Currency Currency::fromDecimal(const Decimal& value)
{
    if (value.scale <= Scale)
        return Currency(toUnits(checkedMul(value.units, pow10(Scale - value.scale))));
    return R4(ExactNumber(value.units, pow10(value.scale)));
}

Currency Currency::fromDbValue(const DbValue& value)
{
    switch (value.type()) {
    case DbType::Null:
        return Currency();
    case DbType::Integer:
        return fromWhole(value.toInt());
    case DbType::Decimal:
        return fromDecimal(value.toDecimal());
    case DbType::Double:
        return fromDouble(value.toDouble(), Rounding::R4);
    case DbType::Text:
        return parse(value.toText());
    default:
        throw CurrencyError(QStringLiteral("'%1' não é um valor monetário válido").arg(value.toText()).toStdString());
    }
}

Currency Currency::fromDouble(double value, Rounding rule)
{
    const ExactNumber exact = exactOf(shortForm(value));
    return (value < 0 ? -exact : exact).rounded(rule);
}

double Currency::toDouble() const
{
    return toString().toDouble();
}

QString Currency::toString() const
{
    const bool negative = m_units < 0;
    const std::uint64_t magnitude = negative ? 0 - std::uint64_t(m_units) : std::uint64_t(m_units);
    return QStringLiteral("%1%2.%3")
        .arg(negative ? QStringLiteral("-") : QString())
        .arg(magnitude / Unit)
        .arg(magnitude % Unit, Scale, 10, QChar(u'0'));
}

Currency operator+(Currency a, Currency b)
{
    std::int64_t units;
    if (__builtin_add_overflow(a.m_units, b.m_units, &units))
        throwOverflow();
    return Currency(units);
}

Currency operator-(Currency a, Currency b)
{
    std::int64_t units;
    if (__builtin_sub_overflow(a.m_units, b.m_units, &units))
        throwOverflow();
    return Currency(units);
}

Currency Currency::operator-() const
{
    if (m_units == std::numeric_limits<std::int64_t>::min())
        throwOverflow();
    return Currency(-m_units);
}

Currency Currency::multiply(Currency a, Currency b, Rounding rule)
{
    return (ExactNumber(a) * ExactNumber(b)).rounded(rule);
}

Currency Currency::divide(Currency a, Currency b, Rounding rule)
{
    return (ExactNumber(a) / ExactNumber(b)).rounded(rule);
}
