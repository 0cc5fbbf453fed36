// Imported bookmarks into our bookmarks file (under its lock, beside another copy's changes)
// and imported visits into our history file (merged, in time order, expiry applied).
#include "bookmarkeditor/EditorFixture.h"
#include "bookmarks/BookmarkFixture.h"
#include "history/HistoryTestSupport.h"
#include "import/BookmarkImport.h"
#include "import/BrowserProfiles.h"
#include "import/FirefoxImport.h"
#include "import/HistoryImport.h"
#include "import/ImportTestSupport.h"

namespace {

// Gives a compact text form of a record list, with level and title per record and "-" for a
// separator, so a whole tree can be compared as one string.
QString shape(const QList<BookmarkRecord>& records) {
    QStringList out;
    for (const BookmarkRecord& r : records)
        out << QString::number(r.Level) + ":" +
                   (r.Url == kSeparatorUrl ? QStringLiteral("-") : r.Title);
    return out.join(' ');
}

ImportedBookmarks firefoxFixture() {
    ImportedBookmarks read;
    QString error;
    // EXPECT is used here rather than ASSERT because an ASSERT cannot return from a function that
    // returns a value; on failure, the empty result makes the callers' checks fail.
    EXPECT_TRUE(FirefoxImport::ReadBookmarks(ImportFixture("firefox/places.sqlite"), read, error))
        << error.toStdString();
    return read;
}

} // namespace

TEST(ImportRecords, TheTreeBecomesOneFolderOfEntries) {
    // The imported tree is wrapped in one new level-1 folder named by the caller, with each child
    // one level deeper than its parent.
    const QList<BookmarkRecord> records =
        ImportedBookmarkRecords(firefoxFixture().root, "From Firefox (default-esr)");
    EXPECT_EQ(shape(records).toStdString(),
              "1:From Firefox (default-esr) 2:Bookmarks Toolbar 3:Party 🎉 time 3:Reisen – "
              "Straßen 4:Café crème à Paris 4:Straßenbahn über Köln 2:Bookmarks Menu "
              "3:Mozilla Firefox 4:Get Help 4:Customize Firefox 4:Get Involved 4:About Us "
              "3:Ελληνικά και 日本語 4:日本語のページ 4:Ελληνική σελίδα 3:-");
    // Folders carry kFolderUrl as their address and separators carry kSeparatorUrl with an empty
    // title. A bookmark's Data holds the time it was added, while the wrapping folder's Data is
    // empty.
    EXPECT_EQ(records[0].Url, kFolderUrl);
    EXPECT_EQ(records[1].Url, kFolderUrl);
    EXPECT_EQ(records[2].Url, "file:///tmp/ffx/pages/emoji.html");
    EXPECT_EQ(records[2].Data, "added=2026-12-13T12:19:29Z");
    EXPECT_EQ(records.last().Url, kSeparatorUrl);
    EXPECT_TRUE(records.last().Title.isEmpty());
    EXPECT_TRUE(records[0].Data.isEmpty());

    // A line break in a title would start a line of its own in the file.
    ImportedBookmark root = ImportedBookmark::folder(QString());
    ImportedBookmark b;
    b.title = "two\nlines\r\tand a tab";
    b.url = "https://example.org/";
    root.children << b;
    // Index 1 is used because index 0 is the wrapping folder. Each of "\n", "\r" and "\t" becomes
    // one blank, so "\r\t" gives two.
    EXPECT_EQ(ImportedBookmarkRecords(root, "F")[1].Title, "two lines  and a tab");
}

class ImportBookmarksTest : public BookmarkTest {};

