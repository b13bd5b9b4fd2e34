/*
 * Converts database values between their stored form and the type a caller asks for. Exact numbers
 * are an integer count of units with a scale, 12.34 being 1234 at scale 2, and they are refused
 * rather than rounded when rescaling would lose digits. Each DbValue reader tries the variant
 * alternatives it accepts and otherwise ends in conversionError, which is also where a null ends
 * up. toText is the exception: it takes every type and gives an empty text for null.
 */
#include "data/DbValue.h"

#include "data/DbError.h"

#include <limits>

namespace {

constexpr std::int64_t kPowers[] = {1LL, 10LL, 100LL, 1000LL, 10000LL, 100000LL, 1000000LL,
                                    10000000LL, 100000000LL, 1000000000LL, 10000000000LL,
                                    100000000000LL, 1000000000000LL, 10000000000000LL,
                                    100000000000000LL, 1000000000000000LL,
                                    10000000000000000LL, 100000000000000000LL,
                                    1000000000000000000LL};

// 10^18 is the largest power of ten a signed 64-bit integer holds. rescaled passes the difference
// between two scales, so the limit applies to that difference.
std::int64_t pow10(int n)
{
    if (n < 0 || n > 18)
        throw DbError(QStringLiteral("Escala decimal fora do limite: %1").arg(n));
    return kPowers[n];
}

const char* typeName(DbType type)
{
    switch (type) {
    case DbType::Null: return "nulo";
    case DbType::Integer: return "inteiro";
    case DbType::Decimal: return "decimal";
    case DbType::Double: return "real";
    case DbType::Text: return "texto";
    case DbType::Date: return "data";
    case DbType::Time: return "hora";
    case DbType::Timestamp: return "data e hora";
    case DbType::Blob: return "blob";
    }
    return "?";
}

// Marked noreturn so that the readers below can end in this call without returning a value.
[[noreturn]] void conversionError(DbType from, const char* to)
{
    throw DbError(QStringLiteral("Valor do tipo %1 não pode ser lido como %2")
                      .arg(QString::fromLatin1(typeName(from)), QString::fromLatin1(to)));
}

} // namespace

QString TimeOfDay::toString() const
{
    QString text = toQTime().toString(Qt::ISODateWithMs);
    // The ISO text stops at milliseconds; the last digit of ticks is a tenth of one and follows as
    // a fourth decimal, 12:30:15.123 becoming 12:30:15.1235 for a 5. A zero is left off.
    if (const std::uint32_t finer = ticks % 10)
        text += QChar(u'0' + char16_t(finer));
    return text;
}

QString Decimal::toString() const
{
    const bool negative = units < 0;
    // Through unsigned so that the most negative value prints correctly.
    const std::uint64_t magnitude = negative ? std::uint64_t(0) - std::uint64_t(units) : std::uint64_t(units);
    QString digits = QString::number(magnitude);
    if (scale > 0) {
        // Pads so that a digit stands before the point: 5 units at scale 2 become 005, then 0.05.
        if (digits.size() <= scale)
            digits = QString(scale - digits.size() + 1, QLatin1Char('0')) + digits;
        digits.insert(digits.size() - scale, QLatin1Char('.'));
    }
    return negative ? QLatin1Char('-') + digits : digits;
}

