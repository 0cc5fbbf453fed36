/*
 * Turns bookmark trees read from other browsers into entries of our bookmarks file, appends them
 * to the store, and recognises a user-chosen foreign bookmarks file by its content.
 * ImportedBookmarkRecords flattens a tree depth-first into levelled records under one new
 * top-level folder. AddImportedBookmarks then appends those records under the file's lock, has the
 * windows rebuild, saves, and only after a successful save tells other copies.
 * ReadForeignBookmarksFile looks at the file's first bytes and its JSON roots to pick the Firefox,
 * Falkon, Chromium or qutebrowser reader and the folder title.
 */
#include "import/BookmarkImport.h"

#include "bookmarks/BookmarkStore.h"
#include "bookmarks/DefaultFiles.h"
#include "common/StartupState.h"
#include "import/BrowserProfiles.h"
#include "import/ChromiumImport.h"
#include "import/FalkonImport.h"
#include "import/FirefoxImport.h"
#include "import/JsonImport.h"
#include "import/QutebrowserImport.h"
#include "import/SourceDatabase.h"
#include "platform/FileLock.h"
#include "platform/ShellMessages.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <optional>

namespace {

// Levels deeper than this are written as this value. For example, a folder nested 40 deep still
// yields entries at level 32, in their original order.
constexpr int kMaxLevel = 32;
// How long an import waits for another copy's change of the same file.
constexpr std::chrono::milliseconds kLockWait{3000};

// Replaces each CR, LF and tab with one space, so the length is unchanged and the text stays on
// one line. For example, "a\r\nb" becomes "a  b" with two spaces.
QString oneLine(QString text) {
    for (QChar& c : text)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t'))
            c = QLatin1Char(' ');
    return text;
}

// Walks the tree in preorder: an item is appended, then a folder's children follow at level + 1. A
// folder's contents are therefore the run of deeper records right after it. The folder passed in
// is not emitted itself; the caller supplies the enclosing entry.
void appendTree(const ImportedBookmark& folder, int level, QList<BookmarkRecord>& out) {
    for (const ImportedBookmark& item : folder.children) {
        BookmarkRecord r;
        r.Level = qint16(std::min(level, kMaxLevel));
        switch (item.kind) {
        case ImportedBookmark::Separator:
            r.Kind = BookmarkRecord::Separator;
            r.Url = kSeparatorUrl;
            break;
        case ImportedBookmark::Folder:
            r.Kind = BookmarkRecord::Folder;
            r.Title = oneLine(item.title);
            r.Url = kFolderUrl;
            break;
        case ImportedBookmark::Bookmark:
            r.Kind = BookmarkRecord::Bookmark;
            r.Title = oneLine(item.title);
            r.Url = item.url.trimmed();
            // An addedMs of zero or less means no known date, and Data is left empty. For example,
            // 86400000 gives "added=1970-01-02T00:00:00Z".
            if (item.addedMs > 0)
                r.Data =
                    QStringLiteral("added=") +
                    QDateTime::fromMSecsSinceEpoch(item.addedMs, Qt::UTC).toString(Qt::ISODate);
            break;
        }
        out.append(r);
        // Recursion follows the input's nesting; only the written level is capped, not the depth
        // of the walk.
        if (item.kind == ImportedBookmark::Folder) appendTree(item, level + 1, out);
    }
}

} // namespace

QList<BookmarkRecord> ImportedBookmarkRecords(const ImportedBookmark& root,
                                              const QString& folderTitle) {
    QList<BookmarkRecord> out;
    BookmarkRecord folder;
    folder.Kind = BookmarkRecord::Folder;
    folder.Level = 1;
    folder.Title = oneLine(folderTitle);
    folder.Url = kFolderUrl;
    out.append(folder);
    // The tree's top items go at level 2 so they sit inside the level-1 folder appended above.
    appendTree(root, 2, out);
    return out;
}