TEST_F(ImportBookmarksTest, AFolderIsAddedUnderTheLockBesideAnotherCopysChange) {
    const QString file = bookmarkFile("mine.ndf3", "lev=1\nttl=Mine\nurl=http://mine/\n");
    state.bookmarksFile = file;
    // load returns the number of entries read, which is one here.
    ASSERT_EQ(load(LoadDefault), 1);
    // Another copy adds a bookmark after we loaded the file.
    StartupState otherState = state;
    // A second store over a copy of the state acts as another running copy working on the same
    // file.
    BookmarkStore other(BookmarkServices{*library, messages, otherState, nullptr, nullptr, {}, {}});
    int count = 0;
    other.kvLoadBookmarks(LoadDefault, QString(), count);
    ASSERT_TRUE(other.AddToBookmarks("http://other/", "Other's", "http://other/", "Other's"));

    const ImportedBookmarks read = firefoxFixture();
    QString error;
    // AddImportedBookmarks must take the file's lock and read its current contents before writing,
    // or the other copy's entry would be lost.
    ASSERT_TRUE(AddImportedBookmarks(
        *store, ImportedBookmarkRecords(read.root, "From Firefox (default-esr)"), error))
        << error.toStdString();

    // What the file holds when read afresh: ours, the other copy's, then the import.
    BookmarkStore fresh(BookmarkServices{*library, messages, otherState, nullptr, nullptr, {}, {}});
    // A third store loads the file from disk, so the test checks what was written rather than
    // either writer's in-memory table.
    fresh.kvLoadBookmarks(LoadReplace, file, count);
    ASSERT_FALSE(fresh.lastLoadFailed());
    const BookmarkTable& t = fresh.table();
    // The two existing entries plus the 16 import records listed in the previous test make 18,
    // indexed from 1.
    ASSERT_EQ(t.upperIndex(), 2 + 16);
    EXPECT_EQ(t.at(1).Title, "Mine");
    EXPECT_EQ(t.at(2).Title, "Other's");
    EXPECT_EQ(t.at(3).Title, "From Firefox (default-esr)");
    EXPECT_EQ(t.at(3).Level, 1);
    EXPECT_EQ(t.at(4).Title, "Bookmarks Toolbar");
    EXPECT_EQ(t.at(5).Data, "added=2026-12-13T12:19:29Z");
    // The separator from the import is the last entry.
    EXPECT_EQ(t.at(18).Url, kSeparatorUrl);
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.lastText().toStdString();
}

TEST_F(ImportBookmarksTest, TitlesInEveryScriptSurviveTheFileLetterForLetter) {
    const QString file = bookmarkFile("mine.ndf3", "");
    state.bookmarksFile = file;
    load(LoadDefault);
    struct Source {
        Browser browser;
        const char* folder;
    } sources[] = {{Browser::Firefox, "firefox"},
                   {Browser::Chromium, "chromium"},
                   {Browser::Falkon, "falkon"},
                   {Browser::Qutebrowser, "qutebrowser"}};
    // Each of the four profiles is imported in turn into the same file, each under its own folder.
    for (const Source& s : sources) {
        const BrowserProfile p = ProfileAt(s.browser, ImportFixture(s.folder));
        ImportedBookmarks read;
        QString error;
        ASSERT_TRUE(ReadProfileBookmarks(p, read, error)) << error.toStdString();
        ASSERT_TRUE(AddImportedBookmarks(
            *store, ImportedBookmarkRecords(read.root, p.importFolderTitle()), error))
            << error.toStdString();
    }
    int count = 0;
    BookmarkStore fresh(BookmarkServices{*library, messages, state, nullptr, nullptr, {}, {}});
    fresh.kvLoadBookmarks(LoadReplace, file, count);
    QStringList titles;
    for (int i = 1; i <= fresh.table().upperIndex(); ++i)
        titles << fresh.table().at(i).Title;
    // Each shared title must come back unchanged once per import.
    for (const QString& title : ScriptTitles())
        EXPECT_EQ(titles.count(title), 4) << title.toStdString();
    // This folder title appears in only three of the four imports.
    EXPECT_EQ(titles.count("Reisen – Straßen"), 3);
}

TEST_F(ImportBookmarksTest, TheBuiltInFileIsNeverWrittenOver) {
    // With no bookmarks file named, the built-in file is loaded.
    load(LoadDefault); // the built-in default file
    const QByteArray builtIn = read(state.bookmarksFile);
    // The import has to save elsewhere through a save dialog, and the empty answer cancels that
    // dialog.
    dialogAnswers << ""; // the save dialog is cancelled
    QString error;
    EXPECT_FALSE(AddImportedBookmarks(
        *store, ImportedBookmarkRecords(firefoxFixture().root, "From Firefox (x)"), error));
    EXPECT_EQ(read(state.bookmarksFile), builtIn);
    // The cancelled import leaves the in-memory table unchanged as well as the built-in file.
    EXPECT_EQ(store->table().upperIndex(), 2); // the table is as it was
    EXPECT_FALSE(error.isEmpty());
}

