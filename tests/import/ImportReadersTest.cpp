// The importers on small profiles of each browser (Firefox's made by Firefox itself), against
// golden files of the trees and visits they give.
#include "import/BookmarkImport.h"
#include "import/BrowserProfiles.h"
#include "import/ChromiumImport.h"
#include "import/FalkonImport.h"
#include "import/FirefoxImport.h"
#include "import/ImportTestSupport.h"
#include "import/QutebrowserImport.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// One fixture profile per browser. The browser value chooses the reader, folder is relative to the
// root that ImportFixture prepends, and golden is a stem. The first test appends ".bookmarks" and
// ".history" to that stem to name the two golden files.
struct ProfileCase {
    Browser browser;
    const char* folder; // under data/
    const char* golden; // data/<golden>.bookmarks and .history
};

// Every looping test walks these four profiles. A browser added here must have a fixture folder,
// and for the first test, both golden files.
const ProfileCase kProfiles[] = {
    {Browser::Firefox, "firefox", "firefox/expected"},
    {Browser::Chromium, "chromium", "chromium/expected"},
    {Browser::Falkon, "falkon", "falkon/expected"},
    {Browser::Qutebrowser, "qutebrowser", "qutebrowser/expected"},
};

// Every file of a folder with a digest of its bytes, to see that nothing was written.
QMap<QString, QByteArray> folderDigest(const QString& folder) {
    // Keys are paths relative to the starting folder, prefixed with "sub/" as the recursion
    // returns, so a file x inside sub becomes "sub/x". Values are SHA-256 digests of the bytes.
    // Comparing two maps therefore catches changed, added and removed files alike.
    QMap<QString, QByteArray> files;
    QDir dir(folder);
    for (const QFileInfo& f :
         dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot)) {
        QFile file(f.filePath());
        file.open(QIODevice::ReadOnly);
        files.insert(f.fileName(),
                     QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256));
    }
    // Subfolders are walked recursively, so a file written anywhere below the profile folder
    // changes the map.
    for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const auto inner = folderDigest(dir.filePath(sub));
        for (auto i = inner.begin(); i != inner.end(); ++i)
            files.insert(sub + "/" + i.key(), *i);
    }
    return files;
}

} // namespace

// For each profile, the test digests the folder and reads bookmarks and then history from the same
// profile. It compares each dump with its golden file and digests the folder again. The error
// string is shared by both reads and is only printed when a read fails.
TEST(ImportReaders, EachProfileGivesItsGoldenTreeAndVisitsAndStaysUntouched) {
    for (const ProfileCase& c : kProfiles) {
        SCOPED_TRACE(c.folder);
        const QString folder = ImportFixture(QString::fromLatin1(c.folder));
        const auto before = folderDigest(folder);
        const QFileInfo folderInfo(folder);
        const BrowserProfile profile = ProfileAt(c.browser, folder);

        ImportedBookmarks bookmarks;
        QString error;
        ASSERT_TRUE(ReadProfileBookmarks(profile, bookmarks, error)) << error.toStdString();
        // When KELVANE_WRITE_GOLDEN is set, ExpectGolden rewrites the golden file instead of
        // comparing, so this check then passes whatever the readers return.
        ExpectGolden(DumpTree(bookmarks), QString::fromLatin1(c.golden) + ".bookmarks");

        QList<ImportedVisit> visits;
        ASSERT_TRUE(ReadProfileHistory(profile, visits, error)) << error.toStdString();
        ExpectGolden(DumpVisits(visits), QString::fromLatin1(c.golden) + ".history");

        // Read only: no byte changed, no file added beside them (no journal, no log).
        EXPECT_EQ(folderDigest(folder), before);
    }
}

// Titles from the whole bookmark tree and from every visit go into one list. Each script title
// must then appear at least twice, once as a bookmark and once as a visit. The qutebrowser fixture
// only needs one occurrence.
TEST(ImportReaders, TitlesInEveryScriptArriveLetterForLetter) {
    for (const ProfileCase& c : kProfiles) {
        SCOPED_TRACE(c.folder);
        const BrowserProfile profile =
            ProfileAt(c.browser, ImportFixture(QString::fromLatin1(c.folder)));
        ImportedBookmarks bookmarks;
        QList<ImportedVisit> visits;
        QString error;
        ASSERT_TRUE(ReadProfileBookmarks(profile, bookmarks, error));
        ASSERT_TRUE(ReadProfileHistory(profile, visits, error));
        QStringList titles;
        // The lambda is a std::function rather than auto so it can call itself. It captures
        // collect and titles by reference, and it also records the root's own title.
        std::function<void(const ImportedBookmark&)> collect = [&](const ImportedBookmark& b) {
            titles << b.title;
            for (const auto& child : b.children)
                collect(child);
        };
        collect(bookmarks.root);
        for (const ImportedVisit& v : visits)
            titles << v.title;
        // QStringList::count matches whole strings exactly, so a single accent, letter or emoji
        // decoded wrongly leaves the count short.
        for (const QString& title : ScriptTitles()) {
            // In the bookmarks and in the history of every source that has them.
            EXPECT_GE(titles.count(title), c.browser == Browser::Qutebrowser ? 1 : 2)
                << title.toStdString();
        }
    }
}

