/*
 * Checks the conversion between QString and Windows-1252 bytes in both directions, and what
 * becomes of characters the code page lacks. The tests share no state and compare whole strings.
 */
#include "data/Win1252.h"

#include <gtest/gtest.h>

TEST(Win1252, EncodesPortugueseAndTheHighControlsRange)
{
    struct Case
    {
        QString text;
        QByteArray bytes;
    };
    // The literal for Açúcar is split after \xFA because a hex escape takes in as many hex digits
    // as follow it, and the c and a of "car" are hex digits.
    const Case cases[] = {
        {QStringLiteral("NÃO"), QByteArray("N\xC3O")},
        {QStringLiteral("Açúcar"), QByteArray("A\xE7\xFA" "car")},
        {QStringLiteral("São João"), QByteArray("S\xE3o Jo\xE3o")},
        {QStringLiteral("€ “x” – œ"), QByteArray("\x80 \x93x\x94 \x96 \x9C")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(win1252::encode(c.text), c.bytes) << c.text.toStdString();
        EXPECT_EQ(win1252::decode(c.bytes), c.text) << c.text.toStdString();
    }
}

TEST(Win1252, EveryByteRoundTrips)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    EXPECT_EQ(win1252::encode(win1252::decode(all)), all);
}

TEST(Win1252, CharactersOutsideTheCodePageBecomeQuestionMarks)
{
    const QString text = QStringLiteral("a中b") + QString::fromUcs4(U"\U0001F600") + QStringLiteral("c");
    // The emoji is two UTF-16 units in the QString but yields a single question mark.
    EXPECT_EQ(win1252::encode(text), QByteArray("a?b?c"));
    EXPECT_FALSE(win1252::canEncode(text));
    EXPECT_TRUE(win1252::canEncode(QStringLiteral("Feijão € 5,00")));
    // The first one the code page lacks, a surrogate pair whole.
    EXPECT_EQ(win1252::firstUnencodable(text), QStringLiteral("中"));
    EXPECT_EQ(win1252::firstUnencodable(QStringLiteral("ab") + QString::fromUcs4(U"\U0001F600")),
              QString::fromUcs4(U"\U0001F600"));
    EXPECT_EQ(win1252::firstUnencodable(QStringLiteral("Feijão € 5,00")), QString());
}
