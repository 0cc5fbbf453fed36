/*
 * Table-driven GoogleTest checks of the address helpers. CleanPageUrl trims an address in place
 * and reports whether it counts as a page under one of three modes. IsNicUrl recognises the
 * program's own schemes and reports a kind. The file also covers SplitAtHash, IsFileUrlFolder and
 * CanonicalizeUrl, and the string helpers TrimAtNull and RemoveChar. Each row pairs an input with
 * its exact result, and a failing row prints its input. The folder tests use SandboxTest, whose
 * root() and writeFile() give real paths, because their answers depend on what exists on disk.
 */
#include "navigation/UrlUtils.h"

#include "common/BuiltinAddresses.h"
#include "support/Sandbox.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

// An engine error page whose text after "#" is the address that failed; mode 1 hands that part
// back, mode 0 empties it and mode 2 keeps it whole.
const QString ErrorPage = QStringLiteral("res://shdoclc.dll/dnserror.htm#http://www.example.com/");

// ---------------------------------------------------------------------------------------------
// CleanPageUrl

struct CleanCase {
    QString address;
    // Chooses the rule set: blank pages, error pages and the program's own pages come out
    // differently in modes 0, 1 and 2.
    int mode;
    bool result;
    // The address as CleanPageUrl leaves it; rows that return false still check it, because a
    // false result may still trim, empty or cut the text.
    QString cleaned;
};

TEST(CleanPageUrl, Table) {
    const QString blank = BuiltinAddresses::BlankPage;
    const QString webInfo = BuiltinAddresses::WebInfoPage;
    // Worked example: "  about:blank  " returns false in every mode but is emptied only in mode 0
    // and merely trimmed otherwise, while an address starting with NUL returns false and is left
    // exactly as given, NUL included.
    const CleanCase cases[] = {
        // Empty addresses are no page.
        {"", 0, false, ""},
        {"   ", 1, false, ""},
        // Blank pages: emptied only in mode 0; trimmed in every mode.
        {"  about:blank  ", 0, false, ""},
        {"  about:blank  ", 1, false, "about:blank"},
        {"  about:blank  ", 2, false, "about:blank"},
        {"ABOUT:Blank", 0, false, ""},
        {blank, 0, false, ""},
        {blank.toUpper(), 0, false, ""},
        {blank, 2, false, blank},
        {blank, 1, false, blank}, // a "res://" page without "#" stays as it is
        {"http:///", 0, false, ""},
        {"HTTP:///", 2, false, "HTTP:///"},
        {"http:///", 1, false, "http:///"},
        // The engine's error pages.
        {ErrorPage, 0, false, ""},
        {ErrorPage, 1, false, "http://www.example.com/"},
        {ErrorPage, 2, false, ErrorPage},
        {"RES://SHDOCLC.DLL/navcancl.htm", 0, false, ""},
        {"res://shdoclc.dll/navcancl.htm", 2, false, "res://shdoclc.dll/navcancl.htm"},
        // The program's own pages are pages, except when recording history.
        {webInfo, 0, true, webInfo},
        {webInfo, 2, true, webInfo},
        {webInfo, 1, false, webInfo},
        {webInfo + "#http://x.example/", 1, false, "http://x.example/"},
        // Ordinary addresses.
        {"http://www.example.com/", 0, true, "http://www.example.com/"},
        {"  http://www.example.com/a?b#c ", 1, true, "http://www.example.com/a?b#c"},
        {"about:blankx", 0, true, "about:blankx"},
        {"file:///no/such/folder/", 2, true, "file:///no/such/folder/"},
        // Control characters.
        {QString("http://a.example/") + QChar(1) + "junk", 0, true, "http://a.example/"},
        {QString("http://a.example/") + QChar(1) + "x" + QChar(1), 1, true, "http://a.example/"},
        {QString(QChar(0)) + "http://a.example/", 0, false,
         QString(QChar(0)) + "http://a.example/"},
    };
    for (const auto& c : cases) {
        // A copy per row, because CleanPageUrl rewrites its argument by reference.
        QString address = c.address;
        EXPECT_EQ(CleanPageUrl(address, c.mode), c.result)
            << c.address.toStdString() << " mode " << c.mode;
        EXPECT_EQ(address, c.cleaned) << c.address.toStdString() << " mode " << c.mode;
    }
}