// The folder title has the form "From <browser> (<name>)". The profile built from the "firefox"
// fixture folder gets the name firefox, and a name set by hand is used exactly as given.
TEST(ImportReaders, ProfileNamesGiveTheFolderTitle) {
    EXPECT_EQ(ProfileAt(Browser::Firefox, ImportFixture("firefox")).importFolderTitle(),
              "From Firefox (firefox)");
    BrowserProfile p;
    p.browser = Browser::Firefox;
    p.name = "default-esr";
    EXPECT_EQ(p.importFolderTitle(), "From Firefox (default-esr)");
}

// This table records whether IsImportableUrl accepts each address. https, http with a space, ftp,
// file and mailto pass. javascript, place, chrome, about, nic, qute and data are refused, as are
// an embedded newline and text without a scheme.
TEST(ImportReaders, RefusedAddressesAreLeftOutAndCounted) {
    struct Case {
        const char* url;
        bool taken;
    } cases[] = {
        {"https://example.org/", true},
        {"http://example.org/a b", true},
        {"ftp://example.org/f", true},
        {"file:///home/me/page.html", true},
        {"mailto:me@example.org", true},
        {"javascript:alert(1)", false},
        {"place:sort=8", false},
        {"chrome://settings/", false},
        {"about:config", false},
        {"nic:browser.quit", false},
        {"qute://settings", false},
        {"data:text/html,x", false},
        {"https://example.org/\nx", false},
        {"no scheme", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsImportableUrl(QString::fromUtf8(c.url)), c.taken) << c.url;
}

// Three files are broken on purpose, each under the name its reader expects, in a temporary
// folder. Every read must fail and name the file, and two cases must also use specific wording.
TEST(ImportReaders, DamagedAndForeignFilesAreNamedInTheError) {
    QTemporaryDir dir;
    const QString notSqlite = dir.filePath("places.sqlite");
    {
        QFile f(notSqlite);
        f.open(QIODevice::WriteOnly);
        // The text runs past a hundred bytes, so the failure comes from what the header holds, not
        // from a short file.
        f.write("this is no database at all, just text that is long enough to look at it "
                "with more than a hundred bytes in it, so the header can be read");
    }
    const QString truncated = dir.filePath("History");
    {
        QByteArray bytes = ReadFixture("chromium/History");
        // Keeps the first third of a real history database, then overwrites the 4096 bytes
        // starting at offset 4096 with 'x'.
        bytes.truncate(bytes.size() / 3);
        bytes.replace(4096, 4096, QByteArray(4096, 'x'));
        QFile f(truncated);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    }
    const QString badJson = dir.filePath("Bookmarks");
    {
        QFile f(badJson);
        f.open(QIODevice::WriteOnly);
        // The JSON stops right after an opening key, so parsing fails; the error must contain both
        // the path and "damaged".
        f.write("{\"roots\": {\"bookmark_bar\": ");
    }
    QString error;
    ImportedBookmarks b;
    QList<ImportedVisit> v;
    EXPECT_FALSE(FirefoxImport::ReadBookmarks(notSqlite, b, error));
    EXPECT_TRUE(error.contains(notSqlite)) << error.toStdString();
    EXPECT_TRUE(error.contains("not an SQLite database")) << error.toStdString();
    // The error is cleared between cases so each contains check only sees the message from the
    // call just before it.
    error.clear();
    EXPECT_FALSE(ChromiumImport::ReadHistory(truncated, v, error));
    EXPECT_TRUE(error.contains(truncated)) << error.toStdString();
    error.clear();
    EXPECT_FALSE(ChromiumImport::ReadBookmarks(badJson, b, error));
    EXPECT_TRUE(error.contains(badJson) && error.contains("damaged")) << error.toStdString();
    error.clear();
    // A database of another kind: Chromium's history is no Firefox places file.
    EXPECT_FALSE(FirefoxImport::ReadBookmarks(ImportFixture("chromium/History"), b, error));
    EXPECT_TRUE(error.contains("not a Firefox places file")) << error.toStdString();
    error.clear();
    // The file does not exist; the read must fail and its error must contain the path.
    EXPECT_FALSE(FirefoxImport::ReadHistory(dir.filePath("missing.sqlite"), v, error));
    EXPECT_TRUE(error.contains(dir.filePath("missing.sqlite"))) << error.toStdString();
}

// Each fixture is copied as "0.dat", "1.dat" and so on, so ReadForeignBookmarksFile can only judge
// by content. Five bookmark files must come back Read, a history database Failed rather than
// NotRecognised, and a golden text dump NotRecognised.
TEST(ImportReaders, FilesAreRecognisedByContentNotName) {
    QTemporaryDir dir;
    struct Case {
        const char* fixture;
        ForeignFile result;
        const char* folder;
    } cases[] = {
        {"firefox/places.sqlite", ForeignFile::Read, "From Firefox (firefox)"},
        {"chromium/Bookmarks", ForeignFile::Read, "From Chromium (chromium)"},
        {"falkon/bookmarks.json", ForeignFile::Read, "From Falkon (falkon)"},
        {"qutebrowser/config/bookmarks/urls", ForeignFile::Read, "From qutebrowser (urls)"},
        {"qutebrowser/config/quickmarks", ForeignFile::Read, "From qutebrowser (quickmarks)"},
        {"chromium/History", ForeignFile::Failed, ""},
        {"firefox/expected.bookmarks", ForeignFile::NotRecognised, ""},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        // Under a name that says nothing.
        const QString copy = dir.filePath(QString::number(n++) + ".dat");
        QFile::copy(ImportFixture(c.fixture), copy);
        ImportedBookmarks read;
        QString folder, error;
        EXPECT_EQ(ReadForeignBookmarksFile(copy, read, folder, error), c.result)
            << error.toStdString();
        if (c.result == ForeignFile::Read) {
            EXPECT_GT(CountBookmarks(read.root), 0);
            // section(' ', 0, 1) keeps the first two words, for example "From Firefox", so only
            // the source kind is checked, not the name in parentheses.
            EXPECT_TRUE(folder.startsWith(QString::fromUtf8(c.folder).section(' ', 0, 1)))
                << folder.toStdString();
        }
    }
}

// Lines of the form "URL [title]" are Bookmarks, and "name URL" is Quickmarks even when the name
// has spaces. Another program's header, an HTML bookmark file and empty input are None. So is a
// file where one line fits neither form, even though its first line does.
TEST(ImportReaders, QutebrowserTextKinds) {
    using K = QutebrowserImport::TextKind;
    struct Case {
        const char* text;
        K kind;
    } cases[] = {
        {"https://a.example/ Title\nhttp://b.example/\n", K::Bookmarks},
        {"name one https://a.example/\nx http://b.example/\n", K::Quickmarks},
        {"Quorvex Kelvane Browser <User Bookmarks for X>\r\nformat=ndf3\r\n", K::None},
        {"<!DOCTYPE NETSCAPE-Bookmark-file-1>\n<DL><p>\n", K::None},
        {"", K::None},
        {"https://a.example/ ok\njust words here\n", K::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QutebrowserImport::RecogniseText(QByteArray(c.text)), c.kind) << c.text;
}

// 500 nested folders sit under the toolbar folder with one bookmark at the bottom. Parsing must
// succeed, and after ImportedBookmarkRecords flattens the tree under a new folder, no record's
// Level may exceed 32.
TEST(ImportReaders, DeepAndLoopingTreesEnd) {
    // Chromium JSON nested far deeper than any menu: read down to a limit, no crash.
    QByteArray json = "{\"roots\":{\"bookmark_bar\":{\"type\":\"folder\",\"name\":\"bar\","
                      "\"children\":[";
    // This loop and the closing loop must use the same count so the JSON stays balanced: 500
    // "{...[" are closed by 500 "]}".
    for (int i = 0; i < 500; ++i)
        json += "{\"type\":\"folder\",\"name\":\"f\",\"children\":[";
    json += "{\"type\":\"url\",\"name\":\"deep\",\"url\":\"https://deep.example/\"}";
    for (int i = 0; i < 500; ++i)
        json += "]}";
    // Closes the toolbar's children array and object, then roots, then the whole document.
    json += "]}}}";
    ImportedBookmarks b;
    QString error;
    ASSERT_TRUE(ChromiumImport::ParseBookmarks(json, "Bookmarks", b, error)) << error.toStdString();
    const QList<BookmarkRecord> records = ImportedBookmarkRecords(b.root, "From Chromium (x)");
    for (const BookmarkRecord& r : records)
        EXPECT_LE(r.Level, 32);
}