// Takes a point or a comma as the decimal sign, once, and no grouping: 1,234 gives 1234 units at
// scale 3. Trailing zeros count towards the scale, so 1.50 is 150 at scale 2. Both .5 and 5. are
// accepted; a sign or separator without digits is not.
std::optional<Decimal> Decimal::parse(const QString& input)
{
    const QString text = input.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    qsizetype i = 0;
    bool negative = false;
    if (text[0] == QLatin1Char('-') || text[0] == QLatin1Char('+')) {
        negative = text[0] == QLatin1Char('-');
        ++i;
    }
    // Every 64-bit count is accepted, the most negative one included.
    const std::uint64_t limit = std::uint64_t(std::numeric_limits<std::int64_t>::max()) + (negative ? 1 : 0);
    std::uint64_t magnitude = 0;
    int scale = 0;
    bool point = false;
    bool anyDigit = false;
    for (; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (ch == QLatin1Char('.') || ch == QLatin1Char(',')) {
            if (point)
                return std::nullopt;
            point = true;
            continue;
        }
        // isDigit also accepts digits of other scripts, for which subtracting '0' would give a
        // wrong number.
        if (!ch.isDigit() || ch.unicode() > '9')
            return std::nullopt;
        anyDigit = true;
        const auto digit = std::uint64_t(ch.unicode() - '0');
        // Tested before multiplying, so the magnitude cannot wrap. After 922337203685477580 a
        // positive number may still take a 7 but not an 8; a negative one may take the 8.
        if (magnitude > (limit - digit) / 10)
            return std::nullopt;
        magnitude = magnitude * 10 + digit;
        if (point && ++scale > 18)
            return std::nullopt;
    }
    if (!anyDigit)
        return std::nullopt;
    // Two's complement: negating the magnitude as unsigned gives the count.
    return Decimal{std::int64_t(negative ? 0 - magnitude : magnitude), scale};
}

// Changes the scale without changing the value, or throws. 150 units at scale 2 become 15 at scale
// 1, while 155 are refused because a decimal would be lost.
Decimal Decimal::rescaled(int newScale) const
{
    if (newScale == scale)
        return *this;
    if (newScale > scale) {
        const std::int64_t factor = pow10(newScale - scale);
        std::int64_t result = 0;
        // Signed overflow is undefined in C++, so the builtin detects it instead of a check on the
        // result.
        if (__builtin_mul_overflow(units, factor, &result))
            throw DbError(QStringLiteral("Valor %1 não cabe em %2 casas decimais").arg(toString()).arg(newScale));
        return {result, newScale};
    }
    const std::int64_t factor = pow10(scale - newScale);
    if (units % factor != 0)
        throw DbError(QStringLiteral("Valor %1 perderia casas decimais").arg(toString()));
    return {units / factor, newScale};
}

bool operator==(const Decimal& a, const Decimal& b)
{
    if (a.scale == b.scale)
        return a.units == b.units;
    try {
        // Compares at the larger scale: 1.5 is widened from 15 to 150 units and equals 1.50.
        const int common = std::max(a.scale, b.scale);
        return a.rescaled(common).units == b.rescaled(common).units;
    } catch (const DbError&) {
        // A value that overflows when widened is beyond 64 bits at the common scale, where the
        // other one fits, so they cannot be equal.
        return false;
    }
}

// Ties these DbType values to their positions in the variant; a reordering that moves one of them
// stops the build.
static_assert(std::is_same_v<std::variant_alternative_t<size_t(DbType::Text), DbValue::Storage>, QString> &&
              std::is_same_v<std::variant_alternative_t<size_t(DbType::Time), DbValue::Storage>, TimeOfDay> &&
              std::is_same_v<std::variant_alternative_t<size_t(DbType::Blob), DbValue::Storage>, QByteArray>);

std::int64_t DbValue::toInt() const
{
    if (const auto* v = std::get_if<std::int64_t>(&m_value))
        return *v;
    if (const auto* d = std::get_if<Decimal>(&m_value)) {
        try {
            // Only a whole decimal passes: 1200 at scale 2 gives 12, while 1250 throws. The
            // rescaling error is replaced by the conversion error.
            return d->rescaled(0).units;
        } catch (const DbError&) {
            conversionError(type(), "inteiro");
        }
    }
    if (const auto* s = std::get_if<QString>(&m_value)) {
        bool ok = false;
        const qlonglong v = s->trimmed().toLongLong(&ok);
        if (ok)
            return v;
    }
    conversionError(type(), "inteiro");
}

// A double is refused, not rounded to some scale. An integer becomes a decimal of scale 0.
Decimal DbValue::toDecimal() const
{
    if (const auto* d = std::get_if<Decimal>(&m_value))
        return *d;
    if (const auto* v = std::get_if<std::int64_t>(&m_value))
        return {*v, 0};
    if (const auto* s = std::get_if<QString>(&m_value)) {
        if (auto d = Decimal::parse(*s))
            return *d;
    }
    conversionError(type(), "decimal");
}

