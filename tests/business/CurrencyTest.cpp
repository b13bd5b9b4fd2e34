/*
 * Checks four-decimal money kept as a 64-bit count of ten-thousandths, from parsing and sums to
 * rounded products, quotients and conversions. The larger tests walk a table of inputs and compare
 * results with literals; money builds values from text, and errorOf turns a thrown CurrencyError
 * into text that can be compared. Products and quotients stay exact until one named rule rounds
 * them, so a value may pass the 64-bit limit before rounding and still be accepted after it.
 */
#include "business/Currency.h"
#include "support/QStringPrinter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// Both count ten-thousandths: Max stands for 922337203685477.5807 and Min for
// -922337203685477.5808. The negative side reaches one step further, so negating Min overflows.
constexpr std::int64_t Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t Min = std::numeric_limits<std::int64_t>::min();

Currency money(const char* text)
{
    return Currency::parse(QString::fromLatin1(text));
}

// Catches CurrencyError alone; another exception type escapes and fails the test. If nothing is
// thrown, the placeholder comes back, which equals none of the expected messages.
QString errorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const CurrencyError& error) {
        // The messages carry accented letters, so the bytes must be decoded as UTF-8 to match the
        // literals.
        return QString::fromUtf8(error.what());
    }
    return QStringLiteral("(nenhum erro)");
}

const QString Overflow = QStringLiteral("Valor fora do limite do tipo monetário");
const QString DivisionByZero = QStringLiteral("Divisão por zero");

TEST(CurrencyTest, ParsesPlainNumbersWithEitherSeparatorUpToFourDecimals)
{
    struct Case
    {
        const char* text;
        const char* expected;  // nullptr: not a money value
    };
    // Each limit is paired with its nearest neighbour outside the range. A separator may end the
    // number, as in "10,", but a sign or separator without digits is refused.
    const Case cases[] = {
        {"12", "12.0000"},
        {" 12 ", "12.0000"},
        {"1,5", "1.5000"},
        {"-0.0001", "-0.0001"},
        {"+3.25", "3.2500"},
        {"10,", "10.0000"},
        {"922337203685477.5807", "922337203685477.5807"},
        {"-922337203685477.5808", "-922337203685477.5808"},
        {"922337203685477.5808", nullptr},  // one ten-thousandth beyond the top
        {"-922337203685477.5809", nullptr},
        {"99999999999999999999999", nullptr},
        {"1.23456", nullptr},  // a fifth decimal would be lost
        {"", nullptr},
        {"-", nullptr},
        {".", nullptr},
        {"1.2.3", nullptr},
        {"1,2,3", nullptr},
        {"--1", nullptr},
        {"1e5", nullptr},
        {"10%", nullptr},
    };
    for (const Case& c : cases) {
        const auto value = Currency::tryParse(QString::fromLatin1(c.text));
        if (c.expected == nullptr) {
            EXPECT_FALSE(value.has_value()) << c.text;
            EXPECT_EQ(errorOf([&] { Currency::parse(QString::fromLatin1(c.text)); }),
                      QStringLiteral("'%1' não é um valor monetário válido").arg(QString::fromLatin1(c.text)));
        } else {
            // The fatal form ends the test here, because the next line would dereference an empty
            // optional.
            ASSERT_TRUE(value.has_value()) << c.text;
            EXPECT_EQ(value->toString(), QString::fromLatin1(c.expected)) << c.text;
        }
    }
}

