// The editor beside another copy of the browser on the same bookmarks file: every change is
// made on the file as it is at that moment, and Undo never brings back a table from before
// another copy's (or another window's) change.
#include "EditorFixture.h"

#include "support/TwoCopies.h"

#include <QThread>

namespace {

// Another running copy: a store of its own over the same file, adding as Ctrl+D does.
class OtherCopy {
public:
    OtherCopy(KVLibrary& library, const StartupState& state, const QString& file)
        : m_state(state),
          m_store(BookmarkServices{library, m_messages, m_state, nullptr, nullptr, {}, {}}) {
        int count = 0;
        m_store.kvLoadBookmarks(LoadReplace, file, count);
        m_store.setCurrentBookmarksFile(file);
    }
    void add(const QString& title) {
        const QString url = "http://" + title + "/";
        QThread::msleep(2);
        ASSERT_TRUE(m_store.AddToBookmarks(url, title, url, title));
    }
    BookmarkStore& store() { return m_store; }

private:
    ScriptedMessageBox m_messages;
    StartupState m_state;
    BookmarkStore m_store;
};

const QString kEntryGone =
    "The bookmark you chose has been changed or removed meanwhile\n(in another window or "
    "another copy of Kelvane).\nNothing was changed; the list shows the bookmarks as they are "
    "now.";

} // namespace

using EditorBesideACopy = EditorTest;

// Each command of the editor, run after another copy has added a bookmark the editor has not
// been told of: the add stays, and the command does what the user asked. Also with the save
// written in the background, as the editor's window does: the other copy's next add waits for
// it under the file's lock.
TEST_F(EditorBesideACopy, EveryChangeKeepsWhatAnotherCopyAdded) {
    struct Case {
        const char* name;
        std::function<void()> before; // in the editor, before the other copy adds
        std::function<void()> command;
        const char* file;
    } cases[] = {
        {"delete", [&] { click("c"); }, [&] { editor->CopySelection(CopyMode::Delete); },
         "1:F 2:a 2:b 1:E 1:X"},
        {"cut", [&] { click("F"); }, [&] { editor->CopySelection(CopyMode::Cut); }, "1:c 1:E 1:X"},
        {"paste",
         [&] {
             click("a");
             editor->CopySelection(CopyMode::Copy);
             click("c");
         },
         [&] { editor->Paste(); }, "1:F 2:a 2:b 1:c 1:a 1:E 1:X"},
        {"drop",
         [&] {
             click("c");
             editor->startDrag();
         },
         [&] { EXPECT_TRUE(editor->drop(node("E"))); }, "1:F 2:a 2:b 1:E 2:c 1:X"},
        {"properties",
         [&] {
             click("b");
             dialogs.properties.enqueue({true, "B2", "http://b2/", ""});
         },
         [&] { editor->EditProperties(editor->tree().current(), false); },
         "1:F 2:a 2:B2 1:c 1:E 1:X"},
        {"insert",
         [&] {
             click("c");
             dialogs.properties.enqueue({true, "N", "http://n/", ""});
         },
         [&] { editor->InsertNew("Bookmark"); }, "1:F 2:a 2:b 1:c 1:N 1:E 1:X"},
    };
    for (const bool background : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (background ? " (background)" : ""));
            editor->setSavesInBackground(background);
            openSample();
            editor->closing();
            OtherCopy other(*library, state, file);
            c.before();
            other.add("X");
            c.command();
            EXPECT_EQ(saved(), c.file);
            EXPECT_EQ(Shape(store->table()), c.file);
            EXPECT_TRUE(messages.shown().isEmpty()) << messages.lastText().toStdString();
            // And the other copy's next add keeps the editor's change.
            other.add("Y");
            EXPECT_EQ(saved(), QString(c.file) + " 1:Y");
        }
}

