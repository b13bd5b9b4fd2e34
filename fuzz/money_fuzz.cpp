// The money parser on any text: a value it accepts formats and parses back to
// itself, goes through a double unchanged while it has at most 15 digits,
// and a formula on two parsed values either answers or says why in Portuguese.
#include "FuzzCheck.h"

#include "business/Currency.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes = fuzzBytes(data, size);
    const qsizetype split = bytes.indexOf('\n');
    const QString first = QString::fromUtf8(split < 0 ? bytes : bytes.left(split));
    const QString second = QString::fromUtf8(split < 0 ? QByteArray() : bytes.mid(split + 1));

    const std::optional<Currency> a = Currency::tryParse(first);
    const std::optional<Decimal> decimal = Decimal::parse(first);
    fuzzCheck(!a || decimal, "um valor monetário é um decimal", first);
    if (decimal)
        fuzzCheck(Decimal::parse(decimal->toString()) == decimal, "decimal -> texto -> decimal", first);
    if (!a)
        return 0;
    fuzzCheck(Currency::tryParse(a->toString()) == a, "valor -> texto -> valor", first);
    fuzzCheck(Currency::fromDecimal(*decimal) == *a, "o decimal lido dá o mesmo valor", first);
    constexpr std::int64_t fifteenDigits = 1'000'000'000'000'000;
    if (a->scaled() > -fifteenDigits && a->scaled() < fifteenDigits)
        fuzzCheck(Currency::fromDouble(a->toDouble(), Rounding::R4) == *a, "valor -> double -> valor", first);

    const std::optional<Currency> b = Currency::tryParse(second);
    if (!b)
        return 0;
    for (const Rounding rule : {Rounding::R4, Rounding::R2T, Rounding::R2E, Rounding::T2}) {
        try {
            const Currency product = Currency::multiply(*a, *b, rule);
            const Currency quotient = Currency::divide(*a, *b, rule);
            const Currency sum = *a + *b;
            fuzzCheck(sum - *b == *a, "(a + b) - b = a", first + QLatin1Char(' ') + second);
            static_cast<void>(product);
            static_cast<void>(quotient);
        } catch (const CurrencyError& error) {
            fuzzCheck(*error.what() != '\0', "o erro diz por quê");
        }
    }
    return 0;
}
