/*
 * Checks BookmarkFile: ReadEntries parses CR-ended "key=value" lines into a BookmarkTable from a
 * given start index, and ParseLevel turns level text into a qint16. Header and Write produce the
 * file's bytes. ReaderRules pins the reader's rules case by case. Later tests cover out-of-range
 * levels, keys before the first level, very long and cut-off input, the written format, line
 * breaks inside values, and a full round trip.
 */
#include "bookmarks/BookmarkFile.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {
// Starts at index 0, so the first "lev=" opens entry 1; ok is optional for callers that only want
// the table.
BookmarkTable readAll(const QByteArray& bytes, bool* ok = nullptr) {
    BookmarkTable table;
    const bool r = BookmarkFile::ReadEntries(bytes, table, 0);
    if (ok) *ok = r;
    return table;
}
} // namespace

TEST(BookmarkFileTest, ReaderRules) {
    // Each case is one file plus the entries it should give from index 1. Keys match in any case
    // and may have leading spaces, but not a tab. A value loses trailing spaces and keeps leading
    // ones, and a key met before the first "lev=" goes to entry 0, which is not listed. A later
    // repeat of a key wins. A level that is empty or not a number becomes 1, spaces around it are
    // ignored, and halves round to even (2.5 to 2, 3.5 to 4).
    struct Case {
        QByteArray file;
        QStringList expected; // "level|title|url|comment|data" per entry
    } cases[] = {
        {"lev=1\r\nttl=A\r\nurl=http://a/\r\n", {"1|A|http://a/||"}},
        {"LEV=2\r\nTtl=B\r\nURL=u\r\nCOM=c\r\nDat=d\r\n", {"2|B|u|c|d"}},
        {"   ttl=  spaced title   \r\nlev=1\r\n   ttl=  padded   \r\n",
         {"1|  padded|||"}}, // spaces after the key stay
        {"lev=abc\r\nttl=x\r\n", {"1|x|||"}},
        {"lev=\r\n", {"1||||"}},
        {"lev=2.5\r\nlev=3.5\r\nlev=1.4\r\nlev=-0\r\n", {"2||||", "4||||", "1||||", "0||||"}},
        {"lev= 2\r\nLEV=   12  \r\n  lev= 3.5\r\nlev= -2\r\nlev= x\r\nlev= \r\n",
         {"2||||", "12||||", "4||||", "-2||||", "1||||", "1||||"}}, // spaces after "="
        {"lev=1\r\nttl=first\r\nttl=second\r\n", {"1|second|||"}},
        {"lev=1\r\ncom=\r\ncom=    \r\n", {"1||||"}},
        {"lev=1\rttl=lone CR\rurl=x\r", {"1|lone CR|x||"}},
        {"lev=1\nttl=LF only\nurl=x\n", {"1||||"}}, // one long line: "lev=" with a strange value
        {"stray text\r\nformat=ndf3\r\nlev=1\r\nxyz=1\r\n\tttl=tab\r\n", {"1||||"}},
        {QByteArray("lev=1\r\nttl=a\0b\r\n", 17), {QString("1|a") + QChar(0) + "b|||"}},
        {"lev=1\r\nttl=\xC1\xE8\xE7\xE1\r\n", {QString::fromUtf8("1|Αθηα|||")}},
    };
    // Further rules from the cases: a lone CR ends a line and a lone LF does not, so an LF-only
    // file is one "lev=" line whose value is not a number. Unknown keys and stray lines are
    // skipped, a NUL inside a value is kept, and bytes that are not UTF-8 still give the letters
    // listed. Every case must read without failure.
    for (const Case& c : cases) {
        bool ok = false;
        const BookmarkTable t = readAll(c.file, &ok);
        EXPECT_TRUE(ok) << c.file.constData();
        QStringList got;
        for (int i = 1; i <= t.upperIndex(); ++i)
            got << QString::number(t.at(i).Level) + "|" + t.at(i).Title + "|" + t.at(i).Url + "|" +
                       t.at(i).Comment + "|" + t.at(i).Data;
        EXPECT_EQ(got, c.expected) << c.file.constData();
    }
}