TEST(CurrencyTest, SumsAreExactAndOverflowIsReportedInsteadOfWrapping)
{
    const Currency top = Currency::fromScaled(Max);
    const Currency bottom = Currency::fromScaled(Min);
    const Currency tick = Currency::fromScaled(1);
    // Evaluation runs left to right, so the value steps off the limit and back; adding the tick
    // first would overflow.
    EXPECT_EQ((top - tick + tick).scaled(), Max);
    EXPECT_EQ((bottom + tick - tick).scaled(), Min);
    // The limits differ in size by one: 9223372036854775807 - 9223372036854775808 leaves -1,
    // printed as -0.0001.
    EXPECT_EQ((top + bottom).toString(), QStringLiteral("-0.0001"));
    EXPECT_EQ((money("0.1") + money("0.2")).toString(), QStringLiteral("0.3000"));
    EXPECT_EQ(errorOf([&] { (void)(top + tick); }), Overflow);
    EXPECT_EQ(errorOf([&] { (void)(bottom - tick); }), Overflow);
    EXPECT_EQ(errorOf([&] { (void)-bottom; }), Overflow);
    // Max / 10000 is 922337203685477 in integer division. One more scales to 9223372036854780000,
    // past Max, while 922337203685477 itself, negated on the next line, fits.
    EXPECT_EQ(errorOf([&] { Currency::fromWhole(Max / 10000 + 1); }), Overflow);
    EXPECT_EQ(Currency::fromWhole(-922337203685477).toString(), QStringLiteral("-922337203685477.0000"));
}

TEST(CurrencyTest, ComparesByValue)
{
    // In ten-thousandths this is -10000 < -9999.
    EXPECT_LT(money("-1"), money("-0.9999"));
    EXPECT_LT(money("-0.0001"), Currency());
    EXPECT_GT(money("10.01"), money("10"));
    EXPECT_EQ(money("10,5"), money("10.5000"));
    EXPECT_NE(money("10.5"), money("-10.5"));
}

