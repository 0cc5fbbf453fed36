/*
 * Table tests for file and text helpers, run against a sandbox folder where the file system
 * matters: FileExists with its error number, AddBackslash, MakeTempFileName, ShortenText,
 * OneLineText and LiteralCaption, MakePossessiveTitle, ReplaceChar and LoadCustomPicture.
 * ShortenText is driven with a width function that counts ten units per UTF-16 unit, so every cut
 * point can be worked out by hand. The FileExists and temp-name cases create files, folders,
 * unreadable entries and a named pipe inside the sandbox.
 */
#include "common/FileUtils.h"

#include "platform/KvError.h"
#include "support/Sandbox.h"

#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QKeySequence>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// ---------------------------------------------------------------------------------------------
// FileExists

class FileExistsTest : public SandboxTest {
protected:
    void SetUp() override {
        SandboxTest::SetUp();
        writeFile("data/full.txt", "content");
        writeFile("data/empty.txt", "");
        writeFile("data/Mixed.txt", "x");
        QDir(root()).mkpath("data/sub");
    }
    QString at(const QString& relative) const { return root() + "/" + relative; }
};

struct FileExistsCase {
    const char* path; // relative to the sandbox; "" and control characters stay as they are
    bool relative;
    bool exists;
    int errorNumber;
};

// errorNumber starts at 12345 so each case proves it is written: 0 for a readable file and -1 for
// an empty one. Folders exist but report PathFileAccess. A missing file in an existing folder is
// FileNotFound, while a missing folder or a file used as a folder is PathNotFound. Empty and
// control-character paths give false with 0.
TEST_F(FileExistsTest, Table) {
    const FileExistsCase cases[] = {
        {"data/full.txt", true, true, 0},
        {"data/empty.txt", true, true, -1},
        {"data/sub", true, true, KvErrors::PathFileAccess},
        {"data/sub/", true, true, KvErrors::PathFileAccess},
        {"data", true, true, KvErrors::PathFileAccess},
        {"data/missing.txt", true, false, KvErrors::FileNotFound},
        {"data/nofolder/missing.txt", true, false, KvErrors::PathNotFound},
        {"data/full.txt/inner", true, false, KvErrors::PathNotFound},
        {"data/full.txt/", true, false, KvErrors::PathNotFound},
        // Paths are case-sensitive.
        {"data/mixed.txt", true, false, KvErrors::FileNotFound},
        {"data/Mixed.txt", true, true, 0},
        {"", false, false, 0},
        {"\x01"
         "data",
         false, false, 0},
        {"\tdata", false, false, 0},
        {"/", false, true, KvErrors::PathFileAccess},
    };
    for (const auto& c : cases) {
        const QString path = c.relative ? at(QString::fromUtf8(c.path)) : QString::fromUtf8(c.path);
        int errorNumber = 12345;
        EXPECT_EQ(FileExists(path, errorNumber), c.exists) << path.toStdString();
        EXPECT_EQ(errorNumber, c.errorNumber) << path.toStdString();
        EXPECT_EQ(FileExists(path), c.exists) << path.toStdString();
    }
}

TEST_F(FileExistsTest, PathWithNulCharacterIsNoFile) {
    int errorNumber = 0;
    // A NUL inside the path makes it no file, reported as PathFileAccess.
    EXPECT_FALSE(FileExists(at("data/full.txt") + QChar(0) + "x", errorNumber));
    EXPECT_EQ(errorNumber, KvErrors::PathFileAccess);
}

TEST_F(FileExistsTest, UnreadableFileIsPermissionDenied) {
    // Root ignores permission bits, so the check would not hold.
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not apply to root";
    const QString path = at("data/full.txt");
    // Leaves only the owner write bit, so the file cannot be read.
    QFile::setPermissions(path, QFileDevice::WriteOwner);
    int errorNumber = 0;
    EXPECT_FALSE(FileExists(path, errorNumber));
    EXPECT_EQ(errorNumber, KvErrors::PermissionDenied);
}

