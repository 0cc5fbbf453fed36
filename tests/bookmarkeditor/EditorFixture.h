#pragma once

#include "EditorTestSupport.h"
#include "bookmarkeditor/BmkEditorDialogs.h"
#include "bookmarkeditor/BmkEditorHost.h"
#include "bookmarkeditor/BookmarkEditor.h"
#include "bookmarks/BookmarkFile.h"
#include "bookmarks/BookmarkFixture.h"
#include "platform/ShellMessages.h"

#include <QQueue>

// The editor's dialogs, scripted: properties answers are queued (nullopt = Cancel), finds
// return the queued outcomes; everything asked is recorded.
class FakeEditorDialogs : public BmkEditorDialogs {
public:
    struct Answer {
        bool ok = true;
        QString title, url, comment;
    };
    QQueue<Answer> properties;
    QList<BmkPropertiesEntry> asked;
    QQueue<BmkFindOutcome> finds;
    QList<std::pair<QStringList, int>> findCalls;
    std::function<void()> findNextCallback;
    bool searchText = false;
    int closed = 0;
    QStringList exported;
    int printed = 0;
    bool outputsFail = false;

    bool editProperties(QWidget*, BmkPropertiesEntry& entry) override {
        asked << entry;
        if (properties.isEmpty()) return false;
        const Answer a = properties.dequeue();
        if (!a.ok) return false;
        entry.title = a.title;
        entry.url = a.url;
        entry.comment = a.comment;
        return true;
    }
    void showFind(QWidget*, std::function<void()> findNext) override {
        findNextCallback = std::move(findNext);
    }
    BmkFindOutcome findNext(const QStringList& texts, int current) override {
        findCalls.append({texts, current});
        return finds.isEmpty() ? BmkFindOutcome{} : finds.dequeue();
    }
    bool hasSearchText() const override { return searchText; }
    void closeFind() override { ++closed; }
    bool exportHtml(const BookmarkTable&, const QString& path, QString* error) override {
        exported << path;
        if (outputsFail && error) *error = "disk full";
        return !outputsFail;
    }
    bool print(const BookmarkTable&, QString* error) override {
        ++printed;
        if (outputsFail && error) *error = "no printer";
        return !outputsFail;
    }
};

class RecordingHost : public BmkEditorHost {
public:
    QStringList activated;
    int refreshed = 0;
    void activateBookmark(const QString& url) override { activated << url; }
    void refreshAfterEditor() override { ++refreshed; }
};

// Counts "kvSMsgBmk" and answers it as a main window would (or fails to).
class BookmarkMessageCounter : public ShellMessageReceiver {
public:
    int received = 0;
    bool handle = true;
    bool shellMessage(ShellMessage message, int) override {
        if (message == ShellMessage::Bookmarks) ++received;
        return handle;
    }
};

// A bookmark store over a file of the sandbox, shell messages with one window listening, and
// an editor over them with scripted dialogs.
class EditorTest : public BookmarkTest {
protected:
    void SetUp() override {
        BookmarkTest::SetUp();
        shell = std::make_unique<ShellMessages>(runtimeDir());
        ASSERT_TRUE(shell->start());
        shell->addReceiver(&window);
        store->services().shellMessages = shell.get();
        editor = std::make_unique<BookmarkEditor>(*store, dialogs);
        editor->init(&host);
        editor->setOpenChooser(
            [this](const QString& title, const QString& filter, const QString& folder) {
                openAsked << title + "|" + filter + "|" + folder;
                return openAnswers.isEmpty() ? QString() : openAnswers.dequeue();
            });
    }
    void TearDown() override {
        editor.reset();
        shell.reset();
        BookmarkTest::TearDown();
    }
    // Loads `entries` (see MakeTable) from the file "bm.ndf3" and fills the editor's tree.
    void open(std::initializer_list<const char*> entries) {
        file = root() + "/bm.ndf3";
        SaveWholeTable(MakeTable(entries), file);
        ASSERT_GE(load(LoadReplace, file), 0);
        store->setCurrentBookmarksFile(file);
        editor->FillTree();
        messages.clear();
        window.received = 0;
    }
    // F (a folder with a and b), c, E (an empty folder).
    void openSample() { open({"1:F:F", "2:B:a", "2:B:b", "1:B:c", "1:F:E"}); }
    void SaveWholeTable(const BookmarkTable& table, const QString& path) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(BookmarkFile::Write(table, BookmarkFile::Header("X", false)));
    }
    // The entries of a saved file as "level:title" (a save the window's editor still writes in
    // the background is waited for).
    QString saved(const QString& path = {}) {
        store->waitForSave();
        QByteArray bytes = read(path.isEmpty() ? file : path);
        BookmarkTable table;
        const qsizetype body = bytes.indexOf("\r\n\r\n");
        if (body >= 0) BookmarkFile::ReadEntries(bytes.mid(body + 4), table, 0);
        return Shape(table);
    }
    int node(const QString& title) const {
        for (int i = 1; i <= editor->tree().count(); ++i)
            if (editor->tree().record(i).Title == title) return i;
        return -1;
    }
    void click(const QString& title) { editor->nodeClicked(node(title)); }

    std::unique_ptr<ShellMessages> shell;
    BookmarkMessageCounter window;
    FakeEditorDialogs dialogs;
    RecordingHost host;
    std::unique_ptr<BookmarkEditor> editor;
    QString file;
    QQueue<QString> openAnswers;
    QStringList openAsked;
};