class CleanPageUrlFolderTest : public SandboxTest {};

// Only mode 2 consults the disk: an existing folder, the root included, is no page there, while
// modes 0 and 1 accept the same address unchanged.
TEST_F(CleanPageUrlFolderTest, FolderAddressIsNoPageInMode2Only) {
    QDir(root()).mkpath("pages");
    const QString folder = "file://" + root() + "/pages/";
    for (int mode : {0, 1}) {
        QString address = folder;
        EXPECT_TRUE(CleanPageUrl(address, mode)) << mode;
        EXPECT_EQ(address, folder);
    }
    // The leading blank shows that mode 2 still trims before it refuses.
    QString address = " " + folder;
    EXPECT_FALSE(CleanPageUrl(address, 2));
    EXPECT_EQ(address, folder);

    address = "file:///";
    EXPECT_FALSE(CleanPageUrl(address, 2));
    EXPECT_EQ(address, "file:///");

    const QString file = "file://" + writeFile("pages/a.htm", "<p>a</p>");
    address = file;
    EXPECT_TRUE(CleanPageUrl(address, 2));
    EXPECT_EQ(address, file);
}

// ---------------------------------------------------------------------------------------------
// IsNicUrl

TEST(IsNicUrl, Table) {
    // kindBefore is the out parameter's value before the call and kindAfter its required value
    // after. A specific prefix overwrites it, so "nicmain:" gives 8 whatever it held, while the
    // bare "nic:" prefix or a miss leaves it as it was.
    const struct {
        const char* address;
        int kindBefore;
        bool result;
        int kindAfter;
    } cases[] = {
        {"nic:surf.home", 0, true, 0},
        {"nic:surf.home", 5, true, 5}, // the plain prefix leaves the kind alone
        {"NIC:TEST", 0, true, 0},
        {"NICMAIN:nav.home", 0, true, 8},
        {"nicmain:nav.home", 3, true, 8},
        {"nicwebinfo:history", 0, true, 11},
        {"NicWebInfo:", 0, true, 11},
        {"nicsurfto:http://www.example.com/", 0, true, 10},
        {"nicicq:12345", 0, true, 7},
        {"nice:x", 3, false, 3},
        {"nicsurf:x", 0, false, 0},
        {"nic", 0, false, 0},
        {"", 0, false, 0},
        {" nic:x", 0, false, 0},
        {"http://www.example.com/nic:x", 4, false, 4},
    };
    // The prefix matches without regard to case but must open the address and end in ":"; a
    // leading blank, a prefix further in, "nice:" or "nicsurf:" all return false.
    for (const auto& c : cases) {
        int kind = c.kindBefore;
        EXPECT_EQ(IsNicUrl(c.address, kind), c.result) << c.address;
        EXPECT_EQ(kind, c.kindAfter) << c.address;
    }
}

// ---------------------------------------------------------------------------------------------
// SplitAtHash

