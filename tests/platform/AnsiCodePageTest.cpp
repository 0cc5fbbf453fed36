/*
 * Tests AnsiCodePage: conversion between text and single-byte strings, lossless round trips of all
 * 256 byte values, which bytes are defined, and case-insensitive comparison of encoded bytes.
 */
#include "platform/AnsiCodePage.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

TEST(AnsiCodePageTest, GreekAndTheEuroSignAreInItOthersBecomeQuestionMarks) {
    // Characters outside the code page each become one '?'. The emoji is two UTF-16 units but
    // still turns into a single '?'.
    EXPECT_EQ(AnsiCodePage::encode(QString::fromUtf8("aΩ€ж😀")), QByteArray("a\xd9\x80??"));
    EXPECT_EQ(AnsiCodePage::decode("\xd9\xe1\x80"), QString::fromUtf8("Ωα€"));
    EXPECT_TRUE(AnsiCodePage::hasCharacter(QChar(0)));
    EXPECT_FALSE(AnsiCodePage::hasCharacter(QChar(0x436)));
}

TEST(AnsiCodePageTest, EveryByteComesBackUnchanged) {
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    // Each byte decodes to exactly one character, undefined ones included, and encoding gives back
    // the same 256 bytes.
    const QString text = AnsiCodePage::decode(all);
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(AnsiCodePage::encode(text), all);
    // The bytes the code page leaves undefined are known as such and have no case.
    for (const unsigned char b : {0xD2, 0xFF}) {
        EXPECT_FALSE(AnsiCodePage::isDefined(b)) << int(b);
        EXPECT_EQ(AnsiCodePage::upperByte(b), b);
    }
    EXPECT_TRUE(AnsiCodePage::isDefined(0xE1));
}

TEST(AnsiCodePageTest, CaseFolding) {
    struct Case {
        QString a, b;
        bool equal;
    } cases[] = {
        {"HTTP://A.EXAMPLE/", "http://a.example/", true},
        {"ΑΒΓ", "αβγ", true},
        {"Ά", "ά", true},
        {"http://a/1", "http://a/2", false},
        {"[", "{", false},
    };
    // Both sides are encoded first and compared byte for byte over the shared length. "[" and "{"
    // must not count as a case pair.
    for (const Case& c : cases) {
        const QByteArray a = AnsiCodePage::encode(c.a), b = AnsiCodePage::encode(c.b);
        ASSERT_EQ(a.size(), b.size());
        EXPECT_EQ(AnsiCodePage::equalIgnoringCase(a.constData(), b.constData(), a.size()), c.equal)
            << qPrintable(c.a);
    }
}
