/*
 * Shifts letters between the two ASCII cases on a copy of the text.
 */
#include "business/AsciiCase.h"

namespace {

QString shifted(const QString& text, char from, char to)
{
    QString out = text;
    for (QChar& ch : out) {
        // The range is 26 letters: 'b' (98) becomes 98 - 97 + 65 = 66, 'B'.
        if (ch >= QLatin1Char(from) && ch <= QLatin1Char(char(from + 25)))
            ch = QChar(ch.unicode() - from + to);
    }
    return out;
}

} // namespace

QString asciiUpper(const QString& text)
{
    return shifted(text, 'a', 'A');
}

QString asciiLower(const QString& text)
{
    return shifted(text, 'A', 'a');
}