class ImportHistoryTest : public HistoryTest {
protected:
    // Imported visits carry times in milliseconds since the epoch, while stored records use serial
    // days; these two helpers produce both from the same text.
    static qint64 ms(const char* iso) {
        return QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate).toMSecsSinceEpoch();
    }
    static double serial(const char* iso) {
        return ToHistoryDate(QDateTime::fromString(QString::fromLatin1(iso), Qt::ISODate));
    }
    // Anything last visited before the cutoff expires, whether it is already stored or being
    // imported.
    QDateTime cutoff = QDateTime::fromString("2026-11-01T00:00:00Z", Qt::ISODate);
};

TEST_F(ImportHistoryTest, VisitsAreMergedOneRecordPerAddressNewestLast) {
    writeRecords({record("http://kept.example/", "Kept", serial("2026-12-01T10:00:00Z"),
                         serial("2026-12-01T10:00:00Z"), 1),
                  record("http://both.example/", "Ours", serial("2026-12-02T10:00:00Z"),
                         serial("2026-12-05T10:00:00Z"), 2),
                  record("http://old.example/", "Old", serial("2026-10-01T10:00:00Z"),
                         serial("2026-10-01T10:00:00Z"), 1)});
    // The first visit names a stored address with different letter case and a fragment, so it
    // merges with that record. The third visit is older than the cutoff, and the script and blank
    // addresses are refused.
    const QList<ImportedVisit> visits = {
        {"HTTP://BOTH.example/#part", "Theirs", ms("2026-11-20T10:00:00Z"),
         ms("2026-12-08T10:00:00Z"), 3},
        {"http://new.example/", "Νέα σελίδα", ms("2026-12-03T10:00:00Z"),
         ms("2026-12-03T12:00:00Z"), 4},
        {"http://expired.example/", "Gone", ms("2026-09-01T10:00:00Z"), ms("2026-09-02T10:00:00Z"),
         1},
        {"javascript:alert(1)", "Script", ms("2026-12-03T10:00:00Z"), ms("2026-12-03T10:00:00Z"),
         1},
        {"about:blank", "", ms("2026-12-03T10:00:00Z"), ms("2026-12-03T10:00:00Z"), 1},
    };
    HistoryFile::MergeCounts counts;
    ASSERT_TRUE(ImportVisits(*history, visits, cutoff, &counts))
        << history->lastError().toStdString();
    EXPECT_EQ(counts.added, 2);
    EXPECT_EQ(counts.merged, 1);
    EXPECT_EQ(counts.refused, 2);
    // The expired count covers both the imported old visit and the stored old record.
    EXPECT_EQ(counts.expired, 2);

    QList<HistoryRecord> live;
    ASSERT_TRUE(history->ReadLiveRecords(live));
    ASSERT_EQ(live.size(), 3);
    EXPECT_EQ(live[0].address, "http://kept.example/");
    EXPECT_EQ(live[1].address, "http://new.example/");
    // The merged record takes the newer visit's spelling and title and adds the counts, 2 + 3 = 5.
    // It keeps the earlier first visit and the later last visit, and it comes after the others
    // because records are kept in last-visit order.
    EXPECT_EQ(live[2].address, "HTTP://BOTH.example/"); // the newer visit's spelling
    EXPECT_EQ(live[2].title, "Theirs");
    EXPECT_EQ(live[2].visitCount, 5);
    EXPECT_DOUBLE_EQ(live[2].firstVisit, serial("2026-11-20T10:00:00Z"));
    EXPECT_DOUBLE_EQ(live[2].lastVisit, serial("2026-12-08T10:00:00Z"));
    EXPECT_EQ(live[1].visitCount, 4);
    // Converting milliseconds to serial days loses a little precision, hence the tolerance.
    EXPECT_NEAR(live[1].lastVisit, serial("2026-12-03T12:00:00Z"), 1e-6);
    // Expired and merged records are removed rather than left blank, so the file holds only the
    // header and the three live records.
    EXPECT_EQ(recordCount(), 4); // header + 3: no blanked records left behind
    // The history file is left read-only after the import.
    EXPECT_TRUE(isReadOnly());

    // The same history taken in again counts no visit twice.
    ASSERT_TRUE(ImportVisits(*history, visits, cutoff, &counts));
    // Importing the same visits a second time must not raise any count.
    ASSERT_TRUE(history->ReadLiveRecords(live));
    ASSERT_EQ(live.size(), 3);
    EXPECT_EQ(live[2].visitCount, 5);
    EXPECT_EQ(live[1].visitCount, 4);

    // A visit recorded afterwards finds the one record and moves it to the end.
    now = QDateTime::fromString("2026-12-10T10:00:00Z", Qt::ISODate);
    // The fixture's clock reads now, so the assignment above moves the time HistoryFile sees.
    // Recording then finds the existing imported record and rewrites it at the end.
    ASSERT_TRUE(history->RecordVisit("http://new.example/", "Again"));
    EXPECT_EQ(liveAddresses(),
              QStringList({"http://kept.example/", "HTTP://BOTH.example/", "http://new.example/"}));
}

