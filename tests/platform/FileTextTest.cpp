/*
 * Checks the text conversion helpers. Strings encode to UTF-8 and decode back unchanged, and byte
 * runs that fail UTF-8 validation are read through a single-byte table instead. Cuts made to a
 * byte limit never split a character.
 */
#include "platform/FileText.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

TEST(FileTextTest, EveryLetterIsWrittenAsUtf8AndReadBack) {
    for (const char* text : {"", "plain", "Café Müller", "日本語のタイトル", "Ελλάδα", "Жук",
                             "emoji 😀👍🏽 and a flag 🇬🇷", "mixed: Ωmega € 日本 😀"}) {
        const QString s = QString::fromUtf8(text);
        EXPECT_EQ(FileText::encode(s), QByteArray(text)) << text;
        EXPECT_EQ(FileText::decode(QByteArray(text)), s) << text;
        // appendEncoded adds to what the buffer already holds rather than replacing it, so the
        // leading "x" must survive.
        QByteArray appended = "x";
        FileText::appendEncoded(appended, s);
        EXPECT_EQ(appended, "x" + QByteArray(text));
    }
    // A lone surrogate has no character: it becomes U+FFFD, never "?".
    EXPECT_EQ(FileText::encode(QString(QChar(0xD800)) + "a"), QByteArray("\xEF\xBF\xBD"
                                                                         "a"));
}

TEST(FileTextTest, TextThatIsNotUtf8IsTheEarlierSingleByteCodePage) {
    struct Case {
        QByteArray bytes;
        bool utf8;
        QString text;
    } cases[] = {
        {"\xD9\xE1\x80", false, QString::fromUtf8("Ωα€")},
        {"\xC1\xE8\xDE\xED\xE1", false, QString::fromUtf8("Αθήνα")},
        // Undefined in the code page: the Latin-1 character of the same number.
        {"\xD2\xFF", false, QString::fromUtf8("Òÿ")},
        {"\xC3\xA9", true, QString::fromUtf8("é")},
        // Overlong, surrogate, past U+10FFFF, cut short: not UTF-8.
        {"\xC0\xAF", false, QString::fromUtf8("ΐ―")},
        {"\xED\xA0\x80", false, QString::fromUtf8("ν\u00A0€")},
        {"\xF4\x90\x80\x80", false, QString::fromUtf8("τ\u0090€€")},
        {"a\xE6\x97", false, QString::fromUtf8("aζ\u2014")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileText::isUtf8(c.bytes), c.utf8) << c.bytes.toHex().constData();
        // A case that fails validation is decoded byte by byte, so one bad sequence turns each of
        // its bytes into a character of its own, as the expected strings show.
        EXPECT_EQ(FileText::decode(c.bytes), c.text) << c.bytes.toHex().constData();
        QByteArray out;
        // appendAsUtf8 must agree with decoding and then encoding, so stored bytes of either kind
        // come out as UTF-8.
        FileText::appendAsUtf8(out, c.bytes);
        EXPECT_EQ(out, FileText::encode(c.text));
    }
}

TEST(FileTextTest, CutsKeepWholeCharacters) {
    const QByteArray text = FileText::encode(QString::fromUtf8("aé日😀"));
    // a | é é | 日 日 日 | 😀 😀 😀 😀
    const qsizetype expected[] = {0, 1, 1, 3, 3, 3, 6, 6, 6, 6, 10, 10};
    // fittingLength gives the longest prefix of at most max bytes that ends on a character
    // boundary: for max 5, 日 would end at byte 6, so 3 is returned.
    for (qsizetype max = 0; max < qsizetype(std::size(expected)); ++max)
        EXPECT_EQ(FileText::fittingLength(text, max), expected[max]) << max;
}