// Each product or quotient is computed exactly and rounded once by the rule.
TEST(CurrencyTest, ProductsAndQuotientsRoundOnceByTheNamedRule)
{
    enum Op { Mul, Div };
    struct Case
    {
        Op op;
        const char* a;
        const char* b;
        Rounding rule;
        const char* expected;
    };
    // Many rows sit on a tie or just past it. 0.0003 × 0.5 is 0.00015, halfway between 0.0001 and
    // 0.0002, and goes to the even 2; -0.0001 × 0.5 goes to zero, which prints without a sign. For
    // 10 / 80, R2E sees 12.5 and picks 12, giving 0.1200. Products near the limit keep all their
    // digits, so 922337203685477.5750 still counts as a tie and goes to .58.
    const Case cases[] = {
        // R4: ties to the even fourth decimal, signs kept.
        {Mul, "0.0001", "0.5", Rounding::R4, "0.0000"},
        {Mul, "0.0003", "0.5", Rounding::R4, "0.0002"},
        {Mul, "-0.0003", "0.5", Rounding::R4, "-0.0002"},
        {Mul, "-0.0001", "0.5", Rounding::R4, "0.0000"},
        {Mul, "0.0001", "0.5001", Rounding::R4, "0.0001"},
        {Div, "1", "3", Rounding::R4, "0.3333"},
        {Div, "2", "3", Rounding::R4, "0.6667"},
        {Div, "-2", "3", Rounding::R4, "-0.6667"},
        {Div, "2", "-3", Rounding::R4, "-0.6667"},
        // R2T: the third and fourth decimals judge the tie, later ones do not count.
        {Mul, "1.235", "1", Rounding::R2T, "1.2400"},
        {Mul, "1.225", "1", Rounding::R2T, "1.2200"},
        {Mul, "0.0245", "50.002", Rounding::R2T, "1.2200"},  // 1.225049: the 49 is ignored
        {Mul, "1.2251", "1", Rounding::R2T, "1.2300"},
        {Mul, "3", "0.3333", Rounding::R2T, "1.0000"},
        {Mul, "2", "0.6125", Rounding::R2T, "1.2200"},
        {Mul, "-1.235", "1", Rounding::R2T, "-1.2400"},
        {Mul, "-1.225", "1", Rounding::R2T, "-1.2200"},
        {Mul, "-1.2251", "1", Rounding::R2T, "-1.2300"},
        {Div, "1", "3", Rounding::R2T, "0.3300"},
        // R2E: half to even on the shortest form of the value times 100.
        {Mul, "0.125", "1", Rounding::R2E, "0.1200"},
        {Mul, "0.135", "1", Rounding::R2E, "0.1400"},
        {Mul, "0.1251", "1", Rounding::R2E, "0.1300"},
        {Mul, "-0.125", "1", Rounding::R2E, "-0.1200"},
        {Mul, "-0.135", "1", Rounding::R2E, "-0.1400"},
        {Mul, "-0.1251", "1", Rounding::R2E, "-0.1300"},
        {Div, "1000", "300", Rounding::R2E, "3.3300"},
        {Div, "10", "80", Rounding::R2E, "0.1200"},
        {Div, "1000", "150", Rounding::R2E, "6.6700"},
        // 1/7 × 100 has more than 15 significant digits: the form is rounded first.
        {Div, "1", "7", Rounding::R2E, "0.1400"},
        // T2: cut after the second decimal, toward zero.
        {Mul, "3.3333", "0.1", Rounding::T2, "0.3300"},
        {Mul, "1.9999", "1", Rounding::T2, "1.9900"},
        {Mul, "-1.9999", "1", Rounding::T2, "-1.9900"},
        {Div, "2", "3", Rounding::T2, "0.6600"},
        {Div, "-2", "3", Rounding::T2, "-0.6600"},
        // The 64-bit boundary.
        {Mul, "922337203685477.5807", "1", Rounding::R4, "922337203685477.5807"},
        {Mul, "-922337203685477.5808", "1", Rounding::R4, "-922337203685477.5808"},
        {Mul, "922337203685477.5807", "1", Rounding::R2T, "922337203685477.5800"},
        {Mul, "922337203685477.5807", "1", Rounding::T2, "922337203685477.5800"},
        {Mul, "-922337203685477.5808", "1", Rounding::R2T, "-922337203685477.5800"},
        {Mul, "922337203685477.5807", "1", Rounding::R2E, "922337203685477.5800"},
        {Mul, "922337203685477.5750", "1", Rounding::R2E, "922337203685477.5800"},
        {Mul, "-922337203685477.5650", "1", Rounding::R2E, "-922337203685477.5600"},
        // One beyond the top, brought back inside by the two-decimal rules.
        {Div, "-922337203685477.5808", "-1", Rounding::R2T, "922337203685477.5800"},
        {Div, "-922337203685477.5808", "-1", Rounding::T2, "922337203685477.5800"},
        // A quotient is written with 15 significant digits: 1/3 × 10^16 has no
        // decimals left (R2E then keeps the value, rounded R4), 1/3 × 10^14 one.
        {Div, "100000000000000", "3", Rounding::R2E, "33333333333333.3333"},
        {Div, "100000000000000", "3", Rounding::T2, "33333333333333.3000"},
        {Div, "922337203685477.5807", "922337203685477.5807", Rounding::R4, "1.0000"},
    };
    for (const Case& c : cases) {
        const Currency a = money(c.a);
        const Currency b = money(c.b);
        // The rule goes in with the operands because rounding to four decimals first would round
        // twice: 1.99996 would become 2.0000, and T2 could no longer cut it to 1.99.
        const Currency result = c.op == Mul ? Currency::multiply(a, b, c.rule) : Currency::divide(a, b, c.rule);
        EXPECT_EQ(result.toString(), QString::fromLatin1(c.expected))
            << (c.op == Mul ? "multiply " : "divide ") << c.a << ", " << c.b << " rule " << int(c.rule);
    }
}

