/*
 * Drives BookmarkStore through the fixture: kvLoadBookmarks in its LoadDefault, LoadReplace,
 * LoadMerge and RebuildMenu modes, and bmkSave and SaveScrambled with the scripted save dialog. It
 * also covers OfferDefaultBookmarksFile, AddToBookmarks with its shell message, and
 * BuildBookmarksPage. Each test checks the table, the menu, the current and default file names,
 * the shown messages and the files on disk afterwards. FileSizeLimit, permission changes, symlinks
 * and a missing key make reads and writes fail. Every failure must be reported, while older files
 * keep their bytes and no stray file is left.
 */
#include "BookmarkFixture.h"

#include "bookmarks/BookmarkFile.h"
#include "bookmarks/BookmarksPage.h"
#include "platform/KvError.h"
#include "platform/ShellMessages.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QThread>
#include <sys/stat.h>
#include <unistd.h>

// With no file at the default path, LoadDefault writes the built-in two-entry file there with a
// header naming "User", loads it, and shows no message.
TEST_F(BookmarkTest, FreshProfileWritesAndLoadsTheBuiltInFile) {
    EXPECT_EQ(load(LoadDefault), 2);
    EXPECT_EQ(titles(), QStringList({"Kelvane Browser", "Free Email Account"}));
    EXPECT_EQ(store->table().at(1).Comment, "Kelvane Browser Official site");
    EXPECT_TRUE(store->table().at(1).Url.endsWith("/browser/"));
    EXPECT_EQ(store->CurrentBookmarksFile(), programDir() + "kvbmk_Kelvane.qvx");
    EXPECT_TRUE(
        read(programDir() + "kvbmk_Kelvane.qvx")
            .startsWith("Quorvex Kelvane Browser <User Bookmarks for User>\r\nformat=ndf3\r\n"));
    EXPECT_FALSE(menu->showsEmpty());
    EXPECT_TRUE(menu->editEnabled());
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(BookmarkTest, RefusedFilesEmptyTheTableAndLeaveTheFileAlone) {
    const QByteArray plain = "lev=1\nttl=A\nurl=http://a/\n";
    struct Case {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"links.qvx", "Quorvex\r\nformat=ndf4\r\n\r\nlev=1\r\nttl=A\r\n"},
        {"nofmt.qvx", "just text\r\n"},
        {"empty.qvx", ""},
        {"level40.qvx", "Q\r\nformat=ndf3\r\nlev=1\r\nttl=A\r\nlev=40\r\nttl=B\r\n"},
        {"neg.qvx", "Q\r\nformat=ndf3\r\nlev=-1\r\nttl=A\r\n"},
        {"huge.qvx", "Q\r\nformat=ndf3\r\nlev=70000\r\nttl=A\r\n"},
    };
    // Each round first loads a good one-entry file, so a refusal has to empty a table that held
    // something. The refused files have another format line, no format line, no bytes, a level
    // above the menu range, a negative level, or a level beyond 16 bits.
    for (const Case& c : cases) {
        bookmarkFile("good.qvx", plain);
        ASSERT_EQ(load(LoadReplace, root() + "/good.qvx"), 1);
        messages.clear();
        const QString path = writeFile(c.name, c.bytes);
        EXPECT_EQ(load(LoadReplace, path), 0) << c.name;
        EXPECT_TRUE(store->table().isEmpty()) << c.name;
        EXPECT_EQ(store->CurrentBookmarksFile(), "") << c.name;
        // A refused load clears the current file name and leaves a disabled "(Empty)" item with
        // editing off.
        EXPECT_TRUE(menu->showsEmpty() && !menu->editEnabled()) << c.name;
        ASSERT_EQ(menu->children(-1).size(), 1) << c.name;
        EXPECT_EQ(menu->children(-1)[0].caption, "(Empty)");
        EXPECT_FALSE(menu->children(-1)[0].enabled);
        EXPECT_EQ(messages.lastText(), kLoadError) << c.name;
        EXPECT_EQ(messages.shown().size(), 1) << c.name;
        // The refused file keeps its bytes, so a load never rewrites what it could not read.
        EXPECT_EQ(read(path), c.bytes) << c.name;
    }
    // A file that does not exist also loads nothing.
    EXPECT_EQ(load(LoadReplace, root() + "/missing.qvx"), 0);
}