TEST_F(FileExistsTest, UnreadableFolderStillExists) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not apply to root";
    const QString path = at("data/sub");
    QFile::setPermissions(path, QFileDevice::WriteOwner);
    EXPECT_TRUE(FileExists(path));
    // Gives the folder back its owner read, write and execute bits.
    QFile::setPermissions(path,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// The FIFO has no writer, so opening it for reading would block; the test returning shows
// FileExists answers without waiting.
TEST_F(FileExistsTest, NamedPipeDoesNotBlock) {
    const QByteArray fifo = QFile::encodeName(at("data/pipe"));
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    int errorNumber = 0;
    EXPECT_TRUE(FileExists(at("data/pipe"), errorNumber));
}

// ---------------------------------------------------------------------------------------------
// AddBackslash

TEST(AddBackslash, Table) {
    // A "/" is appended unless the text already ends in one; a trailing backslash is not taken as
    // a separator, and "" gives "/".
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"/tmp", "/tmp/"}, {"/tmp/", "/tmp/"},          {"", "/"}, {"/", "/"}, {"a/b", "a/b/"},
        {"a\\", "a\\/"},   {"/My Files", "/My Files/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AddBackslash(c.in), QString(c.out)) << c.in;
}

// ---------------------------------------------------------------------------------------------
// MakeTempFileName

class MakeTempFileNameTest : public SandboxTest {};

// Names are the folder, "kvt_", the infix, a five-digit number from 00000, a dot and the
// extension.
TEST_F(MakeTempFileNameTest, EmptyFolderGivesFirstName) {
    EXPECT_EQ(MakeTempFileName(programDir(), "hst", "htm"), programDir() + "kvt_hst00000.htm");
}

TEST_F(MakeTempFileNameTest, FolderWithoutSeparatorGetsOne) {
    QString folder = programDir();
    folder.chop(1);
    EXPECT_EQ(MakeTempFileName(folder, "bmk", "htm"), programDir() + "kvt_bmk00000.htm");
}

// 00000, the empty 00001 and the folder 00002 are all taken, so hst gets 00003. bmk00003 does not
// stop bmk from starting at 00000.
TEST_F(MakeTempFileNameTest, SkipsTakenNames) {
    writeFile("prog/kvt_hst00000.htm", "x");
    writeFile("prog/kvt_hst00001.htm", "");        // an empty file is taken too
    QDir(programDir()).mkpath("kvt_hst00002.htm"); // and so is a folder
    writeFile("prog/kvt_bmk00003.htm", "x");       // other infixes do not matter
    EXPECT_EQ(MakeTempFileName(programDir(), "hst", "htm"), programDir() + "kvt_hst00003.htm");
    EXPECT_EQ(MakeTempFileName(programDir(), "bmk", "htm"), programDir() + "kvt_bmk00000.htm");
}

// Twelve taken names, 00000 to 00011, give 00012, still five digits wide.
TEST_F(MakeTempFileNameTest, NumbersKeepFiveDigits) {
    for (int n = 0; n < 12; ++n)
        writeFile(QStringLiteral("prog/kvt_x%1.txt").arg(n, 5, 10, QLatin1Char('0')), "");
    EXPECT_EQ(MakeTempFileName(programDir(), "x", "txt"), programDir() + "kvt_x00012.txt");
}

// Fills every number from 00000 to 32000, 32001 files, after which no name is left and the result
// is empty.
TEST_F(MakeTempFileNameTest, AllNamesTakenGivesEmpty) {
    for (int n = 0; n <= 32000; ++n) {
        QFile f(programDir() + QStringLiteral("kvt_a%1.b").arg(n, 5, 10, QLatin1Char('0')));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_EQ(MakeTempFileName(programDir(), "a", "b"), QString());
}

// ---------------------------------------------------------------------------------------------
// ShortenText

// Every character is ten units wide.
int tenPerChar(const QString& s) {
    // Counts UTF-16 units, so a surrogate pair is 20 units wide.
    return int(s.size()) * 10;
}

struct ShortenCase {
    const char* text;
    int maxWidth;
    bool cutInMiddle;
    const char* expected;
    bool truncated;
};

// The ellipsis is not counted against the width: width 99 keeps 9 characters, and width 50 keeps
// 5. A middle cut keeps the same count at each end, rounded down: 50 or 59 keeps 2 + 2, and 60
// keeps 3 + 3. Width 5 or less keeps only "...", while empty or all-space text is never truncated.
TEST(ShortenText, Table) {
    const ShortenCase cases[] = {
        {"abcdefghij", 100, false, "abcdefghij", false}, // exactly fits
        {"abcdefghij", 500, true, "abcdefghij", false},
        {"abcdefghij", 99, false, "abcdefghi...", true},
        {"abcdefghij", 50, false, "abcde...", true},
        {"abcdefghij", 50, true, "ab...ij", true},
        {"abcdefghij", 59, true, "ab...ij", true},
        {"abcdefghij", 60, true, "abc...hij", true},
        {"abcdefghij", 5, false, "...", true},
        {"abcdefghij", 5, true, "...", true},
        {"abcdefghij", -10, false, "...", true},
        {"", 0, false, "", false},
        {"", -5, true, "", false},
        // Surrounding spaces are removed before the text is measured and cut.
        {"  abcdefghij  ", 100, false, "abcdefghij", false},
        {"  abcdefghij  ", 50, false, "abcde...", true},
        {"  abcdefghij  ", 60, true, "abc...hij", true},
        {" a b ", 30, false, "a b", false},
        {"    ", 0, false, "", false},
    };
    for (const auto& c : cases) {
        // Starts as the opposite of the expected value, so every case proves ShortenText sets it.
        bool truncated = !c.truncated;
        EXPECT_EQ(ShortenText(c.text, truncated, c.maxWidth, c.cutInMiddle, tenPerChar),
                  QString(c.expected))
            << c.text << " " << c.maxWidth;
        EXPECT_EQ(truncated, c.truncated) << c.text << " " << c.maxWidth;
    }
}

// OneLineText turns tabs, CR, LF and the control character 0x1F into spaces, one each, so "\r\n"
// gives two. LiteralCaption also doubles each & so Qt finds no mnemonic.
TEST(LiteralCaption, DataShownAsItStands) {
    struct Case {
        const char* text;
        const char* oneLine;
        const char* caption;
    } cases[] = {
        {"Q&A", "Q&A", "Q&&A"},
        {"Evil\tCtrl+W", "Evil Ctrl+W", "Evil Ctrl+W"},
        {"two\r\nlines&&", "two  lines&&", "two  lines&&&&"},
        {"\x1f-marker", " -marker", " -marker"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OneLineText(c.text), QString(c.oneLine)) << c.text;
        EXPECT_EQ(LiteralCaption(c.text), QString(c.caption)) << c.text;
        EXPECT_TRUE(QKeySequence::mnemonic(LiteralCaption(c.text)).isEmpty()) << c.text;
    }
}

// With half a unit per character, width 3 keeps three characters at the end, or one at each end
// for a middle cut.
TEST(ShortenText, AverageWidthBelowOneCountsCharacters) {
    const auto narrow = [](const QString& s) { return int(s.size()) / 2; }; // half a unit each
    bool truncated = false;
    EXPECT_EQ(ShortenText("abcdefghij", truncated, 3, false, narrow), QString("abc..."));
    EXPECT_TRUE(truncated);
    EXPECT_EQ(ShortenText("abcdefghij", truncated, 3, true, narrow), QString("a...j"));
    EXPECT_TRUE(truncated);
}

// Width 30 allows three units, but the third is the pair's first half, so only "ab" stays. Width
// 40 in the middle allows two units at each end, giving "ab" and "cd".
TEST(ShortenText, NeverSplitsASurrogatePair) {
    // "ab" + U+1F600 + "cd": five UTF-16 units.
    const QString text = QString("ab") + QString::fromUcs4(U"\U0001F600") + "cd";
    bool truncated = false;
    EXPECT_EQ(ShortenText(text, truncated, 30, false, tenPerChar), QString("ab..."));
    EXPECT_TRUE(truncated);
    EXPECT_EQ(ShortenText(text, truncated, 40, true, tenPerChar), QString("ab...cd"));
    // "abcd" + U+1F600 + "e": the last two units are the pair's second half and "e".
    const QString tail = QString("abcd") + QString::fromUcs4(U"\U0001F600") + "e";
    // Seven units; a two-unit tail would start inside the pair, so only "e" is kept.
    EXPECT_EQ(ShortenText(tail, truncated, 40, true, tenPerChar), QString("ab...e"));
}

// Cuts fall only between whole grapheme clusters. Width 50 would end inside the four-unit thumb,
// and width 30 inside the flag. Width 40 would keep "e" without its accent, so "abc" stays. In the
// last case a three-unit tail would begin at the lone accent, so only "gh" is kept.
TEST(ShortenText, NeverSplitsACharacterOfSeveralCodePoints) {
    bool truncated = false;
    struct Case {
        const char* text;
        int width;
        bool middle;
        const char* shortened;
    } cases[] = {
        // A thumb with its skin tone: four units, cut before it whole.
        {"abc👍🏽defgh", 50, false, "abc..."},
        // A flag: two regional indicators.
        {"ab🇬🇷cdefgh", 30, false, "ab..."},
        // A letter with a combining accent keeps its accent or goes with it.
        {"abce\u0301fghij", 40, false, "abc..."},
        {"abcdefe\u0301gh", 60, true, "abc...gh"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShortenText(QString::fromUtf8(c.text), truncated, c.width, c.middle, tenPerChar),
                  QString::fromUtf8(c.shortened))
            << c.text;
}

// With a real font, "w" fits at its advance plus one. 200 w's at a quarter of their width come
// back with an ellipsis and under half their length.
TEST(ShortenText, FontMetricsOverload) {
    const QFontMetrics metrics{QFont()};
    const QString text = QString(200, QLatin1Char('w'));
    bool truncated = true;
    EXPECT_EQ(ShortenText("w", truncated, metrics.horizontalAdvance("w") + 1, false, metrics),
              QString("w"));
    EXPECT_FALSE(truncated);
    const int maxWidth = metrics.horizontalAdvance(text) / 4;
    const QString shortened = ShortenText(text, truncated, maxWidth, false, metrics);
    EXPECT_TRUE(truncated);
    EXPECT_TRUE(shortened.endsWith("..."));
    EXPECT_GT(shortened.size(), 3);
    EXPECT_LT(shortened.size(), text.size() / 2);
}

// ---------------------------------------------------------------------------------------------
// MakePossessiveTitle

TEST(MakePossessiveTitle, Table) {
    // A name ending in s gets only an apostrophe, a name already ending in 's is kept, letter case
    // does not matter, and surrounding spaces are trimmed. addBookmarks appends " Bookmarks", and
    // an empty name gives "'s".
    const struct {
        const char* name;
        bool addBookmarks;
        const char* title;
    } cases[] = {
        {"James", false, "James'"},
        {"Anna", false, "Anna's"},
        {"James's", false, "James's"},
        {"Anna", true, "Anna's Bookmarks"},
        {"James", true, "James' Bookmarks"},
        {"James's", true, "James's Bookmarks"},
        {"  Anna  ", false, "Anna's"},
        {"JAMES", false, "JAMES'"},
        {"JAMES'S", false, "JAMES'S"},
        {"Default", true, "Default's Bookmarks"},
        {"", false, "'s"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MakePossessiveTitle(c.name, c.addBookmarks), QString(c.title)) << c.name;
}

// ---------------------------------------------------------------------------------------------
// ReplaceChar

TEST(ReplaceChar, Table) {
    // Only a one-character find is matched, and only the replacement's first character is used, so
    // the length never changes, as checked below.
    const struct {
        const char* text;
        const char* find;
        const char* replacement;
        const char* result;
    } cases[] = {
        {"a\\b\\c", "\\", "/", "a/b/c"},
        {"a\\b\\c", "/", "\\", "a\\b\\c"},
        {"aaa", "a", "b", "bbb"},
        {"abc", "", "x", "abc"},    // nothing to find
        {"abc", "ab", "x", "abc"},  // a longer find matches nothing
        {"abc", "b", "", "abc"},    // no replacement character
        {"abc", "b", "xyz", "axc"}, // only the first replacement character is used
        {"", "a", "b", ""},
        {"A&a", "a", "b", "A&b"}, // case matters
    };
    for (const auto& c : cases) {
        const QString result = ReplaceChar(c.text, c.find, c.replacement);
        EXPECT_EQ(result, QString(c.result)) << c.text;
        EXPECT_EQ(result.size(), QString(c.text).size());
    }
}

// ---------------------------------------------------------------------------------------------
// LoadCustomPicture

TEST(LoadCustomPicture, MissingPictureGivesNone) {
    // Unknown, empty and relative names all give a null picture.
    EXPECT_TRUE(LoadCustomPicture("rid_no_such_picture").isNull());
    EXPECT_TRUE(LoadCustomPicture("").isNull());
    EXPECT_TRUE(LoadCustomPicture("../pages/blank").isNull());
    // Calling again after a failure still answers.
    EXPECT_TRUE(LoadCustomPicture("rid_no_such_picture").isNull());
}

} // namespace