TEST_F(ImportHistoryTest, AFirefoxProfileFillsAnEmptyHistory) {
    QList<ImportedVisit> visits;
    QString error;
    ASSERT_TRUE(FirefoxImport::ReadHistory(ImportFixture("firefox/places.sqlite"), visits, error));
    HistoryFile::MergeCounts counts;
    ASSERT_TRUE(ImportVisits(*history, visits, cutoff, &counts));
    // All five visits in the fixture are new here, and the cutoff expires none of them.
    EXPECT_EQ(counts.added, 5);
    QList<HistoryRecord> live;
    ASSERT_TRUE(history->ReadLiveRecords(live));
    ASSERT_EQ(live.size(), 5);
    // Records are kept in ascending order of last visit.
    for (int i = 1; i < live.size(); ++i)
        EXPECT_LE(live[i - 1].lastVisit, live[i].lastVisit);
    EXPECT_EQ(live.last().address, "file:///tmp/ffx/pages/fr.html");
    EXPECT_EQ(live.last().visitCount, 3);
}

class ImportEditorTest : public EditorTest {};

TEST_F(ImportEditorTest, TheEditorsImportTakesAnotherBrowsersFileByItsContent) {
    openSample();
    // Falkon's bookmarks under a name that says nothing.
    const QString copy = root() + "/some file";
    // The copy's name gives no hint of its kind, so Import must recognise the file by its content.
    ASSERT_TRUE(QFile::copy(ImportFixture("falkon/bookmarks.json"), copy));
    openAnswers << copy;
    editor->Import();
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.lastText().toStdString();
    // The new folder's title is built from the source kind and the name of the folder the file was
    // read from.
    const QString folder = "From Falkon (" + QFileInfo(root()).fileName() + ")";
    EXPECT_EQ(saved().toStdString(),
              ("1:F 2:a 2:b 1:c 1:E 1:" + folder +
               " 2:Bookmarks Toolbar 3:Reisen – Straßen 4:Café crème à Paris 4: 4:Straßenbahn "
               "über Köln 3:Party 🎉 time 2:Bookmarks Menu 3:日本語のページ 2:Unsorted "
               "Bookmarks 3:Ελληνική σελίδα")
                  .toStdString());
    QString shown = saved();
    // The saved form shows a separator as an empty title, while the tree shows it as
    // "<separator>".
    EXPECT_EQ(Shape(editor->tree()), shown.replace(" 4: ", " 4:<separator> "));
    // The main window is told of the change once.
    EXPECT_EQ(window.received, 1);

    // A file of a kind we read but cannot use: its error, naming it; nothing changes.
    const QString damaged = root() + "/damaged";
    writeFile("damaged", "{\"roots\": {\"bookmark_menu\": [");
    openAnswers << damaged;
    editor->Import();
    // The error names the damaged file, and the tree stays as it was.
    EXPECT_TRUE(messages.lastText().contains(damaged)) << messages.lastText().toStdString();
    EXPECT_EQ(Shape(editor->tree()), shown);
}
