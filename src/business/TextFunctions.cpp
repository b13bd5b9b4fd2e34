/*
 * Writes numbers at a fixed width and reads integers and fields back from text. Both zeroPadded
 * overloads finish in padLeft, and toInteger trims through trimText before it converts.
 */
#include "business/TextFunctions.h"

#include "connection/BuscaTroca.h"

#include <QLocale>
#include <QStringList>

#include <array>
#include <stdexcept>

QChar workstationDecimalSeparator()
{
    const QString point = QLocale().decimalPoint();
    return point.isEmpty() ? QChar(u',') : point.front();
}

namespace {

QString padLeft(const QString& text, int width)
{
    return text.size() >= width ? text : QString(width - text.size(), u'0') + text;
}

}  // namespace

QString zeroPadded(std::int64_t number, int width)
{
    return padLeft(QString::number(number), width);
}

QString zeroPadded(double number, int width, int decimals, QChar decimalSeparator)
{
    // The C locale's shortest form, so that the digits never depend on the machine.
    const QString shortest = QString::number(number, 'f', QLocale::FloatingPointShortest);
    const qsizetype point = shortest.indexOf(u'.');
    QString text = point < 0 ? shortest : shortest.left(point);
    if (decimals > 0) {
        // With 2 decimals, 1.239 leaves the fraction 23 and 5 leaves 00; at width 8 with a comma
        // they end as 00001,23 and 00005,00.
        QString fraction = point < 0 ? QString() : shortest.mid(point + 1, decimals);
        fraction += QString(decimals - fraction.size(), u'0');
        text += decimalSeparator + fraction;
    }
    return padLeft(text, width);
}

int toInteger(const QString& text)
{
    bool ok = false;
    // toInt also refuses empty text and numbers outside the range of int, so those throw as well.
    const int value = trimText(text).toInt(&ok);
    if (!ok)
        throw std::runtime_error(QStringLiteral("'%1' não é um valor inteiro válido").arg(text).toStdString());
    return value;
}

QString trimText(const QString& text)
{
    return trimBlanks(text);
}

QString extractField(const QString& text, QChar separator, int index)
{
    const QStringList fields = text.split(separator);
    // For a;b;c, index 2 gives b, while 0 and 4 give an empty string instead of reaching at() out
    // of range.
    return index >= 1 && index <= fields.size() ? fields.at(index - 1) : QString();
}

QString longDayName(const QDate& date)
{
    static const std::array<QString, 7> names = {
        QStringLiteral("segunda-feira"), QStringLiteral("terça-feira"),
        QStringLiteral("quarta-feira"),  QStringLiteral("quinta-feira"),
        QStringLiteral("sexta-feira"),   QStringLiteral("sábado"),
        QStringLiteral("domingo"),
    };
    // dayOfWeek() counts from 1 for Monday to 7 for Sunday, hence the table's order and the
    // subtraction.
    return date.isValid() ? names.at(std::size_t(date.dayOfWeek() - 1)) : QString();
}
