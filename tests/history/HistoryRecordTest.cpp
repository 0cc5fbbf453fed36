/*
 * Checks the fixed 371-byte history record format from both ends. MakeHistoryRecord and
 * HistoryHeaderRecord build raw bytes, while HistoryRecord::fromBytes, HistoryFieldText,
 * HistoryAddressEquals and IsBlankHistoryRecord read those bytes back. The encoders decide what
 * text is stored in the two fixed-size fields. ToHistoryDate and FromHistoryDate convert between
 * QDateTime and the serial day numbers kept in a record. The settings helpers turn a stored expiry
 * value and a user name into a day count, a file path and a cutoff time.
 */
#include "history/HistoryRecord.h"
#include "history/HistoryDate.h"
#include "history/HistorySettings.h"
#include "support/QtPrinters.h"

#include <QtEndian>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>

using namespace HistoryFormat;

TEST(HistoryRecordTest, LayoutIsPackedLittleEndianAndSpacePadded) {
    const QByteArray r = MakeHistoryRecord("http://a.example/", "A", 1.5, 2.25, 0x01020304);
    // A record is 255 address bytes, 96 title bytes, two 8-byte doubles and one 4-byte count: 255
    // + 96 + 8 + 8 + 4 = 371, so the doubles start at 351 and 359 and the count at 367.
    ASSERT_EQ(r.size(), 371);
    EXPECT_EQ(r.left(17), "http://a.example/");
    // Short text is padded with blanks, not NULs, up to the end of its field.
    EXPECT_EQ(r.mid(17, 255 - 17), QByteArray(255 - 17, ' '));
    EXPECT_EQ(r.mid(255, 96), "A" + QByteArray(95, ' '));
    // 1.5 = 0x3FF8000000000000, 2.25 = 0x4002000000000000, stored low byte first.
    EXPECT_EQ(r.mid(351, 8), QByteArray::fromHex("000000000000f83f"));
    EXPECT_EQ(r.mid(359, 8), QByteArray::fromHex("0000000000000240"));
    // The count is also stored low byte first, so 0x01020304 appears as 04 03 02 01.
    EXPECT_EQ(r.mid(367, 4), QByteArray::fromHex("04030201"));

    // Reading back must undo the padding and the byte order exactly; the doubles can be compared
    // with EXPECT_EQ because 1.5 and 2.25 are exact in binary.
    const HistoryRecord back = HistoryRecord::fromBytes(r.constData());
    EXPECT_EQ(back.address, "http://a.example/");
    EXPECT_EQ(back.title, "A");
    EXPECT_EQ(back.firstVisit, 1.5);
    EXPECT_EQ(back.lastVisit, 2.25);
    EXPECT_EQ(back.visitCount, 0x01020304);
}

TEST(HistoryRecordTest, HeaderRecord) {
    const QByteArray h = HistoryHeaderRecord();
    const QByteArray text = "Kelvane Browser History File version 1.00.00";
    // The header is itself a record: the text padded to the address field, a blank title field,
    // and 20 zero bytes where the two dates and the count would be.
    EXPECT_EQ(h, text + QByteArray(255 - text.size(), ' ') + QByteArray(96, ' ') +
                     QByteArray(20, '\0'));
    EXPECT_TRUE(HasHistoryHeader(h.constData()));
    QByteArray lower = h;
    // Changing the case of one letter is enough to make HasHistoryHeader refuse the header, so the
    // match is case-sensitive.
    lower[0] = 'k';
    EXPECT_FALSE(HasHistoryHeader(lower.constData()));
}

TEST(HistoryRecordTest, FieldsAreCutAndTextEndsAtNul) {
    // Overlong input is cut to the field size, 300 bytes to 255 and 120 to 96, instead of running
    // into the next field.
    const QByteArray r = MakeHistoryRecord(QByteArray(300, 'a'), QByteArray(120, 'b'), 0, 0, 1);
    EXPECT_EQ(HistoryRecord::fromBytes(r.constData()).address, QString(255, 'a'));
    EXPECT_EQ(HistoryRecord::fromBytes(r.constData()).title, QString(96, 'b'));

    struct Case {
        QByteArray field;
        QByteArray text;
    } cases[] = {
        {"  x  ", "x"},
        {"", ""},
        {QByteArray(255, '\0'), ""},
        {QByteArray("ab\0cd", 5), "ab"},
        {QByteArray(" a \0 b", 6), "a"},
    };
    // Field text ends at the first NUL and then loses surrounding blanks, so " a \0 b" yields "a";
    // a record counts as blank exactly when that address text is empty, which includes an all-NUL
    // field.
    for (const Case& c : cases) {
        const QByteArray rec = MakeHistoryRecord(c.field, "", 0, 0, 0);
        EXPECT_EQ(HistoryFieldText(rec.constData(), AddressLength).toByteArray(), c.text);
        EXPECT_EQ(IsBlankHistoryRecord(rec.constData()), c.text.isEmpty());
    }
}

TEST(HistoryRecordTest, AddressComparison) {
    struct Case {
        QByteArray field;
        bool equal;
    } cases[] = {
        {"http://a.example/", true},
        {"HTTP://A.EXAMPLE/", true},
        {"  http://a.example/  ", true},
        {QByteArray("http://a.example/\0junk", 22), true},
        {"http://a.example/x", false},
        {"http://a.example", false},
        {"http://a.example/ x", false},
        {QByteArray("http://a.ex\0mple/", 17), false},
        {"", false},
    };
    for (const Case& c : cases) {
        const QByteArray rec = MakeHistoryRecord(c.field, "", 0, 0, 0);
        // The comparison ignores letter case, surrounding blanks and anything from the first NUL
        // on. A blank inside the text, a NUL before the end, or any extra or missing character
        // makes it unequal, and an empty field never matches.
        EXPECT_EQ(HistoryAddressEquals(rec.constData(), "http://a.example/"), c.equal)
            << c.field.toStdString();
    }
    const QByteArray full = MakeHistoryRecord(QByteArray(255, 'a'), "", 0, 0, 0);
    // A field filled to all 255 bytes still matches, but a 256-byte key cannot, because the field
    // holds no more than 255.
    EXPECT_TRUE(HistoryAddressEquals(full.constData(), QByteArray(255, 'A')));
    EXPECT_FALSE(HistoryAddressEquals(full.constData(), QByteArray(256, 'a')));
}