TEST(CurrencyTest, ResultsBeyondSixtyFourBitsAndZeroDivisorsThrow)
{
    const Currency top = Currency::fromScaled(Max);
    const Currency bottom = Currency::fromScaled(Min);
    const Rounding rules[] = {Rounding::R4, Rounding::R2T, Rounding::R2E, Rounding::T2};
    // These results lie too far out for a rule to bring them back: top × 1.0001 is over by about
    // 92 billion, and dividing by 0.5 doubles top.
    for (Rounding rule : rules) {
        EXPECT_EQ(errorOf([&] { Currency::multiply(top, money("1.0001"), rule); }), Overflow) << int(rule);
        EXPECT_EQ(errorOf([&] { Currency::multiply(top, top, rule); }), Overflow) << int(rule);
        EXPECT_EQ(errorOf([&] { Currency::divide(top, money("0.5"), rule); }), Overflow) << int(rule);
        EXPECT_EQ(errorOf([&] { Currency::divide(money("1"), Currency(), rule); }), DivisionByZero) << int(rule);
        // Zero over zero gets the same message as 1 / 0, not a zero result.
        EXPECT_EQ(errorOf([&] { Currency::divide(Currency(), Currency(), rule); }), DivisionByZero) << int(rule);
    }
    // The quotient is 922337203685477.5808, one ten-thousandth too large. R4 keeps all four
    // decimals and overflows, whereas R2T and T2 shorten it to .5800, which fits.
    EXPECT_EQ(errorOf([&] { Currency::divide(bottom, money("-1"), Rounding::R4); }), Overflow);
    // Rounding up across the top is an overflow too.
    EXPECT_EQ(errorOf([&] { R4(ExactNumber(top) + ExactNumber(1, 15000)); }), Overflow);
    // The division itself throws, before a rounding function is applied.
    EXPECT_EQ(errorOf([&] { (void)(ExactNumber(1) / ExactNumber(Currency())); }), DivisionByZero);
}

TEST(CurrencyTest, ExactExpressionsRoundOnlyAtTheEnd)
{
    // 1/3 + 1/3 + 1/3 is 1 exactly; rounding each third first would give 0.9999.
    const ExactNumber third = ExactNumber(1) / 3;
    EXPECT_EQ(R4(third + third + third).toString(), QStringLiteral("1.0000"));
    // (1000 × 61.11) / 100 keeps every digit until the end.
    EXPECT_EQ(R4(ExactNumber(money("1000")) * money("61.11") / 100).toString(), QStringLiteral("611.1000"));
    EXPECT_EQ(R4(ExactNumber(money("1050")) * money("61.11") / 100).toString(), QStringLiteral("641.6550"));
    EXPECT_EQ(R4(ExactNumber(money("0.0001")) - money("0.0002")).toString(), QStringLiteral("-0.0001"));
}

