#include "bookmarkeditor/BookmarkEditor.h"

#include "bookmarkeditor/BmkEditorDialogs.h"
#include "bookmarkeditor/BmkEditorHost.h"
#include "bookmarkeditor/BookmarkFileDialogs.h"
#include "bookmarks/BookmarkFile.h"
#include "bookmarks/BookmarkStore.h"
#include "common/ErrorReport.h"
#include "common/FileUtils.h"
#include "import/BookmarkImport.h"
#include "platform/DataFiles.h"
#include "platform/KVLibrary.h"
#include "platform/KvError.h"
#include "platform/MessageBox.h"
#include "platform/ShellMessages.h"

#include <QFileInfo>
#include <QScopedValueRollback>
#include <utility>

namespace {
const QString kNoBookmarks = QStringLiteral("There are no bookmarks in this this file.");
const QString kEntryGone =
    QStringLiteral("The bookmark you chose has been changed or removed meanwhile\n(in another "
                   "window or another copy of Kelvane).\nNothing was changed; the list shows "
                   "the bookmarks as they are now.");
constexpr int MaxDepth = 32; // the deepest level the Bookmarks menu can show
} // namespace

BookmarkEditor::BookmarkEditor(BookmarkStore& store, BmkEditorDialogs& dialogs)
    : m_store(store), m_dialogs(dialogs) {}

void BookmarkEditor::report(const char* code, int number, const QString& description) {
    m_lock.reset(); // a change that failed half-way holds the file no longer
    if (ErrorReporter* errors = m_store.services().errors)
        errors->ReportError(QString::fromLatin1(code), number, description);
    else
        m_store.services().messages.show(description, MessageBox::Critical, kTitleError);
}

void BookmarkEditor::changed() {
    if (m_treeChanged) m_treeChanged();
}

QString BookmarkEditor::rootText() {
    return MakePossessiveTitle(m_store.services().library.GetProfileUserName(), true);
}

void BookmarkEditor::FillTree() {
    m_tree.fill(m_store.table(), rootText());
    m_shown = m_store.table();
    changed();
}

bool BookmarkEditor::refillKeepingView() {
    const BookmarkTree::ViewState view = m_tree.viewState();
    m_tree.fill(m_store.table(), rootText());
    m_shown = m_store.table();
    const bool found = m_tree.restore(view);
    changed();
    return found;
}

void BookmarkEditor::dropUndo() {
    m_undo = BookmarkTable();
    m_hasUndo = false;
    m_undone = false;
}

BookmarkEditor::FileStart BookmarkEditor::takeFile() {
    m_store.waitForSave(); // the change before this one is in the file first
    const QString file = m_store.SharedFile();
    if (!file.isEmpty()) {
        m_lock = std::make_unique<FileLock>(file, BookmarkStore::LockWait);
        if (!m_lock->locked()) {
            m_lock.reset();
            m_store.bmkError(); // another copy is changing the file and does not finish
            return FileStart::Stop;
        }
    }
    const BookmarkStore::FileState state = m_store.FollowFile();
    if (state == BookmarkStore::FileState::Unreadable) {
        m_lock.reset();
        m_store.ReportUnreadable();
        return FileStart::Stop;
    }
    // Another copy saved the file, or another window of this copy changed the table: what
    // the user undoes from here on is only what they do next.
    if (state == BookmarkStore::FileState::Same && m_store.table().isSharedWith(m_shown))
        return FileStart::Ready;
    dropUndo();
    m_found = refillKeepingView();
    return FileStart::Refilled;
}

bool BookmarkEditor::beginChange(std::initializer_list<int*> nodes) {
    std::vector<BookmarkTree::Mark> marks;
    for (int* n : nodes)
        marks.push_back(m_tree.mark(*n));
    switch (takeFile()) {
    case FileStart::Stop:
        return false;
    case FileStart::Ready:
        return true;
    case FileStart::Refilled:
        break;
    }
    bool found = m_found;
    size_t k = 0;
    for (int* n : nodes) {
        *n = m_tree.find(marks[k++]);
        if (*n < 0) found = false;
    }
    if (found) return true;
    m_lock.reset();
    m_store.services().messages.show(kEntryGone, MessageBox::Information, kTitleInfo);
    return false;
}

