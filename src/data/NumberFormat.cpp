/*
 * Formats a plain decimal number with a pattern of up to three sections, separated by semicolons,
 * for positive, negative and zero values. The section is parsed into counts, the number is rounded
 * as a string of digits, and render() joins the two. Working on text keeps every digit exact, with
 * no binary floating point in between.
 */
#include "data/NumberFormat.h"

#include <QStringList>

namespace {

struct Section
{
    QString prefix;
    QString suffix;
    int minInteger = 0;
    int minFraction = 0;
    int maxFraction = 0;
    bool thousands = false;
};

bool isPatternChar(QChar c)
{
    return c == u'0' || c == u'#' || c == u'.' || c == u',';
}

// Text before the first pattern character and after the last becomes prefix and suffix; other
// characters in between are ignored. "#,##0.0# kg" gives the suffix " kg", grouping, at least 1
// integer digit and 1 to 2 decimals.
Section parseSection(const QString& text)
{
    Section s;
    qsizetype first = 0;
    while (first < text.size() && !isPatternChar(text.at(first)))
        ++first;
    qsizetype last = text.size();
    while (last > first && !isPatternChar(text.at(last - 1)))
        --last;
    s.prefix = text.left(first);
    s.suffix = text.mid(last);
    bool fraction = false;
    for (qsizetype i = first; i < last; ++i) {
        const QChar c = text.at(i);
        if (c == u'.' && !fraction) {
            fraction = true;
        } else if (c == u',' && !fraction) {
            s.thousands = true;
        } else if (c == u'0' || c == u'#') {
            if (!fraction) {
                s.minInteger += c == u'0';
            } else {
                s.maxFraction += 1;
                // '#' after '0' still lets trailing zeros go; a '0' after '#' forces them.
                if (c == u'0')
                    s.minFraction = s.maxFraction;
            }
        }
    }
    return s;
}

// Increments a string of decimal digits by one in its last place.
QString incremented(QString digits)
{
    // Nines turn to zero until a digit can take the carry; if none can, the string grows, as from
    // "999" to "1000".
    qsizetype i = digits.size() - 1;
    while (i >= 0 && digits.at(i) == u'9')
        digits[i--] = u'0';
    if (i < 0)
        digits.prepend(u'1');
    else
        digits[i] = QChar(digits.at(i).unicode() + 1);
    return digits;
}

struct Rounded
{
    QString integer;   // without leading zeros, empty for zero
    QString fraction;  // exactly the digits asked for
    bool zero() const
    {
        return integer.isEmpty() && fraction.count(u'0') == fraction.size();
    }
};

// Rounds halves away from zero, since only the magnitude arrives. With 2 decimals, "9" and "995"
// join as "999", the dropped 5 makes it "1000", and the split from the right gives "10" and "00".
Rounded roundTo(const QString& integer, const QString& fraction, int decimals)
{
    QString digits = integer + fraction.left(decimals) + QString(qMax(0, decimals - int(fraction.size())), u'0');
    if (fraction.size() > decimals && fraction.at(decimals) >= u'5')
        digits = incremented(digits);
    Rounded r;
    r.fraction = digits.right(decimals);
    r.integer = digits.left(digits.size() - decimals);
    qsizetype lead = 0;
    while (lead < r.integer.size() && r.integer.at(lead) == u'0')
        ++lead;
    r.integer = r.integer.mid(lead);
    return r;
}

QString render(const Section& s, const Rounded& r, QChar decimalPoint, QChar groupSeparator)
{
    QString integer = r.integer;
    if (integer.size() < s.minInteger)
        integer.prepend(QString(s.minInteger - integer.size(), u'0'));
    // Runs after the zero padding, so padded digits are grouped too; i > 0 prevents a separator
    // before the first digit.
    if (s.thousands)
        for (qsizetype i = integer.size() - 3; i > 0; i -= 3)
            integer.insert(i, groupSeparator);
    QString fraction = r.fraction;
    // Drops optional zeros only; when none are left, the decimal point goes as well.
    while (fraction.size() > s.minFraction && fraction.endsWith(u'0'))
        fraction.chop(1);
    return s.prefix + integer + (fraction.isEmpty() ? QString() : decimalPoint + fraction) + s.suffix;
}

bool allDigits(const QString& text)
{
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

}  // namespace

QString formatNumber(const QString& format, const QString& plainNumber, QChar decimalPoint, QChar groupSeparator)
{
    const bool negative = plainNumber.startsWith(u'-');
    const QString magnitude = negative ? plainNumber.mid(1) : plainNumber;
    const qsizetype point = magnitude.indexOf(u'.');
    const QString integer = point < 0 ? magnitude : magnitude.left(point);
    const QString fraction = point < 0 ? QString() : magnitude.mid(point + 1);
    // An empty fraction passes, so "12" and "12." are accepted, while ".5" and "1e5" give a null
    // string.
    if (integer.isEmpty() || !allDigits(integer) || !allDigits(fraction))
        return {};

    const QStringList sections = format.split(u';');
    // A missing or empty second section falls back to the first, with a minus sign put in front at
    // the end.
    const bool ownNegative = negative && sections.size() > 1 && !sections.at(1).isEmpty();
    Section section = parseSection(sections.at(ownNegative ? 1 : 0));
    Rounded rounded = roundTo(integer, fraction, section.maxFraction);
    // Tested after rounding: -0.004 under "0.00" counts as zero and prints "0.00" without a sign.
    if (rounded.zero()) {
        const bool ownZero = sections.size() > 2 && !sections.at(2).isEmpty();
        section = parseSection(sections.at(ownZero ? 2 : 0));
        return render(section, roundTo(QString(), QString(), section.maxFraction), decimalPoint, groupSeparator);
    }
    const QString text = render(section, rounded, decimalPoint, groupSeparator);
    return negative && !ownNegative ? QStringLiteral("-") + text : text;
}