TEST(SplitAtHash, Table) {
    // after picks the side of the first "#": true gives what follows it, false what precedes it.
    // With no "#" both give the whole address, and "a#b#c" shows that only the first "#" splits.
    const struct {
        const char* address;
        bool after;
        const char* part;
    } cases[] = {
        {"http://a/b#frag", true, "frag"},
        {"http://a/b#frag", false, "http://a/b"},
        {"http://a/b", true, "http://a/b"},
        {"http://a/b", false, "http://a/b"},
        {"a#b#c", true, "b#c"},
        {"a#b#c", false, "a"},
        {"#x", false, ""},
        {"#x", true, "x"},
        {"x#", true, ""},
        {"x#", false, "x"},
        {"", true, ""},
        {"", false, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitAtHash(c.address, c.after), QString(c.part)) << c.address << " " << c.after;
}

// ---------------------------------------------------------------------------------------------
// IsFileUrlFolder

class IsFileUrlFolderTest : public SandboxTest {};

// A folder, a folder whose name holds a blank, and a file inside the first folder are created
// before any row is checked.
TEST_F(IsFileUrlFolderTest, Table) {
    QDir(root()).mkpath("Folder");
    QDir(root()).mkpath("My Pages");
    writeFile("Folder/page.htm", "x");
    const QString r = root(); // absolute, begins with "/"
    const struct {
        QString address;
        bool folder;
    } cases[] = {
        {"file:///", true},
        {"FILE:///", true},
        {"file:////", true},
        {"file://" + r, true},
        {"file://" + r + "/", true},
        {"file:///" + r, true}, // leading slashes count as one
        {"file://" + r.mid(1), true},
        {"  File://" + r + "/Folder  ", true},
        {"file://" + r + "/Folder/", true},
        {"file://" + r + "/folder", false}, // paths are case-sensitive
        {"file://" + r + "/Folder/page.htm", false},
        {"file://" + r + "/missing", false},
        {"file://" + r + "/My Pages", true},
        {"file://" + r + "/My%20Pages/", true},
        {"file://", false},
        {"file:", false},
        {"", false},
        {r, false},
        {"http://" + r, false},
        {"file://" + r + QChar(0), false},
    };
    // The scheme matches without regard to case and surrounding blanks are trimmed; any run of
    // leading slashes counts as one, and a path lacking its leading slash is still read from the
    // root; "%20" is decoded before the lookup. An empty path, another scheme, a bare path or a
    // trailing NUL gives false.
    for (const auto& c : cases)
        EXPECT_EQ(IsFileUrlFolder(c.address), c.folder) << c.address.toStdString();
}

// ---------------------------------------------------------------------------------------------
// CanonicalizeUrl

struct CanonicalCase {
    QString address;
    QString canonical;
};

// Shared by both table tests, so each expected form is also fed back in. An empty expected string
// means no canonical form exists: no scheme, a blank in the host, or a scheme that does not start
// with a letter.
const CanonicalCase canonicalCases[] = {
    // Scheme and host in lower case; the path keeps its case.
    {"HTTP://WWW.Example.COM/Path/File.HTML", "http://www.example.com/Path/File.HTML"},
    {"http://www.example.com/", "http://www.example.com/"},
    // An empty path of a web address becomes "/".
    {"HTTP://WWW.Example.COM", "http://www.example.com/"},
    {"https://Example.com", "https://example.com/"},
    {"ftp://FTP.Example.com", "ftp://ftp.example.com/"},
    {"http://example.com?q=1", "http://example.com/?q=1"},
    {"http://example.com#top", "http://example.com/#top"},
    // Dot segments.
    {"http://example.com/a/./b/../c", "http://example.com/a/c"},
    {"http://example.com/../../a", "http://example.com/a"},
    {"http://example.com/a/..", "http://example.com/"},
    {"http://example.com/a/.", "http://example.com/a/"},
    {"http://example.com/a/b/../../../c/", "http://example.com/c/"},
    {"http://example.com/a..b/.c", "http://example.com/a..b/.c"},
    // Unsafe path characters are encoded; escapes stay; a stray "%" is encoded.
    {"http://example.com/a b", "http://example.com/a%20b"},
    {"http://example.com/x%20y", "http://example.com/x%20y"},
    {"http://example.com/50%/x%20y", "http://example.com/50%25/x%20y"},
    {"http://example.com/\xC3\xBC", "http://example.com/%C3%BC"},
    {"http://example.com/<a>", "http://example.com/%3Ca%3E"},
    // Query and fragment as typed.
    {"http://example.com/s?q=a b&x=%zz#Frag ment", "http://example.com/s?q=a b&x=%zz#Frag ment"},
    {"http://example.com/a b?c d", "http://example.com/a%20b?c d"},
    {"http://example.com/p#a?b", "http://example.com/p#a?b"},
    // Backslashes become slashes everywhere.
    {"http://example.com/a\\b\\c.htm", "http://example.com/a/b/c.htm"},
    {"http://example.com/a?x=\\y", "http://example.com/a?x=/y"},
    {"http:\\\\Example.com\\a", "http://example.com/a"},
    // Authority details.
    {"http://User:Pw@Example.COM:8080/x", "http://User:Pw@example.com:8080/x"},
    {"http://[::1]:8080/x", "http://[::1]:8080/x"},
    {"http://b\xC3\xBC"
     "cher.example/",
     "http://xn--bcher-kva.example/"},
    {"http:///", "http:///"},
    // Blanks around the address and a terminator.
    {"  http://example.com/  ", "http://example.com/"},
    {QString("http://example.com/x") + QChar(0) + "junk", "http://example.com/x"},
    // Other schemes.
    {"about:blank", "about:blank"},
    {"ABOUT:Blank", "about:Blank"},
    {"nic:surf.go(http://www.example.com/a b)", "nic:surf.go(http://www.example.com/a b)"},
    {"NICMAIN:nav.home", "nicmain:nav.home"},
    {"mailto:Someone@Example.com?subject=Hi there", "mailto:Someone@Example.com?subject=Hi there"},
    {"javascript:alert('a b')", "javascript:alert('a b')"},
    {BuiltinAddresses::BlankPage, BuiltinAddresses::BlankPage},
    {ErrorPage, ErrorPage},
    {"file:///", "file:///"},
    {"file:///home/User/My Docs/a.htm", "file:///home/User/My%20Docs/a.htm"},
    {"file:///tmp/../etc/", "file:///etc/"},
    // Addresses that cannot be canonicalised.
    {"", ""},
    {"   ", ""},
    {"www.example.com", ""},
    {"/just/a/path", ""},
    {"http://exa mple.com/", ""},
    {"1http://example.com/", ""},
};

TEST(CanonicalizeUrl, Table) {
    for (const auto& c : canonicalCases)
        EXPECT_EQ(CanonicalizeUrl(c.address), c.canonical) << c.address.toStdString();
}

// Canonicalising a canonical form must give it back unchanged; rows without one are skipped.
TEST(CanonicalizeUrl, CanonicalFormIsStable) {
    for (const auto& c : canonicalCases) {
        if (c.canonical.isEmpty()) continue;
        EXPECT_EQ(CanonicalizeUrl(c.canonical), c.canonical) << c.canonical.toStdString();
    }
}

// A 5000-character path must come back whole, so the result is not cut at that length.
TEST(CanonicalizeUrl, LongAddressIsKept) {
    const QString longPath = QString(5000, QLatin1Char('a'));
    EXPECT_EQ(CanonicalizeUrl("http://example.com/" + longPath), "http://example.com/" + longPath);
}

// ---------------------------------------------------------------------------------------------
// TrimAtNull and RemoveChar

TEST(TrimAtNull, Table) {
    // TrimAtNull keeps only what precedes the first NUL, so a leading NUL gives an empty string.
    const QChar nul(0);
    EXPECT_EQ(TrimAtNull("abc"), QString("abc"));
    EXPECT_EQ(TrimAtNull(QString("ab") + nul + "cd" + nul), QString("ab"));
    EXPECT_EQ(TrimAtNull(QString(nul) + "abc"), QString(""));
    EXPECT_EQ(TrimAtNull(""), QString(""));
}

// RemoveChar drops each occurrence of ch but keeps the character right after a dropped one: "a&&b"
// loses only the first "&", and "&&&" loses the first and third. A ch that is empty or longer than
// one character changes nothing, and matching is case-sensitive.
TEST(RemoveChar, Table) {
    const struct {
        const char* text;
        const char* ch;
        const char* result;
    } cases[] = {
        {"&File", "&", "File"}, {"Save &As", "&", "Save As"}, {"E&xit&", "&", "Exit"},
        {"a&&b", "&", "a&b"}, // of two adjacent ones only the first goes
        {"&&&", "&", "&"},      {"&a&b&", "&", "ab"},         {"abc", "&", "abc"},
        {"", "&", ""},          {"a&b", "", "a&b"},           {"a&b", "&b", "a&b"},
        {"A&a", "a", "A&"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RemoveChar(c.text, c.ch), QString(c.result)) << c.text << " " << c.ch;
}

} // namespace