bool BookmarkEditor::notifyAndSave() {
    // The lock taken for the change is let go once the file is saved, before the other
    // copies are told (they may be waiting for it).
    struct Release {
        std::unique_ptr<FileLock>& lock;
        ~Release() { lock.reset(); }
    } release{m_lock};
    // Every main window of this copy rebuilds its Bookmarks menu; the file is saved only when
    // they could, and the other copies hear of it after the save, as they read the file. The
    // edited table is what the file is to hold, whatever another copy wrote meanwhile.
    ShellMessages* shell = m_store.services().shellMessages;
    m_store.TableReplacesFile();
    bool followed = true;
    {
        const QScopedValueRollback notifying(m_notifying, true);
        followed = !shell || shell->sendHere(ShellMessage::Bookmarks, 0);
    }
    if (!followed) {
        m_shown = m_store.table();
        m_lock.reset(); // not held while the user reads the message
        m_store.bmkError();
        return false;
    }
    if (m_savesInBackground) {
        // The other copies are told once the file is written.
        const bool started = m_store.bmkSaveInBackground(std::move(m_lock));
        m_shown = m_store.table();
        return started;
    }
    const bool saved = m_store.bmkSave(QString());
    m_shown = m_store.table();
    m_lock.reset();
    if (shell) shell->sendToOtherCopies(ShellMessage::Bookmarks, 0);
    return saved;
}

bool BookmarkEditor::ApplyTreeToTable() {
    return guarded("021C", [&] {
        m_store.table() = m_tree.toTable();
        m_tree.renumberNodeKeys();
        m_undone = false;
        m_tree.ensureVisible(m_tree.current());
        changed();
        return notifyAndSave();
    });
}

void BookmarkEditor::SaveUndoSnapshot() {
    m_undo = m_store.table();
    m_hasUndo = true;
}

void BookmarkEditor::UndoRedo(bool isRedo) {
    if (isRedo && !m_undone) return;
    if (!m_hasUndo) return;
    // Only the user's own last change is undone: when the table was changed from outside
    // since, there is nothing left to undo (the tree shows what is there now).
    if (takeFile() != FileStart::Ready) {
        m_lock.reset();
        return;
    }
    std::swap(m_store.table(), m_undo);
    refillKeepingView();
    m_undone = !m_undone;
    // The step is a change like any other: the windows and the file follow it, so closing the
    // editor after an Undo keeps what the user sees.
    notifyAndSave();
}

void BookmarkEditor::CopySelection(CopyMode mode) {
    // Cut and Delete change the file as it is now; Copy and a drag's start change nothing.
    const bool removes = mode == CopyMode::Cut || mode == CopyMode::Delete;
    const bool toClipboard = mode == CopyMode::Cut || mode == CopyMode::Copy;
    if (removes && !beginChange({})) return;
    SaveUndoSnapshot();
    if (toClipboard) {
        m_clipboard.clear();
        m_clipboardHasContent = false;
    }
    if (mode == CopyMode::Drag) m_drag.clear();
    std::vector<BookmarkRecord> records = m_tree.collectSelection();
    if (toClipboard) {
        m_clipboard = std::move(records);
        m_clipboardHasContent = !m_clipboard.empty();
    } else if (mode == CopyMode::Drag) {
        m_drag = std::move(records);
    }
    if (removes) {
        m_tree.removeSelected();
        ApplyTreeToTable();
    } else {
        changed();
    }
}

