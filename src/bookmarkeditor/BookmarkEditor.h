#pragma once

#include "bookmarkeditor/BmkEditorCommands.h"
#include "bookmarkeditor/BookmarkTree.h"
#include "bookmarks/BookmarkTable.h"
#include "common/ErrorReport.h"
#include "platform/FileLock.h"

#include <QString>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class BmkEditorDialogs;

enum class CopyMode { Cut, Copy, Delete, Drag };
class BmkEditorHost;
class BookmarkStore;
class QWidget;

// The bookmark editor without its window: the tree over the process's bookmark table, the
// editor's own selection, one level of undo, the clipboard and the drag buffer, and every
// command. After each change of the tree the table is rebuilt from it, every main window is
// told ("kvSMsgBmk") and the file is saved, so there is nothing left to save on closing.
class BookmarkEditor {
public:
    // The open dialog: title, filter ("Name (*.a)|*.a|..."), folder -> the chosen file, "".
    using OpenChooser =
        std::function<QString(const QString& title, const QString& filter, const QString& folder)>;

    BookmarkEditor(BookmarkStore& store, BmkEditorDialogs& dialogs);

    BookmarkStore& store() { return m_store; }
    BookmarkTree& tree() { return m_tree; }
    const BookmarkTree& tree() const { return m_tree; }
    void init(BmkEditorHost* host) { m_host = host; }
    BmkEditorHost* host() const { return m_host; }
    void setOpenChooser(OpenChooser chooser) { m_chooseOpen = std::move(chooser); }
    // The window that owns the dialogs.
    void setOwner(QWidget* owner) { m_owner = owner; }
    // Whether a change's save is written off the window's thread (the window's editor); else
    // each command returns once the file is saved.
    void setSavesInBackground(bool background) { m_savesInBackground = background; }
    // Runs after every change of the tree's content, so the view can show it again.
    void setTreeChanged(std::function<void()> changed) { m_treeChanged = std::move(changed); }

    // The root's text: the user's possessive title.
    QString rootText();
    void FillTree();
    // The table from the tree, then the main windows are told and the file is saved. False
    // when nothing was saved (the user has been told).
    bool ApplyTreeToTable();
    void SaveUndoSnapshot();
    void UndoRedo(bool isRedo);
    // Cut and Copy fill the clipboard, Drag the drag buffer; Cut and Delete remove the
    // selection.
    void CopySelection(CopyMode mode);
    void InsertRecords(const std::vector<BookmarkRecord>& buffer, const QString& targetKey);
    // "Bookmark", "Folder" or "Separator".
    void InsertNew(const QString& kind);
    void EditProperties(int node, bool isNew);
    void Paste();
    void SelectAll();
    bool selectAllActive() const { return m_selectAll; }

    // Mouse and keys on the tree (node indexes of BookmarkTree).
    void nodeClicked(int node);
    void nodeShiftClicked(int node);
    void nodeCtrlClicked(int node);
    // Opens or closes a node with children; activates anything else. True when the editor
    // is to close (a bookmark was activated).
    bool nodeDoubleClicked(int node);

    // Drag and drop inside the tree: a drag collects the selection; a drop on a node that is
    // not selected moves it there. False when the drop did nothing.
    void startDrag();
    bool drop(int node);
    const std::vector<BookmarkRecord>& dragBuffer() const { return m_drag; }
    const std::vector<BookmarkRecord>& clipboard() const { return m_clipboard; }

    // File commands.
    void Open();
    void Import();
    // Import of another browser's bookmarks file (Firefox, Chromium, Falkon, qutebrowser).
    void ImportForeignFile(const QString& path);
    void SaveAs();
    void SaveEncrypted();
    void SaveHtml();
    void Print();
    // "Choose a Bookmark File to " + action; "" when cancelled.
    QString ChooseBookmarksFileToOpen(const QString& action);
    void ShowInvalidBookmarksFile();

    // Item commands. ActivateBookmark is true when the bookmark went to the main window
    // (the editor then closes).
    bool ActivateBookmark();
    void OpenFolder(bool open);

    // Find: shows the find dialog; tvFind runs one step of the search.
    void Find();
    void tvFind();

    // The state the menus are enabled from.
    BmkEditorState menuState() const;
    // Status bar text for the current node, and its comment.
    QString currentEntryText() const;
    QString currentComment() const;

    // The editor closes: undo table, clipboard, drag buffer, flags and the search go.
    void closing();
    // The table changed outside the editor (another window added a bookmark, another copy
    // saved): the tree shows it again. Ignored while the editor itself is telling the windows.
    void tableChangedElsewhere();
    // A command has ended: the file's lock, if a failure left it held, is let go.
    void endChange() { m_lock.reset(); }

private:
    // Every change is made under the bookmarks file's lock on the file as it is at that moment.
    // takeFile takes the lock and follows the file: Refilled when the table had changed from
    // outside since the tree showed it (the tree then shows it anew, where the user was, and
    // there is nothing left to undo); Stop when the lock cannot be had or the file cannot be
    // read (the user has been told).
    enum class FileStart { Ready, Refilled, Stop };
    FileStart takeFile();
    // takeFile for a command on the selection and `nodes` (node indexes, found again after a
    // refill); false when the command cannot run: the lock is let go, and when an entry it
    // acts on is gone, the user is told.
    bool beginChange(std::initializer_list<int*> nodes);
    bool refillKeepingView();
    void dropUndo();
    bool notifyAndSave();
    void changed();
    void report(const char* code, int number, const QString& description);
    // Runs a command's body; an error it raises is reported with the location code, and the
    // answer is then false (else what the body answers, or true).
    template <typename Body> bool guarded(const char* code, Body&& body) {
        return Guarded(std::forward<Body>(body), [&](const CaughtError& error) {
            report(code, error.number, error.description);
        });
    }

    BookmarkStore& m_store;
    BmkEditorDialogs& m_dialogs;
    BmkEditorHost* m_host = nullptr;
    QWidget* m_owner = nullptr;
    OpenChooser m_chooseOpen;
    std::function<void()> m_treeChanged;
    BookmarkTree m_tree;
    BookmarkTable m_undo;
    BookmarkTable m_shown; // the table the tree was filled from or saved
    std::unique_ptr<FileLock> m_lock;
    bool m_savesInBackground = false;
    bool m_found = true; // whether the last refill found the selection again
    bool m_hasUndo = false;
    bool m_undone = false;
    std::vector<BookmarkRecord> m_clipboard;
    bool m_clipboardHasContent = false;
    std::vector<BookmarkRecord> m_drag;
    bool m_selectAll = false;
    bool m_notifying = false;
    QString m_lastFolder;
};