bool AddImportedBookmarks(BookmarkStore& store, const QList<BookmarkRecord>& records,
                          QString& error) {
    // Read, change and save under the file's lock, as "Add to Bookmarks" does.
    const QString file = store.CurrentBookmarksFile();
    std::optional<FileLock> lock;
    // Only a named file other than the default bookmarks file in the program folder is locked and
    // re-read. If locking is unavailable the import goes on unlocked; it fails only when the lock
    // is held elsewhere past kLockWait.
    if (!file.isEmpty() && file != store.services().state.programFolder + kDefaultBookmarksName) {
        lock.emplace(file, kLockWait);
        if (!lock->locked() && !lock->unavailable()) {
            error = file + QStringLiteral(" is busy: another copy is changing it.");
            return false;
        }
        // The file is re-read under the lock, so entries another copy saved are kept before ours
        // are appended.
        store.RefreshFromFile();
    }
    // The table as it was, restored if the windows cannot be told or the save fails.
    const BookmarkTable before = store.table();
    for (const BookmarkRecord& r : records)
        store.table().append(r);
    ShellMessages* shell = store.services().shellMessages;
    // The windows rebuild before the save. If that message fails, nothing is saved and the table
    // is rolled back.
    if (shell && !shell->sendHere(ShellMessage::Bookmarks, 0)) {
        store.table() = before;
        store.bmkError();
        error = QStringLiteral("The windows could not show the new bookmarks.");
        return false;
    }
    if (!store.bmkSave(QString())) {
        store.table() = before;
        // The message is sent again after the rollback, so the windows stop showing entries that
        // were never saved.
        if (shell) shell->sendHere(ShellMessage::Bookmarks, 0);
        error = store.lastError().isEmpty()
                    ? QStringLiteral("The bookmarks were not saved.")
                    : QStringLiteral("The bookmarks could not be saved: ") + store.lastError();
        return false;
    }
    // The lock is released only after a successful save, before other copies are told of the
    // change.
    lock.reset();
    if (shell) shell->sendToOtherCopies(ShellMessage::Bookmarks, 0);
    return true;
}

ForeignFile ReadForeignBookmarksFile(const QString& path, ImportedBookmarks& out,
                                     QString& folderTitle, QString& error) {
    QFile file(path);
    // A missing path, a folder or an unreadable file counts as not recognised rather than as a
    // failed read.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return ForeignFile::NotRecognised;
    // The first 100 bytes are enough for the SQLite check; the whole file is read again below when
    // it is not SQLite.
    const QByteArray head = file.read(100);
    file.close();
    const QString folder = QFileInfo(path).absolutePath();
    // Any SQLite file is taken as Firefox's places database. The title comes from the profile in
    // the file's folder.
    if (SourceDatabase::LooksLikeSqlite(head)) {
        folderTitle = ProfileAt(Browser::Firefox, folder).importFolderTitle();
        return FirefoxImport::ReadBookmarks(path, out, error) ? ForeignFile::Read
                                                              : ForeignFile::Failed;
    }
    QByteArray bytes;
    if (!ReadSourceFile(path, bytes, error)) return ForeignFile::NotRecognised;
    // JSON that parses as Falkon or Chromium goes to that reader. JSON that names "roots" but
    // parses as neither is treated as damaged: it goes to Falkon if it mentions bookmark_menu,
    // else to Chromium, so that reader reports the error as Failed. JSON without roots is not
    // recognised.
    if (bytes.trimmed().startsWith('{')) {
        // A file that names the roots of a bookmark tree but does not parse is a damaged one.
        const bool damaged = !FalkonImport::IsBookmarksJson(bytes) &&
                             !ChromiumImport::IsBookmarksJson(bytes) && bytes.contains("\"roots\"");
        const Browser browser =
            FalkonImport::IsBookmarksJson(bytes) || (damaged && bytes.contains("bookmark_menu"))
                ? Browser::Falkon
            : ChromiumImport::IsBookmarksJson(bytes) || damaged ? Browser::Chromium
                                                                : Browser::Firefox;
        if (browser == Browser::Firefox) return ForeignFile::NotRecognised;
        folderTitle = ProfileAt(browser, folder).importFolderTitle();
        const bool read = browser == Browser::Falkon
                              ? FalkonImport::ParseBookmarks(bytes, path, out, error)
                              : ChromiumImport::ParseBookmarks(bytes, path, out, error);
        return read ? ForeignFile::Read : ForeignFile::Failed;
    }
    // Any other text is offered to the qutebrowser recogniser. Its parse has no failure result, so
    // a recognised file always reads.
    const auto kind = QutebrowserImport::RecogniseText(bytes);
    if (kind == QutebrowserImport::TextKind::None) return ForeignFile::NotRecognised;
    folderTitle =
        QStringLiteral("From qutebrowser (") + QFileInfo(path).fileName() + QLatin1Char(')');
    QutebrowserImport::ParseBookmarks(bytes, kind, out);
    return ForeignFile::Read;
}