void BookmarkEditor::InsertRecords(const std::vector<BookmarkRecord>& buffer,
                                   const QString& targetKey) {
    int target = m_tree.indexOfKey(targetKey);
    if (target < 0 || buffer.empty()) return;
    if (!beginChange({&target})) return;
    SaveUndoSnapshot();
    const int at = m_tree.insertRecords(buffer, target);
    for (int i = at; i < at + int(buffer.size()); ++i) {
        BookmarkRecord& record = m_tree.editRecord(i);
        record.Kind = KindOfUrl(record.Url);
        m_tree.node(i).depth = qint16(std::min<int>(m_tree.node(i).depth, MaxDepth));
    }
    ApplyTreeToTable();
}

void BookmarkEditor::Paste() {
    if (m_clipboardHasContent) InsertRecords(m_clipboard, m_tree.key(m_tree.current()));
}

void BookmarkEditor::SelectAll() {
    m_selectAll = true;
    m_tree.selectAll();
    changed();
}

void BookmarkEditor::InsertNew(const QString& kind) {
    guarded("021A", [&] {
        BookmarkRecord record;
        record.Title = QStringLiteral("New ") + kind;
        if (kind == QLatin1String("Folder")) record.Url = kFolderUrl;
        if (kind == QLatin1String("Separator")) record.Url = kSeparatorUrl;
        bool ask = true;
        if (kind == QLatin1String("Separator")) {
            const auto answer = m_store.services().messages.show(
                QStringLiteral("Add a named Separator?"), MessageBox::Question, kTitleInfo,
                MessageBox::YesNo);
            if (answer != MessageBox::AnswerYes) {
                record.Title.clear(); // an unnamed separator needs no dialog
                ask = false;
            }
        }
        if (ask) {
            BmkPropertiesEntry entry{record.Title, record.Url, QString(),
                                     kind == QLatin1String("Bookmark")};
            if (!m_dialogs.editProperties(m_owner, entry)) return;
            record.Title = entry.title;
            if (entry.urlEditable) record.Url = entry.url;
            record.Comment = QString(entry.comment).replace(QLatin1String("\r\n"), "\n");
        }
        record.Kind = KindOfUrl(record.Url);
        // The file may have changed while the user filled in the dialog.
        int target = m_tree.current();
        if (!beginChange({&target})) return;
        SaveUndoSnapshot();
        const int at = m_tree.insertRecords({record}, target);
        m_tree.node(at).depth = qint16(std::min<int>(m_tree.node(at).depth, MaxDepth));
        m_tree.click(at);
        m_selectAll = false;
        ApplyTreeToTable();
    });
}

void BookmarkEditor::EditProperties(int node, bool isNew) {
    if (isNew) {
        // New entries come through InsertNew.
        return;
    }
    if (node <= 0 || node > m_tree.count()) return; // the root is never edited
    guarded("021B", [&] {
        const BookmarkRecord& shown = m_tree.record(node);
        // A folder or separator keeps its kind: its address is not for editing.
        BmkPropertiesEntry entry{shown.Title, shown.Url, shown.Comment,
                                 KindOfUrl(shown.Url) == BookmarkRecord::Bookmark};
        if (!m_dialogs.editProperties(m_owner, entry)) return;
        // The file may have changed while the dialog was open: the entry is looked for again.
        if (!beginChange({&node})) return;
        SaveUndoSnapshot();
        BookmarkRecord& record = m_tree.editRecord(node);
        record.Title = entry.title;
        if (entry.urlEditable) record.Url = entry.url;
        record.Comment = QString(entry.comment).replace(QLatin1String("\r\n"), "\n");
        record.Kind = KindOfUrl(record.Url);
        m_undone = false;
        BookmarkRecord& stored = m_store.table()[node];
        stored.Title = record.Title;
        stored.Url = record.Url;
        stored.Comment = record.Comment;
        stored.Kind = record.Kind;
        changed();
        notifyAndSave();
    });
}

void BookmarkEditor::nodeClicked(int node) {
    m_tree.click(node);
    m_selectAll = false;
    changed();
}

void BookmarkEditor::nodeShiftClicked(int node) {
    m_tree.shiftClick(node);
    changed();
}

void BookmarkEditor::nodeCtrlClicked(int node) {
    m_tree.ctrlToggle(node);
    changed();
}

