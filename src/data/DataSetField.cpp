/*
 * Stores a module's name and closes its datasets in registration order.
 */
#include "data/DataSetField.h"

#include "data/DbError.h"

namespace {

Decimal roundedToScale(Decimal d, int scale)
{
    if (d.scale <= scale)
        return d.rescaled(scale);
    std::int64_t factor = 1;
    for (int i = scale; i < d.scale; ++i)
        factor *= 10;
    std::int64_t units = d.units / factor;
    const std::int64_t rest = d.units % factor;
    if (2 * (rest < 0 ? -rest : rest) >= factor)
        units += d.units < 0 ? -1 : 1;
    return {units, scale};
}

QString trimmedRight(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.left(end);
}

} // namespace

DbValue coerceToField(const DataSetField& field, const DbValue& value)
{
    if (value.isNull())
        return value;
    if (field.type == DbType::Text && !field.textBlob && field.width > 0) {
        QString text = value.toText();
        if (text.size() > field.width) {
            // Blanks past the width carry nothing; anything else would be lost.
            if (!trimmedRight(text.mid(field.width)).isEmpty())
                throw DbError(QStringLiteral("O campo %1 recebeu um texto de %2 caracteres, e ele comporta %3.")
                                  .arg(field.name)
                                  .arg(text.size())
                                  .arg(field.width));
            text.truncate(field.width);
        }
        return text;
    }
    try {
        switch (field.type) {
        case DbType::Text:
            return value.toText();
        case DbType::Integer:
            if (value.type() == DbType::Double)
                return std::int64_t(value.toDouble() + (value.toDouble() < 0 ? -0.5 : 0.5));
            return value.toInt();
        case DbType::Decimal: {
            if (value.type() == DbType::Double) {
                const auto parsed = Decimal::parse(QString::number(value.toDouble(), 'f', field.scale));
                if (!parsed)
                    throw DbError(QStringLiteral("Valor inválido para o campo %1").arg(field.name));
                return *parsed;
            }
            return roundedToScale(value.toDecimal(), field.scale);
        }
        case DbType::Double: return value.toDouble();
        case DbType::Date: return value.toDate();
        case DbType::Time: return value.toTimeOfDay();
        case DbType::Timestamp: return value.toTimestamp();
        case DbType::Blob: return value.toBytes();
        case DbType::Null: return value;
        }
    } catch (const DbError&) {
        throw DbError(QStringLiteral("'%1' não é um valor válido para o campo %2").arg(value.toText(), field.name));
    }
    return value;
}

bool sameFieldValue(const DataSetField& field, const DbValue& a, const DbValue& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    if (field.type == DbType::Text && a.type() == DbType::Text && b.type() == DbType::Text && field.fixedLength)
        return trimmedRight(a.toText()) == trimmedRight(b.toText());
    if (a.type() != b.type()) {
        try {
            return coerceToField(field, a) == coerceToField(field, b);
        } catch (const DbError&) {
            return false;
        }
    }
    return a == b;
}