TEST(CurrencyTest, TwoDecimalRulesOnDoublesFollowTheirDecimalForm)
{
    struct Case
    {
        // A plain function pointer, so each row calls the free function on a double, not the
        // Rounding value of the same name.
        double (*rule)(double);
        const char* name;
        double value;
        double expected;
    };
    // Most of these decimals have no exact binary form, so the rules go by the decimal digits. R2T
    // reads 1.22501 as 1.2250, a tie that goes to 1.22, but 1.2251 is past the tie and gives 1.23.
    // R2E turns 1.015 into 101.5 and picks the even 102. T2 cuts 0.1 + 0.2, slightly above 0.3 in
    // binary, to 0.30.
    const Case cases[] = {
        {R2T, "R2T", 1.235, 1.24},
        {R2T, "R2T", 1.225, 1.22},
        {R2T, "R2T", 1.22501, 1.22},
        {R2T, "R2T", 1.2251, 1.23},
        {R2T, "R2T", -1.235, -1.24},
        {R2T, "R2T", -1.22501, -1.22},
        {R2T, "R2T", -1.2251, -1.23},
        {R2T, "R2T", 3 * 0.3333, 1.00},
        {R2T, "R2T", 12345.675, 12345.68},
        {R2T, "R2T", 9.99999, 10.0},
        {R2E, "R2E", 0.125, 0.12},
        {R2E, "R2E", 0.135, 0.14},
        {R2E, "R2E", 0.1251, 0.13},
        {R2E, "R2E", -0.125, -0.12},
        {R2E, "R2E", -0.135, -0.14},
        {R2E, "R2E", -0.1251, -0.13},
        {R2E, "R2E", 1.005, 1.00},  // 100.49999999999999 is 100.5 in 15 digits
        {R2E, "R2E", 1.015, 1.02},
        {R2E, "R2E", 2.5, 2.5},
        {R2E, "R2E", 0.0, 0.0},
        {T2, "T2", 0.1 + 0.2, 0.30},
        {T2, "T2", 2.675, 2.67},
        {T2, "T2", -1.999, -1.99},
        {T2, "T2", 1e-5, 0.0},
        {T2, "T2", 123456789.129, 123456789.12},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(c.rule(c.value), c.expected) << c.name << "(" << c.value << ")";
}

TEST(CurrencyTest, ConvertsFromDatabaseValuesWithoutPassingThroughDouble)
{
    struct Case
    {
        DbValue value;
        const char* expected;
    };
    // Null counts as zero. The rows at Max and Min with scale 4 have 19 digits, more than a double
    // can hold, so they show that the integer is carried over directly. Among the longer scales,
    // 123450 / 10^6 is 0.12345, a tie that goes to the even 0.1234, while 1234565 / 10^7 is just
    // past it and gives 0.1235.
    const Case cases[] = {
        {DbValue::null(), "0.0000"},
        {DbValue(std::int64_t(42)), "42.0000"},
        {DbValue(Decimal{12345, 2}), "123.4500"},
        {DbValue(Decimal{Max, 4}), "922337203685477.5807"},
        {DbValue(Decimal{Min, 4}), "-922337203685477.5808"},
        // More than four decimals: rounded R4.
        {DbValue(Decimal{123456, 6}), "0.1235"},
        {DbValue(Decimal{1234565, 7}), "0.1235"},
        {DbValue(Decimal{123450, 6}), "0.1234"},
        {DbValue(Decimal{-12355, 5}), "-0.1236"},
        {DbValue(Decimal{Max, 18}), "9.2234"},
        {DbValue(QStringLiteral("1,5")), "1.5000"},
        {DbValue(0.1 + 0.2), "0.3000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Currency::fromDbValue(c.value).toString(), QString::fromLatin1(c.expected)) << c.expected;

    // Scale 0 must be raised to four decimals, and Max has no room for a factor of 10000. The next
    // line needs a factor of 1000 on Max / 100, about ten times the limit.
    EXPECT_EQ(errorOf([] { Currency::fromDecimal(Decimal{Max, 0}); }), Overflow);
    EXPECT_EQ(errorOf([] { Currency::fromDecimal(Decimal{Max / 100, 1}); }), Overflow);
    // Matching the ending alone leaves open how the date is written in the message.
    EXPECT_TRUE(errorOf([] { Currency::fromDbValue(DbValue(QDate(2019, 1, 2))); })
                    .endsWith(QStringLiteral("não é um valor monetário válido")));

    const Currency value = money("-1234.5678");
    // The scaled integer leaves unchanged with scale 4, which is why the trip out and back gives
    // an equal value.
    EXPECT_EQ(value.toDecimal(), (Decimal{-12345678, 4}));
    EXPECT_EQ(value.toDbValue(), DbValue(Decimal{-12345678, 4}));
    EXPECT_EQ(Currency::fromDecimal(value.toDecimal()), value);
}

TEST(CurrencyTest, DoublesEnterOnlyThroughANamedRule)
{
    // The rule decides the cent: T2 cuts 2.675 to 2.67, where R2T would see a tie and go to the
    // even 2.68.
    EXPECT_EQ(Currency::fromDouble(2.675, Rounding::T2).toString(), QStringLiteral("2.6700"));
    EXPECT_EQ(Currency::fromDouble(1.0 / 3, Rounding::R4).toString(), QStringLiteral("0.3333"));
    EXPECT_EQ(Currency::fromDouble(-0.125, Rounding::R2E).toString(), QStringLiteral("-0.1200"));
    EXPECT_EQ(Currency::fromDouble(1.235, Rounding::R2T).toString(), QStringLiteral("1.2400"));
    // Too large and not a number are told apart: 1e300 is a real amount outside the range, while
    // NaN has no value to round and gets its own message.
    EXPECT_EQ(errorOf([] { Currency::fromDouble(1e300, Rounding::R4); }), Overflow);
    EXPECT_EQ(errorOf([] { Currency::fromDouble(std::nan(""), Rounding::R4); }), QStringLiteral("Valor numérico inválido"));
}

} // namespace