bool BookmarkEditor::nodeDoubleClicked(int node) {
    if (m_tree.hasChildren(node)) {
        m_tree.setExpanded(node, !m_tree.isExpanded(node));
        changed();
        return false;
    }
    if (m_tree.isFolder(node)) return false; // an empty folder
    m_tree.setCurrent(node);
    return ActivateBookmark();
}

void BookmarkEditor::startDrag() {
    CopySelection(CopyMode::Drag);
}

bool BookmarkEditor::drop(int node) {
    if (node < 0 || node > m_tree.count() || m_drag.empty()) return false;
    if (m_tree.node(node).selected) return false; // on itself or on another moved node
    return guarded("0212", [&] {
        // The moved entries are the selection; the file may have changed since the drag began.
        if (!beginChange({&node})) return false;
        if (m_tree.node(node).selected) {
            m_lock.reset();
            return false;
        }
        m_drag = m_tree.collectSelection();
        if (m_drag.empty()) {
            m_lock.reset();
            return false;
        }
        SaveUndoSnapshot();
        QStringList moved;
        for (const BookmarkRecord& r : m_drag)
            moved << r.NodeKey;
        if (m_tree.indexOfKey(moved.first()) < 0) { // the tree changed meanwhile
            m_lock.reset();
            return false;
        }
        const QString targetKey = m_tree.key(node);
        const int at = m_tree.insertRecords(m_drag, node, QStringLiteral("moved"));
        for (int i = at; i < at + int(m_drag.size()); ++i)
            m_tree.node(i).depth = qint16(std::min<int>(m_tree.node(i).depth, MaxDepth));
        const QString firstMoved = m_tree.key(at);
        m_tree.removeKeys(moved);
        m_tree.click(m_tree.indexOfKey(firstMoved));
        m_selectAll = false;
        m_drag.clear();
        ApplyTreeToTable();
        return true;
    });
}

QString BookmarkEditor::ChooseBookmarksFileToOpen(const QString& action) {
    if (!m_chooseOpen) return {};
    const QString path = m_chooseOpen(QStringLiteral("Choose a Bookmark File to ") + action,
                                      OpenBookmarksFilter(), m_lastFolder);
    if (!path.isEmpty()) m_lastFolder = QFileInfo(path).absolutePath();
    return path;
}

void BookmarkEditor::ShowInvalidBookmarksFile() {
    m_store.services().messages.show(
        QStringLiteral("The file you chose was not a valid\nKelvane Bookmarks file. \n\nPlease "
                       "try again."),
        MessageBox::Information, kTitleInfo);
}

namespace {
// Opens and closes the file as one of the program's data files: whether it opened, with its
// format and kind.
bool OpensAsDataFile(KVLibrary& library, const QString& path, QString& format, int& kind) {
    QString file = path;
    bool ok = false;
    library.OpenDataFile(file, format, kind, ok);
    bool closed = true;
    library.CloseDataFile(file, closed);
    return ok;
}

// Whether the file is a bookmark file we can read (plain or scrambled).
bool IsBookmarksFile(KVLibrary& library, const QString& path) {
    QString format;
    int kind = 0;
    return OpensAsDataFile(library, path, format, kind) && format == BookmarkFile::Format;
}

// Whether the two paths name one file (also through a link, or spelt differently).
bool SameFile(const QString& a, const QString& b) {
    if (a.isEmpty() || b.isEmpty()) return false;
    const QFileInfo x(a), y(b);
    if (x.absoluteFilePath() == y.absoluteFilePath()) return true;
    const QString cx = x.canonicalFilePath(), cy = y.canonicalFilePath();
    return !cx.isEmpty() && cx == cy;
}

// Whether the file opens as one of the program's data files (bookmarks "ndf3", links "ndf4").
bool IsDataFile(KVLibrary& library, const QString& path) {
    if (!QFileInfo(path).isFile()) return false;
    QString format;
    int kind = 0;
    const bool ok = OpensAsDataFile(library, path, format, kind);
    return (ok && format.startsWith(QLatin1String("ndf"))) || kind == DataFiles::ScrambledKind;
}
} // namespace

