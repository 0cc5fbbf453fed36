// Two running copies of the browser sharing one bookmarks file, each adding pages at once.

#include "support/TwoCopies.h"
#include "bookmarks/BookmarkFile.h"
#include "bookmarks/BookmarkStore.h"
#include "common/Startup.h"
#include "common/StartupState.h"
#include "support/Sandbox.h"

#include <QFile>

namespace {
// Each copy adds this many pages, so the shared file should end with 1 + 2 × 20 = 41 entries.
constexpr int kAddsPerCopy = 20;

// What a main window does when it hears that the bookmarks changed: it builds its menu again.
class MenuWindow : public ShellMessageReceiver {
public:
    explicit MenuWindow(BookmarkStore& store) : m_store(store) {}
    // A Bookmarks message makes the copy reload the shared file and rebuild its menu; every
    // message is reported as handled.
    bool shellMessage(ShellMessage message, int) override {
        int count = 0;
        if (message == ShellMessage::Bookmarks) m_store.kvLoadBookmarks(RebuildMenu, {}, count);
        return true;
    }

private:
    BookmarkStore& m_store;
};

// Builds a level-1 bookmark entry for seeding the shared file.
BookmarkRecord bookmark(const QString& title, const QString& url) {
    BookmarkRecord r;
    r.Kind = BookmarkRecord::Bookmark;
    r.Level = 1;
    r.Title = title;
    r.Url = url;
    return r;
}
} // namespace

// One copy: loads the shared file, then adds its pages while the other copy adds its own.
TEST(TwoCopiesOfBookmarks, OneCopyAdding) {
    const CopyUnderTest copy = CopyUnderTest::fromEnvironment();
    // A negative number means the test was run directly rather than started by runCopies, so it
    // skips.
    if (copy.number < 0) GTEST_SKIP() << "a copy started by TwoCopiesAddingAtOnceLoseNothing";
    CopyProfile profile(copy.shared);
    ASSERT_TRUE(profile.open());
    ShellMessages& shell = profile.shell;
    ScriptedMessageBox& messages = profile.messages;
    StartupState state;
    state.programFolder = copy.shared + "/prog/";
    state.userKey = UserKeyFor(QString());
    // Both copies point at the same file in the shared prog folder.
    state.bookmarksFile = state.programFolder + "mine.ndf3";
    BookmarkStore store(
        BookmarkServices{profile.library, messages, state, &shell, nullptr, {}, {}});
    MenuWindow window(store);
    shell.addReceiver(&window);
    int count = 0;
    store.kvLoadBookmarks(LoadDefault, {}, count);
    // Count 1 is the single seeded "Kept" entry.
    ASSERT_EQ(count, 1);

    // Both copies wait here until each has loaded, so that their adds overlap.
    ASSERT_TRUE(copy.meet("ready"));
    for (int i = 0; i < kAddsPerCopy; ++i) {
        const QString url = QString("http://copy%1.example/%2").arg(copy.number).arg(i);
        ASSERT_TRUE(store.AddToBookmarks(url, "Page", url, "Page"));
        // Runs pending events between adds, so change messages from the other copy reach the
        // MenuWindow.
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(copy.meet("done"));
    shell.removeReceiver(&window);
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.lastText().toStdString();
}

TEST_F(SandboxTest, TwoCopiesAddingAtOnceLoseNothing) {
    BookmarkTable table;
    table.append(bookmark("Kept", "http://kept.example/"));
    writeFile("prog/mine.ndf3", BookmarkFile::Write(table, BookmarkFile::Header("X", false)));
    QString log;
    // Starts two processes, each running OneCopyAdding against this sandbox's root.
    ASSERT_TRUE(runCopies("TwoCopiesOfBookmarks.OneCopyAdding", root(), 2, &log))
        << log.toStdString();

    QFile file(programDir() + "mine.ndf3");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    BookmarkTable after;
    ASSERT_TRUE(BookmarkFile::ReadEntries(file.readAll(), after, 0));
    QStringList urls;
    // Entries are read from index 1 up to and including upperIndex.
    for (int i = 1; i <= after.upperIndex(); ++i)
        urls << after.at(i).Url;
    // The kept entry plus 20 pages from each of the two copies gives 41; a lost add shows as a
    // shorter list.
    EXPECT_EQ(urls.size(), 1 + 2 * kAddsPerCopy) << urls.join(' ').toStdString();
    EXPECT_TRUE(urls.contains("http://kept.example/"));
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < kAddsPerCopy; ++i)
            EXPECT_TRUE(urls.contains(QString("http://copy%1.example/%2").arg(c).arg(i)))
                << "copy " << c << " page " << i;
}