TEST(HistoryRecordTest, StoredText) {
    struct Case {
        QString text;
        QByteArray address;
        QByteArray title;
    } cases[] = {
        {"http://a.example/Ωμέγα", "http://a.example/Ωμέγα", "http://a.example/Ωμέγα"},
        {"http://a.example/日本", "http://a.example/日本", "http://a.example/日本"},
        {QString("a\tb") + QChar(0) + "c", "a%09b%00c", "a b c"},
        {QString::fromUtf8("x\xF0\x9F\x98\x80"), "x\xF0\x9F\x98\x80", "x\xF0\x9F\x98\x80"},
        // Cut to the field at a character boundary.
        {QString(94, 'a') + QString::fromUtf8("日本"), QByteArray(94, 'a') + "日本",
         QByteArray(94, 'a')},
        {QString(250, 'a') + QString::fromUtf8("😀😀"), QByteArray(250, 'a') + "\xF0\x9F\x98\x80",
         QByteArray(96, 'a')},
    };
    // Cutting never splits a UTF-8 sequence. 94 letters plus a three-byte character make 97 bytes,
    // which is over the 96-byte title, so the title keeps only the letters. 250 letters plus two
    // four-byte characters leave room for only one of them in the 255-byte address.
    for (const Case& c : cases) {
        // The address keeps non-ASCII text as UTF-8 but percent-encodes control characters (a tab
        // becomes %09 and a NUL %00), while the title turns them into blanks.
        EXPECT_EQ(EncodeHistoryAddress(c.text), c.address) << qPrintable(c.text);
        EXPECT_EQ(EncodeHistoryTitle(c.text), c.title) << qPrintable(c.text);
    }
}

TEST(HistoryDateTest, SerialDates) {
    struct Case {
        QDateTime time;
        double serial;
    } cases[] = {
        {QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::LocalTime), 0.0},
        {QDateTime(QDate(1900, 1, 1), QTime(12, 0), Qt::LocalTime), 2.5},
        {QDateTime(QDate(2024, 1, 1), QTime(6, 0), Qt::LocalTime), 45292.25},
        {QDateTime(QDate(1899, 12, 29), QTime(6, 0), Qt::LocalTime), -1.25},
    };
    for (const Case& c : cases) {
        // Whole days count from serial zero at local midnight, and the fraction is the time of
        // day, so noon adds .5 and six o'clock adds .25. Before day zero the fraction extends away
        // from zero, so six o'clock on the day before gives -1.25, not -0.75.
        EXPECT_DOUBLE_EQ(ToHistoryDate(c.time), c.serial) << qPrintable(c.time.toString());
        EXPECT_EQ(FromHistoryDate(c.serial), c.time) << c.serial;
    }
    const QDateTime t(QDate(2024, 3, 10), QTime(13, 14, 15, 678), Qt::LocalTime);
    // A time with milliseconds must survive the round trip, so the conversion keeps sub-second
    // precision.
    EXPECT_EQ(FromHistoryDate(ToHistoryDate(t)), t);
}

TEST(HistoryDateTest, ValuesThatAreNoDate) {
    // Values that are not finite or lie outside the supported range give an invalid QDateTime
    // rather than a clamped one; 2958466.0 is already refused.
    for (double v :
         {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), -1e300,
          1e300, 2958466.0, -657435.0, std::numeric_limits<double>::max()})
        EXPECT_FALSE(FromHistoryDate(v).isValid()) << v;
    // Just below that limit the serial still converts, to the last day the test accepts.
    EXPECT_EQ(FromHistoryDate(2958465.99999999).date(), QDate(9999, 12, 31));
}

TEST(HistorySettingsTest, ExpiryDaysAndPath) {
    struct Case {
        QVariant stored;
        int days;
    } cases[] = {
        {QVariant(), 30},     {QVariant(0), 0},      {QVariant(7), 7},     {QVariant(-3), 30},
        {QVariant("14"), 14}, {QVariant("abc"), 30}, {QVariant("-1"), 30},
    };
    // A missing, negative or non-numeric value falls back to 30 days; zero is kept, and a numeric
    // string is read as its number.
    for (const Case& c : cases)
        EXPECT_EQ(HistoryExpiryDays(c.stored), c.days) << qPrintable(c.stored.toString());
    EXPECT_EQ(HistoryFilePath("/opt/kv/", "Anna"), "/opt/kv/kvh_Anna.dat");
    // The path separator is added only when the folder lacks a trailing one.
    EXPECT_EQ(HistoryFilePath("/opt/kv", "Anna"), "/opt/kv/kvh_Anna.dat");
    const QDateTime now(QDate(2024, 3, 10), QTime(12, 0), Qt::LocalTime);
    // The cutoff is now minus the day count, at the same clock time, and zero days makes it now
    // itself.
    EXPECT_EQ(HistoryCutoff(30, now), QDateTime(QDate(2024, 2, 9), QTime(12, 0), Qt::LocalTime));
    EXPECT_EQ(HistoryCutoff(0, now), now);
}