void BookmarkEditor::Open() {
    const QString path = ChooseBookmarksFileToOpen(QStringLiteral("Open"));
    if (path.isEmpty()) return;
    if (!IsBookmarksFile(m_store.services().library, path)) {
        ShowInvalidBookmarksFile();
        return;
    }
    int count = 0;
    dropUndo(); // the table is another file's now
    m_store.kvLoadBookmarks(LoadReplace, path, count);
    if (count >= 1) {
        m_store.OfferDefaultBookmarksFile(path);
    } else {
        m_store.services().messages.show(
            kNoBookmarks + QStringLiteral("\nThe previous Bookmarks file will be reloaded."),
            MessageBox::Information, kTitleInfo);
        m_store.kvLoadBookmarks(LoadDefault, QString(), count);
    }
    FillTree();
    // The main windows show the file now open.
    if (ShellMessages* shell = m_store.services().shellMessages) {
        const QScopedValueRollback notifying(m_notifying, true);
        shell->send(ShellMessage::Bookmarks, 0);
    }
}

void BookmarkEditor::Import() {
    const QString path = ChooseBookmarksFileToOpen(QStringLiteral("Import"));
    if (path.isEmpty()) return;
    if (!IsBookmarksFile(m_store.services().library, path)) {
        ImportForeignFile(path);
        return;
    }
    // Merged into the file as it is now, under its lock.
    if (takeFile() == FileStart::Stop) return;
    int count = 0;
    m_store.kvLoadBookmarks(LoadMerge, path, count);
    if (count >= 1) {
        dropUndo();
        refillKeepingView();
        // Imported entries are a change like any other: the windows and the file follow.
        notifyAndSave();
    } else {
        m_lock.reset();
        m_store.services().messages.show(kNoBookmarks + QStringLiteral("\nNone were imported."),
                                         MessageBox::Exclamation, kTitleError);
    }
}

void BookmarkEditor::ImportForeignFile(const QString& path) {
    // Another browser's bookmarks (recognised by content): one new folder at the end.
    ImportedBookmarks read;
    QString folder, error;
    switch (ReadForeignBookmarksFile(path, read, folder, error)) {
    case ForeignFile::NotRecognised:
        ShowInvalidBookmarksFile();
        return;
    case ForeignFile::Failed:
        m_store.services().messages.show(error, MessageBox::Exclamation, kTitleError);
        return;
    case ForeignFile::Read:
        break;
    }
    // Added to the file as it is now, under its lock: another copy's changes stay.
    bool added = false;
    {
        const QScopedValueRollback notifying(m_notifying, true);
        added = AddImportedBookmarks(m_store, ImportedBookmarkRecords(read.root, folder), error);
    }
    dropUndo(); // the table was read again with the import: nothing of before is to come back
    refillKeepingView();
    if (!added) m_store.services().messages.show(error, MessageBox::Exclamation, kTitleError);
}

void BookmarkEditor::SaveAs() {
    const QString path = m_store.ChooseBookmarksFile(QStringLiteral("Save As"), false);
    if (path.isEmpty()) return;
    m_store.OfferDefaultBookmarksFile(path);
    m_store.bmkSave(path);
}

void BookmarkEditor::SaveEncrypted() {
    m_store.SaveScrambled();
}

void BookmarkEditor::SaveHtml() {
    const QString path = m_store.ChooseBookmarksFile(QStringLiteral("HTML"), false);
    if (path.isEmpty()) return;
    // A page written over a data file would end it: the bookmarks file, or any file that
    // reads as bookmarks or links, is refused.
    if (SameFile(path, m_store.CurrentBookmarksFile()) ||
        SameFile(path, m_store.DefaultBookmarksFile()) ||
        IsDataFile(m_store.services().library, path)) {
        m_store.services().messages.show(
            QStringLiteral("The page cannot be saved as\n") + path +
                QStringLiteral("\nThat file holds bookmarks or links; it is left as it is.\n"
                               "Please choose another name."),
            MessageBox::Exclamation, kTitleError);
        return;
    }
    QString error;
    if (!m_dialogs.exportHtml(m_store.table(), path, &error))
        report("0218", 75, error.isEmpty() ? QStringLiteral("Path/File access error") : error);
}