TEST(BookmarkFileTest, LevelsThatDoNotFitAreRefused) {
    // The first two values lie just outside qint16's range; exponent notation and a twenty-digit
    // number are refused too. Each one fails the whole read.
    for (const char* value : {"32768", "-32769", "1e9", "99999999999999999999"}) {
        bool ok = true;
        readAll(QByteArray("lev=") + value + "\r\n", &ok);
        EXPECT_FALSE(ok) << value;
    }
    qint16 level = 0;
    // ParseLevel takes UTF-16 text; 32767 is the largest value a qint16 holds.
    EXPECT_TRUE(BookmarkFile::ParseLevel(u"32767", level));
    EXPECT_EQ(level, 32767);
    EXPECT_TRUE(BookmarkFile::ParseLevel(u"-3", level));
    EXPECT_EQ(level, -3);
}

// The start index names an existing entry: keys before the first "lev=" go to entry 2, and the new
// entry is appended after it as 3.
TEST(BookmarkFileTest, KeysBeforeTheFirstLevelGoToTheStartEntry) {
    BookmarkTable table;
    table.resize(2);
    ASSERT_TRUE(BookmarkFile::ReadEntries("com=to two\r\nlev=1\r\nttl=three\r\n", table, 2));
    EXPECT_EQ(table.at(2).Comment, "to two");
    EXPECT_EQ(table.upperIndex(), 3);
    EXPECT_EQ(table.at(3).Title, "three");
}

// A 100000-character title is kept whole, and a last entry with no line end after its title is
// still read.
TEST(BookmarkFileTest, LongLinesAndTruncatedFiles) {
    const QByteArray title(100000, 'x');
    BookmarkTable t = readAll("lev=1\r\nttl=" + title + "\r\nurl=http://a/\r\nlev=2\r\nttl=cut of");
    ASSERT_EQ(t.upperIndex(), 2);
    EXPECT_EQ(t.at(1).Title.size(), 100000);
    EXPECT_EQ(t.at(2).Title, "cut of");
}

// Header with true adds " (alternate file)" to the first line. Each entry writes lev, ttl and url
// even when empty, and writes com and dat only when they have text.
TEST(BookmarkFileTest, WritesHeaderAndEntries) {
    BookmarkTable table;
    BookmarkRecord a;
    a.Level = 1, a.Title = "A", a.Url = "http://a/", a.Comment = "c";
    BookmarkRecord sep;
    sep.Level = 2, sep.Url = "<separator>", sep.Data = "d";
    table.append(a);
    table.append(sep);
    EXPECT_EQ(BookmarkFile::Write(table, BookmarkFile::Header("Anna", true)),
              "Quorvex Kelvane Browser <User Bookmarks for Anna> (alternate file)\r\n"
              "format=ndf3\r\nparam=\r\ntag=\r\n\r\n"
              "lev=1\r\nttl=A\r\nurl=http://a/\r\ncom=c\r\n"
              "lev=2\r\nttl=\r\nurl=<separator>\r\ndat=d\r\n");
}

// Each CR and LF inside a value is written as a space, so the title cannot start a "lev=" line of
// its own. The address is written as UTF-8 bytes.
TEST(BookmarkFileTest, ValuesCannotStartLinesAndKeepEveryLetter) {
    BookmarkTable table;
    BookmarkRecord a;
    a.Title = "evil\r\nlev=1\r\nurl=http://x/";
    a.Url = QString::fromUtf8("http://a/Ω/ж");
    table.append(a);
    const QByteArray bytes = BookmarkFile::Write(table, "h");
    BookmarkTable back;
    ASSERT_TRUE(BookmarkFile::ReadEntries(bytes, back, 0));
    ASSERT_EQ(back.upperIndex(), 1);
    EXPECT_EQ(back.at(1).Title, "evil  lev=1  url=http://x/");
    EXPECT_EQ(back.at(1).Url, QString::fromUtf8("http://a/Ω/ж"));
    EXPECT_TRUE(bytes.contains("url=http://a/Ω/ж\r\n"));
}

// Levels cycle from 1 to 5, every seventh entry is a folder, and comments and data fill
// alternating entries. This sends both empty and filled fields through Write and back.
TEST(BookmarkFileTest, RoundTripKeepsEveryField) {
    BookmarkTable table;
    for (int i = 0; i < 50; ++i) {
        BookmarkRecord r;
        r.Level = qint16(1 + i % 5);
        r.Title = QString("T%1").arg(i);
        r.Url = i % 7 == 0 ? "<folder>" : QString("http://h/%1").arg(i);
        r.Kind = KindOfUrl(r.Url);
        r.Comment = i % 2 ? "comment" : "";
        r.Data = i % 3 ? "" : "data";
        table.append(r);
    }
    BookmarkTable back;
    ASSERT_TRUE(BookmarkFile::ReadEntries(BookmarkFile::Write(table, "h"), back, 0));
    EXPECT_EQ(back, table);
}