// An entry another copy removed (or changed) meanwhile is not acted on: the user is told, and
// the file stays as the other copy left it.
TEST_F(EditorBesideACopy, AnEntryGoneMeanwhileIsNotActedOn) {
    openSample();
    OtherCopy other(*library, state, file);
    click("c");
    // The other copy's editor deletes "c".
    BookmarkStore& theirs = other.store();
    BookmarkTable without;
    for (int i = 1; i <= theirs.table().upperIndex(); ++i)
        if (theirs.table().at(i).Title != "c") without.append(theirs.table().at(i));
    theirs.table() = without;
    QThread::msleep(2);
    ASSERT_TRUE(theirs.bmkSave(QString()));
    const QByteArray theirFile = read(file);

    dialogs.properties.enqueue({true, "C2", "http://c2/", ""});
    editor->EditProperties(editor->tree().current(), false);
    EXPECT_EQ(messages.lastText(), kEntryGone);
    EXPECT_EQ(read(file), theirFile);
    EXPECT_EQ(Shape(editor->tree()), "1:F 2:a 2:b 1:E"); // the list as it is now
    EXPECT_FALSE(editor->menuState().hasUndo);
}

// Undo takes back only the user's own last change; once the table was replaced from outside
// there is nothing to undo, and the file keeps what came from outside.
TEST_F(EditorBesideACopy, UndoNeverBringsBackATableFromBeforeAChangeFromOutside) {
    const QString other = root() + "/other.ndf3";
    SaveWholeTable(MakeTable({"1:B:o1", "1:B:o2"}), other);
    struct Case {
        const char* name;
        std::function<void()> fromOutside;
        const char* file; // the current file afterwards (nullptr: as the import made it)
        QString path;
    } cases[] = {
        {"another copy adds",
         [&] { OtherCopy(*library, state, file).add("X"); },
         "1:F 2:a 2:b 1:E 1:X",
         {}},
        {"a window of this copy adds",
         [&] { store->AddToBookmarks("http://X/", "X", "http://X/", "X"); },
         "1:F 2:a 2:b 1:E 1:X",
         {}},
        {"open",
         [&] {
             openAnswers.enqueue(other);
             messages.answer(MessageBox::AnswerNo); // not the default file
             editor->Open();
         },
         "1:o1 1:o2", other},
        {"import",
         [&] {
             openAnswers.enqueue(other);
             editor->Import();
         },
         "1:F 2:a 2:b 1:E 1:o1 1:o2",
         {}},
        {"import from another browser",
         [&] {
             openAnswers.enqueue(writeFile("urls", "https://n.example/ n\n"));
             editor->Import();
         },
         nullptr,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveWholeTable(MakeTable({"1:B:o1", "1:B:o2"}), other);
        openSample();
        editor->closing();
        click("c");
        editor->CopySelection(CopyMode::Delete);
        ASSERT_TRUE(editor->menuState().hasUndo);
        c.fromOutside();
        const QString current = c.path.isEmpty() ? file : c.path;
        const QString expected = c.file ? QString(c.file) : saved(current);
        EXPECT_TRUE(expected.startsWith("1:F 2:a 2:b 1:E 1:") || !c.path.isEmpty())
            << expected.toStdString();
        EXPECT_FALSE(BmkEditorItemEnabled("02", "Undo", editor->menuState()));
        editor->UndoRedo(false);
        editor->UndoRedo(true);
        EXPECT_EQ(saved(current), expected);
        EXPECT_EQ(Shape(store->table()), expected);
        if (!c.path.isEmpty()) {
            EXPECT_EQ(saved(file), "1:F 2:a 2:b 1:E");
        }
        // What the user does next is undone alone.
        click(Shape(store->table()).section(' ', 0, 0).section(':', 1));
        editor->CopySelection(CopyMode::Delete);
        editor->UndoRedo(false);
        EXPECT_EQ(saved(current), expected);
    }
}

// Undo and Redo keep the open folders, the selection and the current node.
TEST_F(EditorBesideACopy, UndoAndRedoKeepWhereTheUserWas) {
    open({"1:B:c", "1:F:F", "2:B:a", "2:B:b", "1:F:G", "2:B:g"});
    editor->tree().setExpanded(node("F"), true);
    click("c");
    editor->CopySelection(CopyMode::Delete);
    click("b");
    editor->UndoRedo(false);
    EXPECT_TRUE(editor->tree().isExpanded(node("F")));
    EXPECT_FALSE(editor->tree().isExpanded(node("G")));
    EXPECT_EQ(Selected(editor->tree()), "b");
    EXPECT_EQ(editor->tree().current(), node("b"));
    editor->UndoRedo(true);
    EXPECT_TRUE(editor->tree().isExpanded(node("F")));
    EXPECT_EQ(Selected(editor->tree()), "b");
}

// Two real copies on one profile: one deletes in its editor while the other adds pages.
namespace {
constexpr int kAdds = 40;
constexpr int kDeletes = 30;
} // namespace

TEST(TwoCopiesEditingAndAdding, OneCopy) {
    const CopyUnderTest copy = CopyUnderTest::fromEnvironment();
    if (copy.number < 0) GTEST_SKIP() << "a copy started by NoAddAndNoDeleteIsLost";
    CopyProfile profile(copy.shared);
    ASSERT_TRUE(profile.open());
    StartupState state;
    state.programFolder = copy.shared + "/prog/";
    state.userKey = UserKeyFor(QString());
    state.bookmarksFile = state.programFolder + "mine.ndf3";
    BookmarkStore store(BookmarkServices{
        profile.library, profile.messages, state, &profile.shell, nullptr, {}, {}});
    int count = 0;
    store.kvLoadBookmarks(LoadDefault, {}, count);
    ASSERT_EQ(count, kDeletes);
    FakeEditorDialogs dialogs;
    BookmarkEditor editor(store, dialogs);
    struct Follow : ShellMessageReceiver {
        BookmarkStore* store = nullptr;
        BookmarkEditor* editor = nullptr;
        bool shellMessage(ShellMessage m, int) override {
            int n = 0;
            if (m == ShellMessage::Bookmarks) {
                store->kvLoadBookmarks(RebuildMenu, {}, n);
                if (editor) editor->tableChangedElsewhere();
            }
            return true;
        }
    } window;
    window.store = &store;
    editor.FillTree();
    if (copy.number == 0) window.editor = &editor;
    profile.shell.addReceiver(&window);

    ASSERT_TRUE(copy.meet("ready"));
    if (copy.number == 0) {
        // The editor deletes the old entries one by one, as the user would.
        for (int i = 0; i < kDeletes; ++i) {
            const BookmarkTree& tree = editor.tree();
            int found = -1;
            for (int n = 1; n <= tree.count(); ++n)
                if (tree.record(n).Title == QString("Old %1").arg(i)) found = n;
            ASSERT_GT(found, 0) << i;
            editor.nodeClicked(found);
            editor.CopySelection(CopyMode::Delete);
            QCoreApplication::processEvents();
        }
    } else {
        for (int i = 0; i < kAdds; ++i) {
            const QString url = QString("http://added.example/%1").arg(i);
            ASSERT_TRUE(store.AddToBookmarks(url, "Added", url, "Added"));
            QCoreApplication::processEvents();
        }
    }
    EXPECT_TRUE(copy.meet("done"));
    profile.shell.removeReceiver(&window);
    EXPECT_TRUE(profile.messages.shown().isEmpty()) << profile.messages.lastText().toStdString();
}

TEST_F(SandboxTest, NoAddAndNoDeleteIsLost) {
    BookmarkTable table;
    for (int i = 0; i < kDeletes; ++i) {
        BookmarkRecord r;
        r.Title = QString("Old %1").arg(i);
        r.Url = QString("http://old.example/%1").arg(i);
        table.append(r);
    }
    writeFile("prog/mine.ndf3", BookmarkFile::Write(table, BookmarkFile::Header("X", false)));
    QString log;
    ASSERT_TRUE(runCopies("TwoCopiesEditingAndAdding.OneCopy", root(), 2, &log))
        << log.toStdString();
    QFile file(programDir() + "mine.ndf3");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    BookmarkTable after;
    ASSERT_TRUE(BookmarkFile::ReadEntries(file.readAll(), after, 0));
    QStringList urls;
    for (int i = 1; i <= after.upperIndex(); ++i)
        urls << after.at(i).Url;
    EXPECT_EQ(urls.size(), kAdds) << urls.join(' ').toStdString();
    for (int i = 0; i < kAdds; ++i)
        EXPECT_TRUE(urls.contains(QString("http://added.example/%1").arg(i))) << i;
}