void BookmarkEditor::Print() {
    QString error;
    if (!m_dialogs.print(m_store.table(), &error))
        report("023A", 482, error.isEmpty() ? QStringLiteral("Printer error") : error);
}

bool BookmarkEditor::ActivateBookmark() {
    const int node = m_tree.current();
    const QString url = node > 0 ? m_tree.record(node).Url.trimmed() : QString();
    // A folder or separator has no page to go to.
    if (url.isEmpty() || url == kFolderUrl || url == kSeparatorUrl) {
        m_store.services().messages.show(
            QStringLiteral("There is no url attached to that bookmark.\nIt cannot be activated."),
            MessageBox::Exclamation, kTitleError);
        return false;
    }
    if (m_host) m_host->activateBookmark(url);
    return true;
}

void BookmarkEditor::OpenFolder(bool open) {
    m_tree.setExpanded(m_tree.current(), open);
    changed();
}

void BookmarkEditor::Find() {
    m_dialogs.showFind(m_owner, [this] { tvFind(); });
}

void BookmarkEditor::tvFind() {
    const BmkFindOutcome outcome = m_dialogs.findNext(m_tree.nodeTexts(), m_tree.current() + 1);
    if (outcome.found > 0 && outcome.found - 1 <= m_tree.count()) {
        const int node = outcome.found - 1;
        m_tree.ensureVisible(node);
        m_tree.click(node);
        m_selectAll = false;
        changed();
    }
    if (!outcome.message.isEmpty())
        m_store.services().messages.show(outcome.message, MessageBox::Information, kTitleInfo);
}

BmkEditorState BookmarkEditor::menuState() const {
    BmkEditorState s;
    const int current = m_tree.current();
    // Nothing is left to undo once the table or its file changed from outside.
    s.hasUndo = m_hasUndo && m_store.table().isSharedWith(m_shown) && !m_store.CurrentFileChanged();
    s.undone = m_undone && s.hasUndo;
    s.multi = m_tree.selectedCount() > 1;
    s.root = current == 0;
    s.children = m_tree.hasChildren(current);
    s.expanded = m_tree.isExpanded(current);
    s.clipboard = m_clipboardHasContent;
    s.hasNodes = m_tree.count() >= 0;
    s.hasSearchText = m_dialogs.hasSearchText();
    return s;
}

QString BookmarkEditor::currentEntryText() const {
    const int current = m_tree.current();
    const QString choose = QStringLiteral("Choose a Bookmark to Edit");
    if (current <= 0 || current > m_tree.count()) return choose;
    const BookmarkRecord& r = m_tree.record(current);
    if (r.Url.contains(kSeparatorUrl)) {
        const QString title = r.Title.trimmed();
        return title.isEmpty() ? QStringLiteral("(separator)")
                               : title + QStringLiteral(" (separator)");
    }
    if (r.Url.isEmpty() || r.Url == kFolderUrl) return choose;
    return r.Url;
}

QString BookmarkEditor::currentComment() const {
    const int current = m_tree.current();
    if (current <= 0 || current > m_tree.count()) return {};
    return m_tree.record(current).Comment;
}

void BookmarkEditor::closing() {
    dropUndo();
    m_clipboard.clear();
    m_clipboardHasContent = false;
    m_drag.clear();
    m_selectAll = false;
    m_dialogs.closeFind();
}

void BookmarkEditor::tableChangedElsewhere() {
    if (m_notifying) return;
    // Another copy may have saved the file: the tree shows what it holds now, where the user
    // was. A table changed from outside leaves nothing of the user's to undo.
    m_store.RefreshFromFile();
    if (m_store.table().isSharedWith(m_shown)) return;
    dropUndo();
    refillKeepingView();
}