TEST_F(BookmarkTest, MissingDefaultFileThatCannotBeWrittenShowsBothMessages) {
    state.bookmarksFile = programDir() + "kvbmk_Kelvane.qvx";
    // Owner read and search only, so nothing can be created in the program folder. If the probe
    // still opens, this process ignores permissions and the test cannot run.
    QFile::setPermissions(programDir(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    if (QFile(programDir() + "probe").open(QIODevice::WriteOnly)) GTEST_SKIP() << "running as root";
    // The built-in file cannot be written, so the load shows the not-found message first and then
    // the load error.
    EXPECT_EQ(load(LoadDefault), 0);
    ASSERT_EQ(messages.shown().size(), 2);
    EXPECT_TRUE(messages.shown()[0].text.startsWith(
        "An unexpected error has occurred. The\nfollowing file was not found:\n\n"));
    EXPECT_EQ(messages.shown()[1].text, kLoadError);
}

TEST_F(BookmarkTest, MergeAppendsAndCountsTheNewEntries) {
    bookmarkFile("five.ndf3",
                 "lev=1\nttl=1\nlev=1\nttl=2\nlev=1\nttl=3\nlev=1\nttl=4\nlev=1\nttl=5\n");
    bookmarkFile("three.ndf3", "com=ignored\nlev=1\nttl=a\nlev=2\nttl=b\nlev=1\nttl=c\n");
    ASSERT_EQ(load(LoadReplace, root() + "/five.ndf3"), 5);
    // LoadMerge returns only the number of entries it added, here 3 on top of 5. It starts at the
    // table's last index, so the leading "com=" lands on entry 5.
    EXPECT_EQ(load(LoadMerge, root() + "/three.ndf3"), 3);
    EXPECT_EQ(titles(), QStringList({"1", "2", "3", "4", "5", "a", "b", "c"}));
    EXPECT_EQ(store->table().at(5).Comment, "ignored"); // a key before "lev=" goes to the last
}

TEST_F(BookmarkTest, RefusedMergeKeepsTheTable) {
    bookmarkFile("two.ndf3", "lev=1\nttl=1\nlev=1\nttl=2\n");
    ASSERT_EQ(load(LoadReplace, root() + "/two.ndf3"), 2);
    const QString current = store->CurrentBookmarksFile();
    bookmarkFile("bad.ndf3", "lev=1\nttl=x\nlev=99\nttl=y\n");
    // Level 99 refuses the whole merge: nothing is appended, the current file and the two-item
    // menu stay, and one load error is shown.
    EXPECT_EQ(load(LoadMerge, root() + "/bad.ndf3"), 0);
    EXPECT_EQ(messages.lastText(), kLoadError);
    EXPECT_EQ(titles(), QStringList({"1", "2"}));
    EXPECT_EQ(store->CurrentBookmarksFile(), current);
    EXPECT_EQ(menu->children(-1).size(), 2);
}

TEST_F(BookmarkTest, RebuildOfAnEmptyTableShowsEmpty) {
    // Rebuilding with an empty table is no error: there is no message, only the empty menu with
    // editing off.
    EXPECT_EQ(load(RebuildMenu), 0);
    EXPECT_TRUE(menu->showsEmpty());
    EXPECT_FALSE(menu->editEnabled());
    EXPECT_TRUE(messages.shown().isEmpty());
}

// The 40000 entries pass qint16's upper limit of 32767, so indexes must be wider.
TEST_F(BookmarkTest, TableIsNotLimitedToSixteenBitIndexes) {
    QByteArray body;
    for (int i = 0; i < 40000; ++i)
        body += "lev=1\nttl=t" + QByteArray::number(i) + "\n";
    bookmarkFile("big.ndf3", body);
    EXPECT_EQ(load(LoadReplace, root() + "/big.ndf3"), 40000);
    EXPECT_EQ(store->table().at(40000).Title, "t39999");
}

TEST_F(BookmarkTest, ScrambledFilesLoad) {
    bookmarkFile("s.ndf3", "lev=1\nttl=secret\nurl=http://s/\n");
    QString path = root() + "/s.ndf3";
    bool ok = false;
    // Rewrites the file at path in scrambled form with the library's key; the load must still read
    // its one entry.
    library->ScrambleDataFile(library->GetScrambleKey(), path, ok);
    ASSERT_TRUE(ok);
    library->CloseDataFile(path, ok);
    EXPECT_EQ(load(LoadReplace, path), 1);
    EXPECT_EQ(titles(), QStringList({"secret"}));
}

TEST_F(BookmarkTest, SavingOverTheBuiltInFileAsksForAName) {
    ASSERT_EQ(load(LoadDefault), 2);
    const QByteArray builtIn = read(programDir() + "kvbmk_Kelvane.qvx");
    dialogAnswers.enqueue(""); // cancelled
    // Saving with no name while the built-in file is current opens Save As; cancelling returns
    // false and shows nothing.
    EXPECT_FALSE(store->bmkSave(""));
    EXPECT_EQ(dialogAsked, QStringList({"Save As"}));
    EXPECT_TRUE(messages.shown().isEmpty());

    dialogAnswers.enqueue(root() + "/mine.txt");
    // Answers for the two questions that follow, in order: OK to the extension notice, then No to
    // making the file the default.
    messages.answer(MessageBox::AnswerOk);
    messages.answer(MessageBox::AnswerNo);
    EXPECT_TRUE(store->bmkSave(""));
    EXPECT_EQ(messages.shown()[0].text, "Your Bookmark file will be saved with the default "
                                        "extension\nfor Kelvane Bookmarks (.ndf3).");
    EXPECT_EQ(messages.shown()[1].text, "Use this Bookmark file as your\nDefault Bookmark file?");
    // The chosen name's extension is replaced by ".ndf3" and the header names "Default". With No,
    // the built-in file stays the default and no setting is stored.
    EXPECT_EQ(store->CurrentBookmarksFile(), root() + "/mine.ndf3");
    EXPECT_EQ(store->DefaultBookmarksFile(), programDir() + "kvbmk_Kelvane.qvx");
    EXPECT_TRUE(read(root() + "/mine.ndf3")
                    .startsWith("Quorvex Kelvane Browser <User Bookmarks for Default>\r\n"));
    EXPECT_EQ(read(programDir() + "kvbmk_Kelvane.qvx"), builtIn);
    EXPECT_FALSE(get(state.userKey, "User Bookmarks File").isValid());

    // Later saves go to the current file without asking.
    store->table()[1].Title = "changed";
    EXPECT_TRUE(store->bmkSave(""));
    // Two requests, both from the first two saves; the save to the now current file adds none.
    EXPECT_EQ(dialogAsked.size(), 2);
    EXPECT_TRUE(read(root() + "/mine.ndf3").contains("ttl=changed\r\n"));
}

TEST_F(BookmarkTest, OfferDefaultWritesTheSetting) {
    // With no answer queued, this question is answered Yes: the file becomes the default and is
    // stored under "User Bookmarks File". With No, the next file only becomes current; each call
    // asks once.
    store->OfferDefaultBookmarksFile(root() + "/a.ndf3"); // Yes
    EXPECT_EQ(store->DefaultBookmarksFile(), root() + "/a.ndf3");
    EXPECT_EQ(get(state.userKey, "User Bookmarks File").toString(), root() + "/a.ndf3");
    messages.answer(MessageBox::AnswerNo);
    store->OfferDefaultBookmarksFile(root() + "/b.ndf3");
    EXPECT_EQ(store->CurrentBookmarksFile(), root() + "/b.ndf3");
    EXPECT_EQ(store->DefaultBookmarksFile(), root() + "/a.ndf3");
    EXPECT_EQ(messages.shown().size(), 2);
}

TEST_F(BookmarkTest, ExplicitSaveIsAnAlternateFileWrittenWhole) {
    ASSERT_EQ(load(LoadDefault), 2);
    const QString out = root() + "/out.ndf3";
    writeFile("out.ndf3", "old content");
    // An explicit name writes the alternate-file header over the old content.
    EXPECT_TRUE(store->bmkSave(out));
    const QByteArray bytes = read(out);
    EXPECT_TRUE(
        bytes.startsWith("Quorvex Kelvane Browser <User Bookmarks for Default> "
                         "(alternate file)\r\nformat=ndf3\r\nparam=\r\ntag=\r\n\r\nlev=1\r\n"));
    // Exactly one entry matches "out.ndf3*", so no temporary or backup copy is left beside the
    // file.
    EXPECT_EQ(QDir(root()).entryList({"out.ndf3*"}, QDir::Files | QDir::Hidden).size(), 1);
    // A folder that cannot be written: reported, nothing half written.
    EXPECT_FALSE(store->bmkSave(root() + "/no/such/folder/x.ndf3"));
    EXPECT_EQ(messages.shown().size(), 1);
}

TEST_F(BookmarkTest, ScrambledSaveNeverTouchesAPlainFileOfTheSameName) {
    ASSERT_EQ(load(LoadDefault), 2);
    const QString plain = writeFile("work.ndf3", "my other plain file");
    dialogAnswers.enqueue(root() + "/work.ndf3s");
    // The dialog is asked for the scrambled form. The plain file with the same base name keeps its
    // bytes, and no hidden ".kvbmk*" working file remains.
    EXPECT_TRUE(store->SaveScrambled());
    EXPECT_EQ(dialogAsked, QStringList({"Save As+s"}));
    EXPECT_EQ(read(plain), "my other plain file");
    EXPECT_TRUE(DataFiles::IsScrambled(root() + "/work.ndf3s"));
    EXPECT_EQ(QDir(root()).entryList({".kvbmk*"}, QDir::Files | QDir::Hidden), QStringList());
    EXPECT_EQ(store->CurrentBookmarksFile(), root() + "/work.ndf3s");
    // The scrambled file becomes current and reloads to the two built-in entries.
    ASSERT_EQ(load(LoadReplace, root() + "/work.ndf3s"), 2);
    EXPECT_EQ(titles(), QStringList({"Kelvane Browser", "Free Email Account"}));
}

TEST_F(BookmarkTest, SavesOverAScrambledFileKeepItScrambled) {
    // Made the default file (Yes) or only the current one (No): either way the next saves, such
    // as the one after Add to Bookmarks, seal the file again.
    for (const MessageBox::Answer answer : {MessageBox::AnswerYes, MessageBox::AnswerNo}) {
        // Each round starts from the built-in file again, saves scrambled under the queued name,
        // and answers the default question with this round's answer.
        const bool yes = answer == MessageBox::AnswerYes;
        const QString file = root() + (yes ? "/default.ndf3s" : "/current.ndf3s");
        state.bookmarksFile = programDir() + "kvbmk_Kelvane.qvx";
        ASSERT_EQ(load(LoadDefault), 2);
        messages.clear();
        dialogAnswers.enqueue(file);
        messages.answer(answer);
        ASSERT_TRUE(store->SaveScrambled());
        ASSERT_EQ(store->CurrentBookmarksFile(), file);
        EXPECT_EQ(store->DefaultBookmarksFile() == file, yes);

        ASSERT_TRUE(store->AddToBookmarks("http://private.example/", "Private page",
                                          "http://private.example/", ""));
        EXPECT_TRUE(DataFiles::IsScrambled(file)) << qPrintable(file);
        EXPECT_FALSE(read(file).contains("Private page"));
        store->table()[1].Title = "Renamed";
        ASSERT_TRUE(store->bmkSave(""));
        EXPECT_TRUE(DataFiles::IsScrambled(file));
        // No plain copy is left beside it.
        EXPECT_EQ(QDir(root()).entryList({".kv*", "*.ndf3"}, QDir::Files | QDir::Hidden),
                  QStringList());
        // Three entries: the renamed first, the second built-in, and the one added.
        ASSERT_EQ(load(LoadReplace, file), 3);
        EXPECT_EQ(titles(), (QStringList{"Renamed", "Free Email Account", "Private page"}));
        // Only the question about the default file; no error.
        EXPECT_EQ(messages.shown().size(), 1);
    }

    // Without a key to seal it with, the save says so and the file stays as it was.
    const QString file = root() + "/current.ndf3s";
    // file is the current one, left by the No round.
    const QByteArray before = read(file);
    ASSERT_TRUE(QFile::remove(root() + "/scramble.key"));
    // A folder in place of the key file leaves no key that can be read.
    ASSERT_TRUE(QDir(root()).mkdir("scramble.key"));
    messages.clear();
    // The save fails with one Critical message, and the scrambled file keeps its bytes.
    EXPECT_FALSE(store->bmkSave(""));
    EXPECT_EQ(read(file), before);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown().first().icon, MessageBox::Critical);

    // Nor does "Save Encrypted As..." without a key: it says so before it makes the current
    // (or the default) file a file it never wrote.
    messages.clear();
    dialogAnswers.enqueue(root() + "/never.ndf3s");
    // It fails before writing, so no file appears and the current and default names stay as they
    // were.
    EXPECT_FALSE(store->SaveScrambled());
    EXPECT_FALSE(QFile::exists(root() + "/never.ndf3s"));
    EXPECT_EQ(store->CurrentBookmarksFile(), file);
    EXPECT_NE(store->DefaultBookmarksFile(), root() + "/never.ndf3s");
    ASSERT_EQ(messages.shown().size(), 1); // no question about the default file
    EXPECT_EQ(messages.shown().first().icon, MessageBox::Critical);
}

TEST_F(BookmarkTest, AddToBookmarks) {
    ASSERT_EQ(load(LoadDefault), 2);
    // The first add finds the built-in file current and asks for a name, answered with mine.ndf3;
    // later adds save there.
    dialogAnswers.enqueue(root() + "/mine.ndf3");
    struct Case {
        QString url, title, location, name;
        bool added;
        QString expectedTitle, expectedUrl;
    } cases[] = {
        {"", "", "http://p.example/", "", true, "untitled", "http://p.example/"},
        {"", "", "http://p.example/", "Page%20Title%20", true, "Page Title ", "http://p.example/"},
        {"http://given/", "Given", "http://p.example/", "Other", true, "Given", "http://given/"},
        {"", "", "about:blank", "Blank", false, "", ""},
        {"", "", "", "", false, "", ""},
    };
    // Rules from the cases: an empty address and title take the location and the name, and an
    // empty name gives "untitled". "%20" in the name becomes a space, and a trailing one is kept.
    // Given values win over location and name. An "about:blank" or empty location adds nothing.
    int expected = 2;
    for (const Case& c : cases) {
        EXPECT_EQ(store->AddToBookmarks(c.url, c.title, c.location, c.name), c.added);
        if (c.added) ++expected;
        ASSERT_EQ(store->table().upperIndex(), expected);
        if (!c.added) continue;
        const BookmarkRecord& e = store->table().at(expected);
        EXPECT_EQ(e.Title, c.expectedTitle);
        EXPECT_EQ(e.Url, c.expectedUrl);
        EXPECT_EQ(e.Level, 1);
        EXPECT_EQ(e.Kind, BookmarkRecord::Bookmark);
    }
    BookmarkTable saved;
    ASSERT_TRUE(BookmarkFile::ReadEntries(read(root() + "/mine.ndf3"), saved, 0));
    // Two built-in entries plus three added ones reach the file.
    EXPECT_EQ(saved.upperIndex(), 5);
}

namespace {
// Records each shell message with its parameter and answers with handles, which says whether the
// receiver dealt with the message.
struct Counter : ShellMessageReceiver {
    QList<QPair<ShellMessage, int>> got;
    bool handles = true;
    bool shellMessage(ShellMessage m, int p) override {
        got.append({m, p});
        return handles;
    }
};
} // namespace

// Another copy saving the file: a menu rebuild reads it again, unless this copy's table holds an
// edit not yet saved (the editor's), which the file is to get instead.
TEST_F(BookmarkTest, RebuildingReadsWhatAnotherCopySaved) {
    const QString file = bookmarkFile("mine.ndf3", "lev=1\nttl=One\nurl=http://one/\n");
    state.bookmarksFile = file;
    ASSERT_EQ(load(LoadDefault), 1);
    // Writes the new text under another name, then removes the file and renames over it, so the
    // file is a new entry with a new modification time.
    const auto otherCopySaves = [&](const QByteArray& body) {
        QThread::msleep(5); // a new modification time even on coarse clocks
        bookmarkFile("next.ndf3", body);
        ASSERT_TRUE(QFile::remove(file));
        ASSERT_TRUE(QFile::rename(root() + "/next.ndf3", file));
    };
    otherCopySaves("lev=1\nttl=One\nurl=http://one/\nlev=1\nttl=Two\nurl=http://two/\n");
    // The rebuild sees the changed file and reads its two entries.
    EXPECT_EQ(load(RebuildMenu), 2);
    EXPECT_EQ(titles(), (QStringList{"One", "Two"}));
    EXPECT_FALSE(store->RefreshFromFile()); // read once, not on every rebuild

    // The editor deletes "One".
    BookmarkRecord two = store->table().at(2);
    store->table().clear();
    store->table().append(two);
    // Marks the table as an edit that the file is to get. The rebuild below then keeps "Two"
    // although the file now holds "Three".
    store->TableReplacesFile();
    otherCopySaves("lev=1\nttl=Three\nurl=http://three/\n");
    EXPECT_EQ(load(RebuildMenu), 1);
    EXPECT_EQ(titles(), QStringList{"Two"});
    // Saving writes the edited table over the other copy's file; after that, another copy's save
    // is read again.
    ASSERT_TRUE(store->bmkSave(QString()));
    EXPECT_TRUE(read(file).contains("ttl=Two"));

    otherCopySaves("lev=1\nttl=Four\nurl=http://four/\n");
    EXPECT_EQ(load(RebuildMenu), 1);
    EXPECT_EQ(titles(), QStringList{"Four"});
}

TEST_F(BookmarkTest, AddToBookmarksTellsEveryWindow) {
    ShellMessages shell(runtimeDir());
    ASSERT_TRUE(shell.start());
    Counter window;
    shell.addReceiver(&window);
    // From now on, the store sends through this ShellMessages.
    store->services().shellMessages = &shell;
    ASSERT_EQ(load(LoadDefault), 2);
    // With no answer queued, this is answered Yes, so mine.ndf3 becomes the file that adds save
    // to.
    store->OfferDefaultBookmarksFile(root() + "/mine.ndf3");
    EXPECT_TRUE(store->AddToBookmarks("http://x/", "X", "http://x/", "X"));
    // One Bookmarks message with parameter 0 reaches the receiver.
    ASSERT_EQ(window.got.size(), 1);
    EXPECT_EQ(window.got[0].first, ShellMessage::Bookmarks);
    EXPECT_EQ(window.got[0].second, 0);
    EXPECT_TRUE(read(root() + "/mine.ndf3").contains("ttl=X\r\nurl=http://x/\r\n"));

    // A window that cannot rebuild its menu: the user is told and the file stays as it was.
    window.handles = false;
    messages.clear();
    const QByteArray before = read(root() + "/mine.ndf3");
    // The receiver now returns false. The add still returns true and the entry stays in the table,
    // but an update error is shown and the file keeps its bytes.
    EXPECT_TRUE(store->AddToBookmarks("http://y/", "Y", "http://y/", "Y"));
    EXPECT_EQ(window.got.size(), 2);
    EXPECT_EQ(store->table().at(store->table().upperIndex()).Url, "http://y/");
    EXPECT_EQ(messages.lastText(), "An error occurred while attempting to update\n"
                                   "your Bookmarks. They will not be updated.");
    EXPECT_EQ(read(root() + "/mine.ndf3"), before);
    // window is destroyed before shell, so it is removed here rather than left registered.
    shell.removeReceiver(&window);
}

TEST_F(BookmarkTest, AFullDiskKeepsEveryOldFileAndSaysSo) {
    ASSERT_EQ(load(LoadDefault), 2);
    const QString plain = writeFile("plain.ndf3", "the old plain file");
    dialogAnswers.enqueue(root() + "/sealed.ndf3s");
    messages.answer(MessageBox::AnswerNo);
    ASSERT_TRUE(store->SaveScrambled());
    const QString sealed = root() + "/sealed.ndf3s";
    const QByteArray sealedBefore = read(sealed);
    const QString page = writeFile("page.htm", "the old page");
    // The three files to keep are a plain one, a scrambled one saved without becoming the default,
    // and an old page. before lists every file in the folder, hidden ones included.
    const QStringList before = QDir(root()).entryList(QDir::Files | QDir::Hidden);
    struct Case {
        const char* what;
        QString file;
        std::function<bool()> save;
    } cases[] = {
        {"plain save", plain, [&] { return store->bmkSave(plain); }},
        {"scrambled save", sealed, [&] { return store->bmkSave(sealed); }},
        {"bookmarks page", page,
         [&] {
             try {
                 return !BuildBookmarksPage(*store, page).isEmpty();
             } catch (const KvError& e) {
                 // The page builder reports by throwing KvError. Showing it through the MessageBox
                 // base records it like the saves' messages, so every case is checked the same
                 // way.
                 static_cast<MessageBox&>(messages).show(e.description(), MessageBox::Critical, "");
                 return false;
             }
         }},
    };
    for (const Case& c : cases) {
        const QByteArray old = read(c.file);
        messages.clear();
        bool saved = true;
        {
            // Every save here is smaller than a write buffer: the failure shows only when the
            // bytes go out, after the last write.
            FileSizeLimit full(16);
            saved = c.save();
        }
        EXPECT_FALSE(saved) << c.what;
        EXPECT_EQ(read(c.file), old) << c.what;
        ASSERT_EQ(messages.shown().size(), 1) << c.what;
        EXPECT_TRUE(messages.lastText().contains("File too large")) << c.what;
        // The folder lists the same files as before the loop, so a failed save leaves no temporary
        // or partial file.
        EXPECT_EQ(QDir(root()).entryList(QDir::Files | QDir::Hidden), before) << c.what;
    }
    EXPECT_EQ(read(sealed), sealedBefore);

    // The built-in file is not left behind empty: the next start would find it and fail.
    QFile::remove(state.bookmarksFile);
    messages.clear();
    {
        FileSizeLimit full(16);
        // Writing the built-in file fails under the limit, so the load returns 0 and leaves no
        // empty file behind. The not-found message comes before the load error.
        EXPECT_EQ(load(LoadDefault), 0);
    }
    EXPECT_FALSE(QFile::exists(state.bookmarksFile));
    ASSERT_EQ(messages.shown().size(), 2);
    EXPECT_TRUE(messages.shown()[0].text.startsWith(
        "An unexpected error has occurred. The\nfollowing file was not found:\n\n"));
    EXPECT_EQ(messages.shown()[1].text, kLoadError);
    EXPECT_EQ(QDir(programDir()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// Three ways the default file can exist but not be read. Each must give two messages, the first
// naming the file and the system's reason, and must leave the entry itself untouched.
TEST_F(BookmarkTest, ADefaultFileThatCannotBeReadIsLeftAndReportedAsUnreadable) {
    const QString file = state.bookmarksFile;
    const QByteArray native = QFile::encodeName(file);
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* reason;
    } cases[] = {
        // A link to itself fails to open for every user, root too.
        {"link loop", [&] { ASSERT_EQ(::symlink(native.constData(), native.constData()), 0); },
         "Too many levels of symbolic links"},
        // A link to a file on a disk that is not there just now.
        {"dangling link",
         [&] { ASSERT_EQ(::symlink("/nonexistent/bookmarks.qvx", native.constData()), 0); },
         "No such file or directory"},
        {"no permission",
         [&] {
             bookmarkFile("prog/kvbmk_Kelvane.qvx", "lev=1\nttl=Mine\n");
             ::chmod(native.constData(), 0);
         },
         "Permission denied"},
    };
    // Each round first removes the previous round's entry, so make starts from an empty path.
    for (const Case& c : cases) {
        ::unlink(native.constData());
        c.make();
        // Root reads a file of mode 0, so this case's reason cannot appear.
        if (QString(c.what) == "no permission" && ::geteuid() == 0) continue; // root reads it
        struct stat before {};
        // lstat looks at the entry itself, so a link is compared as a link, not as its target. The
        // same inode and modification time show that the load neither replaced nor rewrote it.
        ASSERT_EQ(::lstat(native.constData(), &before), 0);
        messages.clear();
        EXPECT_EQ(load(LoadDefault), 0) << c.what;
        ASSERT_EQ(messages.shown().size(), 2) << c.what;
        EXPECT_EQ(messages.shown()[0].text,
                  "An unexpected error has occurred. The\nfollowing file cannot be read:\n\n" +
                      file + "\n\n" + c.reason)
            << c.what;
        EXPECT_EQ(messages.shown()[1].text, kLoadError);
        struct stat after {};
        ASSERT_EQ(::lstat(native.constData(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino) << c.what; // the very same entry, untouched
        EXPECT_EQ(after.st_mtime, before.st_mtime) << c.what;
    }
}

// A file written by a script or an editor of this system ends its lines in LF alone; every
// line end reads, and the file keeps its entries through the next add (written with CR LF).
TEST_F(BookmarkTest, FilesWithAnyLineEndsKeepTheirEntriesThroughAnAdd) {
    // BookmarkFile::ReadEntries alone does not end a line at a lone LF, but loading through the
    // store must read every one of these line ends. That includes "\r\n\n", which leaves an empty
    // line after each line.
    const struct {
        const char* name;
        const char* eol;
    } cases[] = {{"lf", "\n"}, {"crlf", "\r\n"}, {"cr", "\r"}, {"mixed", "\r\n\n"}};
    for (const auto& c : cases) {
        QByteArray text = "Quorvex Kelvane Browser <User Bookmarks for X>\nformat=ndf3\nparam=\n"
                          "tag=\n\nlev=1\nttl=One\nurl=http://one/\nlev=1\nttl=Two\n"
                          "url=http://two/\ncom=second\n";
        text.replace("\n", c.eol);
        state.bookmarksFile = writeFile(QString(c.name) + ".ndf3", text);
        messages.clear();
        ASSERT_EQ(load(LoadDefault), 2) << c.name;
        EXPECT_EQ(titles(), (QStringList{"One", "Two"})) << c.name;
        EXPECT_TRUE(store->AddToBookmarks("http://new/", "New", "http://new/", "New"));
        const QByteArray after = read(state.bookmarksFile);
        BookmarkTable saved;
        ASSERT_TRUE(BookmarkFile::ReadEntries(after, saved, 0));
        EXPECT_EQ(saved.upperIndex(), 3) << c.name << after.constData();
        EXPECT_EQ(saved.at(2).Comment, "second") << c.name;
        // Equal counts mean every LF comes after a CR.
        EXPECT_EQ(after.count("\r\n"), after.count('\n')) << c.name; // written with CR LF
        EXPECT_TRUE(messages.shown().isEmpty()) << c.name;
    }
}

// A file with text but no entry that can be read (whatever wrote it) is reported and left
// alone: neither an add in this copy nor one after another copy wrote it replaces it.
TEST_F(BookmarkTest, AFileOfTextButNoEntryIsNeverReplaced) {
    // Every "ttl=" and "url=" comes before any "lev=", so no entry opens even though the header is
    // valid.
    const QByteArray unreadable = "Quorvex Kelvane Browser <User Bookmarks for X>\r\nformat=ndf3"
                                  "\r\n\r\nttl=Orphan\r\nurl=http://orphan/\r\nsome words\r\n";
    state.bookmarksFile = writeFile("mine.ndf3", unreadable);
    // Refused as a load error, and the current file is cleared.
    EXPECT_EQ(load(LoadDefault), 0);
    EXPECT_EQ(messages.lastText(), kLoadError);
    EXPECT_EQ(store->CurrentBookmarksFile(), "");
    dialogAnswers.enqueue(""); // the add asks for a file: cancelled
    // With no current file, the add asks for one; cancelling leaves the unreadable file as it was.
    store->AddToBookmarks("http://new/", "New", "http://new/", "New");
    EXPECT_EQ(dialogAsked, QStringList{"Save As"});
    EXPECT_EQ(read(state.bookmarksFile), unreadable);

    // Read well, then written by someone else in a form that gives nothing.
    bookmarkFile("mine.ndf3", "lev=1\nttl=One\nurl=http://one/\n");
    ASSERT_EQ(load(LoadDefault), 1);
    // Waits so the replaced file gets a new modification time.
    QThread::msleep(5);
    writeFile("next.ndf3", unreadable);
    ASSERT_TRUE(QFile::remove(state.bookmarksFile));
    ASSERT_TRUE(QFile::rename(root() + "/next.ndf3", state.bookmarksFile));
    messages.clear();
    // After the replacement, the add fails with a message rather than overwrite the file.
    EXPECT_FALSE(store->AddToBookmarks("http://new/", "New", "http://new/", "New"));
    EXPECT_TRUE(messages.lastText().contains("The bookmarks file cannot be read"))
        << messages.lastText().toStdString();
    EXPECT_EQ(read(state.bookmarksFile), unreadable);

    // A file of just the header holds no bookmarks, and is no error.
    bookmarkFile("mine.ndf3", "");
    messages.clear();
    // A header alone loads 0 entries with no message, and an add after it works.
    EXPECT_EQ(load(LoadDefault), 0);
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_TRUE(store->AddToBookmarks("http://new/", "New", "http://new/", "New"));
    EXPECT_EQ(titles(), QStringList{"New"});
}