double DbValue::toDouble() const
{
    if (const auto* v = std::get_if<double>(&m_value))
        return *v;
    if (const auto* v = std::get_if<std::int64_t>(&m_value))
        return double(*v);
    if (const auto* d = std::get_if<Decimal>(&m_value))
        return double(d->units) / double(pow10(d->scale));
    if (const auto* s = std::get_if<QString>(&m_value)) {
        bool ok = false;
        // QString reads numbers in the C locale, so a text needs a decimal point here, whereas
        // toDecimal also takes a comma.
        const double v = s->trimmed().toDouble(&ok);
        if (ok)
            return v;
    }
    conversionError(type(), "real");
}

QDate DbValue::toDate() const
{
    if (const auto* v = std::get_if<QDate>(&m_value))
        return *v;
    // The time of day is dropped without an error.
    if (const auto* v = std::get_if<Timestamp>(&m_value))
        return v->date;
    conversionError(type(), "data");
}

TimeOfDay DbValue::toTimeOfDay() const
{
    if (const auto* v = std::get_if<TimeOfDay>(&m_value))
        return *v;
    if (const auto* v = std::get_if<Timestamp>(&m_value))
        return v->time;
    conversionError(type(), "hora");
}

Timestamp DbValue::toTimestamp() const
{
    if (const auto* v = std::get_if<Timestamp>(&m_value))
        return *v;
    if (const auto* v = std::get_if<QDate>(&m_value))
        return {*v, TimeOfDay{}};
    conversionError(type(), "data e hora");
}

// QTime counts whole milliseconds, so the finer digit that TimeOfDay::toString writes is not kept.
QTime DbValue::toTime() const
{
    return toTimeOfDay().toQTime();
}

QDateTime DbValue::toDateTime() const
{
    return toTimestamp().toQDateTime();
}

QByteArray DbValue::toBytes() const
{
    if (const auto* v = std::get_if<QByteArray>(&m_value))
        return *v;
    if (const auto* s = std::get_if<QString>(&m_value))
        return s->toUtf8();
    conversionError(type(), "blob");
}

// Independent of the locale: decimals have a point and dates are ISO. Null and an empty text give
// equal results, so a caller who must tell them apart has to look at type().
QString DbValue::toText() const
{
    switch (type()) {
    case DbType::Null: return {};
    case DbType::Integer: return QString::number(std::get<std::int64_t>(m_value));
    case DbType::Decimal: return std::get<Decimal>(m_value).toString();
    case DbType::Double: return QString::number(std::get<double>(m_value), 'g', 15);
    case DbType::Text: return std::get<QString>(m_value);
    case DbType::Date: return std::get<QDate>(m_value).toString(Qt::ISODate);
    case DbType::Time: return std::get<TimeOfDay>(m_value).toString();
    case DbType::Timestamp: {
        const Timestamp& v = std::get<Timestamp>(m_value);
        return v.date.toString(Qt::ISODate) + QLatin1Char('T') + v.time.toString();
    }
    // Bytes that are not valid UTF-8 turn into replacement characters, so such a blob cannot be
    // rebuilt from this text; toBytes returns it unchanged.
    case DbType::Blob: return QString::fromUtf8(std::get<QByteArray>(m_value));
    }
    return {};
}

// With repeated labels the first column wins; the later ones can be reached only by position.
int DbResult::columnIndex(const QString& name) const
{
    for (size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

const DbValue& DbResult::value(size_t row, const QString& column) const
{
    const int index = columnIndex(column);
    if (index < 0)
        throw DbError(QStringLiteral("Coluna %1 não encontrada").arg(column));
    // An unknown column throws DbError, but a row out of range throws std::out_of_range from at().
    // The reference points into rows and lasts only as long as they are left alone.
    return rows.at(row).at(size_t(index));
}
