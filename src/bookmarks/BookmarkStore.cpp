/*
 * Keeps the process's bookmark table in step with its file. kvLoadBookmarks loads, replaces,
 * merges or rebuilds, then turns the table into a menu model; bmkSave, SaveScrambled and
 * writeTable write it; AddToBookmarks appends an entry under the file's lock. m_versionPath and
 * m_version record which version of which file the table last matched, and m_tableHeld keeps
 * FollowFile from reading over edits not yet saved. Loads other than RebuildMenu, saves, adds and
 * FollowFile first call waitForSave, so a background save has ended and its result has been taken
 * before the table or the file is touched.
 */
#include "bookmarks/BookmarkStore.h"

#include "bookmarks/BookmarkBackups.h"
#include "bookmarks/BookmarkFile.h"
#include "bookmarks/BookmarkLines.h"
#include "bookmarks/BookmarkMenuActions.h"
#include "bookmarks/DefaultFiles.h"
#include "common/ErrorReport.h"
#include "common/StartupState.h"
#include "platform/DataFiles.h"
#include "platform/KVLibrary.h"
#include "platform/KvError.h"
#include "platform/MessageBox.h"
#include "platform/SafeSave.h"
#include "platform/SettingsSchema.h"
#include "platform/ShellMessages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <optional>

namespace {
const QString kLoadError = QStringLiteral(
    "An Error occurred while attempting to load the Kelvane\nBookmarks. They will not be loaded.");
// How long a change waits for another copy's change of the same file.
constexpr std::chrono::milliseconds kLockWait{3000};
} // namespace

// m_saveEvents is made on the thread that builds the store; the background save's queued
// finishSave call runs on that thread.
BookmarkStore::BookmarkStore(BookmarkServices services)
    : m_services(std::move(services)), m_saveEvents(std::make_unique<QObject>()) {}

QString BookmarkStore::DefaultBookmarksFile() const {
    return m_services.state.bookmarksFile;
}

// The description is kept for lastError before it is reported or shown.
void BookmarkStore::report(const char* code, const CaughtError& error) {
    m_lastError = error.description;
    ReportOrShowError(m_services.errors, m_services.messages, code, error);
}

// Success needs at least one entry read past start, or a file that holds nothing but its header.
// With start 0, a header-only file gives true with an empty table, while a file whose lines yield
// no entry gives false.
bool BookmarkStore::readFile(const QString& path, int start) {
    if (!readEntries(path, start)) return false;
    if (m_table.upperIndex() > start) return true;
    // No entry: a file of just its header, or one whose lines could not be made out (a save
    // would then replace what the user has with nothing).
    QByteArray bytes;
    if (DataFiles::IsScrambled(path)) {
        QString format;
        int kind = 0;
        if (!m_services.library.dataFiles().ReadDataFile(path, bytes, format, kind)) return false;
    } else {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) return false;
        bytes = file.readAll();
    }
    return BookmarkLines::HeaderOnly(bytes);
}

// Both branches require the format to start with BookmarkFile::Format; a file of another format is
// refused before any entry is read.
bool BookmarkStore::readEntries(const QString& path, int start) {
    if (DataFiles::IsScrambled(path)) {
        // Opened in memory: the plain content never touches the disk.
        QByteArray bytes;
        QString format;
        int kind = 0;
        return m_services.library.dataFiles().ReadDataFile(path, bytes, format, kind) &&
               format.startsWith(BookmarkFile::Format) &&
               BookmarkFile::ReadEntries(bytes, m_table, start);
    }
    QString plain = path;
    QString format;
    int kind = 0;
    bool ok = false;
    m_services.library.OpenDataFile(plain, format, kind, ok);
    if (!ok || !format.startsWith(BookmarkFile::Format)) return false;
    QFile file(plain);
    // The device error is checked after reading, so a read failure partway through refuses the
    // file even when ReadEntries returned true.
    const bool read = file.open(QIODevice::ReadOnly | QIODevice::Unbuffered) &&
                      BookmarkFile::ReadEntries(file, m_table, start) &&
                      file.error() == QFileDevice::NoError;
    file.close();
    return read;
}

std::shared_ptr<const BookmarkMenuModel>
BookmarkStore::kvLoadBookmarks(int mode, const QString& path, int& count) {
    // RebuildMenu does not wait here; FollowFile waits when RefreshFromFile reaches it, which it
    // does only while the table is not held.
    if (mode != RebuildMenu) waitForSave();
    QString file = path;
    int old = 0;
    BookmarkTable before;
    count = 0;
    m_loadFailed = false;
    switch (mode) {
    case LoadDefault:
        m_table.clear();
        if (!EnsureDefaultFile(DefaultBookmarksFile(), QStringLiteral("CUSTOM"),
                               m_services.state.programFolder, m_services.messages,
                               m_services.measure))
            return loadFailed(mode, count);
        file = DefaultBookmarksFile();
        m_currentFile = file;
        break;
    case LoadReplace:
        m_table.clear();
        break;
    case LoadMerge:
        old = m_table.upperIndex();
        // The copy lets a failed read or build put the table back exactly as it was before the
        // merge.
        before = m_table;
        break;
    case RebuildMenu:
        file.clear();
        break;
    default:
        return loadFailed(mode, count);
    }

    if (mode == RebuildMenu) RefreshFromFile();
    if (!file.isEmpty()) {
        // Taken before reading: a save landing during the read shows as a newer version.
        const FileIdentity version = FileIdentity::Of(file);
        // A merge appends after the existing entries, so reading starts at their count.
        if (!readFile(file, mode == LoadMerge ? old : 0)) {
            if (mode == LoadMerge) m_table = before; // a refused import keeps what was there
            return loadFailed(mode, count);
        }
        // A merged table matches no single file, so only a load records the file and version it
        // now mirrors.
        if (mode != LoadMerge) {
            m_versionPath = file;
            m_version = version;
            m_tableHeld = false;
        }
    }
    auto menu = BookmarkMenuModel::build(m_table, m_services.measure);
    if (!menu) {
        if (mode == LoadMerge) m_table = before;
        return loadFailed(mode, count);
    }
    // For a merge, count is the number added: a table of 10 entries merged with a file of 5 ends
    // at 15, and count is 5.
    count = m_table.upperIndex() - (mode == LoadMerge ? old : 0);
    return menu;
}

// A failed merge still returns the rebuilt menu of the old table; any other failure, or a merge
// whose old table cannot be built, empties the table and the current file and returns the
// "(Empty)" menu.
std::shared_ptr<const BookmarkMenuModel> BookmarkStore::loadFailed(int mode, int& count) {
    count = 0;
    m_loadFailed = true;
    m_services.messages.show(kLoadError, MessageBox::Information, kTitleError);
    if (mode == LoadMerge) {
        // A refused import leaves the table as it was; the menu shows it again.
        if (auto menu = BookmarkMenuModel::build(m_table, m_services.measure)) return menu;
    }
    m_table.clear();
    m_currentFile.clear();
    return BookmarkMenuModel::empty();
}

bool BookmarkStore::RefreshFromFile() {
    return !m_tableHeld && FollowFile() == FileState::Read;
}

QString BookmarkStore::SharedFile() const {
    // The built-in default file gets no lock, since changes are never written over it.
    if (m_currentFile == m_services.state.programFolder + kDefaultBookmarksName) return {};
    return m_currentFile;
}

bool BookmarkStore::CurrentFileChanged() const {
    // While this copy writes the file, the change on disk is its own.
    if (m_pendingSave.valid()) return false;
    // A version recorded for another path says nothing about this file, and a file that no longer
    // exists does not count as changed.
    if (m_currentFile.isEmpty() || m_versionPath != m_currentFile) return false;
    const FileIdentity now = FileIdentity::Of(m_currentFile);
    return now.exists && now != m_version;
}

BookmarkStore::FileState BookmarkStore::FollowFile() {
    waitForSave();
    if (!CurrentFileChanged()) return FileState::Same;
    // Taken before reading, so a save landing during the read shows up as a newer version next
    // time.
    const FileIdentity now = FileIdentity::Of(m_currentFile);
    // The table is kept so that an unreadable file leaves it untouched.
    BookmarkTable kept = m_table;
    m_table.clear();
    if (!readFile(m_currentFile, 0)) {
        m_table = std::move(kept);
        return FileState::Unreadable;
    }
    m_version = now;
    m_tableHeld = false;
    return FileState::Read;
}

void BookmarkStore::ReportUnreadable() {
    report("0217", {KvErrors::PathFileAccess,
                    QStringLiteral("The bookmarks file cannot be read:\n") + m_currentFile +
                        QStringLiteral("\nIt is left as it is; nothing was saved to it.")});
}

void BookmarkStore::TableReplacesFile() {
    m_tableHeld = true;
}

void BookmarkStore::bmkError() {
    m_services.messages.show(QStringLiteral("An error occurred while attempting to update\nyour "
                                            "Bookmarks. They will not be updated."),
                             MessageBox::Exclamation, kTitleError);
}

void BookmarkStore::OfferDefaultBookmarksFile(const QString& path) {
    const auto answer = m_services.messages.show(
        QStringLiteral("Use this Bookmark file as your\nDefault Bookmark file?"),
        MessageBox::Question, kTitleInfo, MessageBox::YesNo);
    // With either answer the chosen file becomes the current one; only Yes also makes it the
    // default, stored in the user's settings.
    if (answer == MessageBox::AnswerYes) {
        m_services.state.bookmarksFile = path;
        m_currentFile = path;
        Settings::Write(m_services.library, Settings::UserBookmarksFile, m_services.state.userKey,
                        path);
    } else {
        m_currentFile = path;
    }
}

QString BookmarkStore::ChooseBookmarksFile(const QString& action, bool scrambled) {
    const QString folder = m_services.state.programFolder;
    const bool html = action == QLatin1String("HTML");
    QString suggested = m_currentFile;
    // For the built-in default file the suggestion is a new file in the program folder named after
    // the profile user, ending ".htm" for HTML or ".ndf3" otherwise.
    if (m_currentFile == folder + kDefaultBookmarksName)
        suggested =
            folder + "kvbmk_" + m_services.library.GetProfileUserName() + (html ? ".htm" : ".ndf3");
    else if (html && !m_currentFile.isEmpty())
        // The page goes beside the bookmarks file, never in its place.
        suggested = DataFiles::SplitFileExtension(m_currentFile, true) + QStringLiteral(".htm");
    // Without a dialog every question for a file name counts as cancelled.
    if (!m_services.chooseFile) return {};
    QString chosen = m_services.chooseFile(action, scrambled, suggested);
    // An HTML name typed without an extension gets ".htm".
    if (!chosen.isEmpty() && html && DataFiles::SplitFileExtension(chosen, false).isEmpty())
        chosen += QStringLiteral(".htm");
    if (chosen.isEmpty() || action != QLatin1String("Save As")) return chosen;
    const QString ext = DataFiles::SplitFileExtension(chosen, false);
    const QString wanted = scrambled ? QStringLiteral("ndf3s") : QStringLiteral("ndf3");
    // Only names ending in neither ndf3, ndf3s nor ndf get the message, but every Save As name
    // leaves with the wanted extension: "list.ndf" becomes "list.ndf3".
    if (ext != QLatin1String("ndf3") && ext != QLatin1String("ndf3s") &&
        ext != QLatin1String("ndf"))
        m_services.messages.show(
            QStringLiteral("Your Bookmark file will be saved with the default extension\nfor "
                           "Kelvane ") +
                (scrambled ? "Encrypted Bookmarks (.ndf3s)." : "Bookmarks (.ndf3)."),
            MessageBox::Information, kTitleInfo);
    return DataFiles::SplitFileExtension(chosen, true) + '.' + wanted;
}

bool BookmarkStore::bmkSave(const QString& requested) {
    waitForSave();
    return reportingSaveErrors([&] {
        QString path = requested;
        if (path.isEmpty()) {
            const QString builtIn = m_services.state.programFolder + kDefaultBookmarksName;
            // OfferDefaultBookmarksFile makes the chosen name the current file whatever the
            // answer, so path below is that name.
            if (m_currentFile == builtIn || m_currentFile.isEmpty()) {
                const QString chosen = ChooseBookmarksFile(QStringLiteral("Save As"), false);
                if (chosen.isEmpty()) return false;
                OfferDefaultBookmarksFile(chosen);
            }
            path = m_currentFile;
        }
        // A file that is scrambled stays scrambled.
        QString key;
        if (DataFiles::IsScrambled(path)) {
            key = m_services.library.GetScrambleKey();
            if (key.isEmpty())
                throw KvError(KvErrors::PathFileAccess,
                              QStringLiteral("The file could not be scrambled"));
        }
        // An explicit path marks the header as an alternate file.
        writeTable(path, !requested.isEmpty(), key);
        return true;
    });
}

bool BookmarkStore::SaveScrambled() {
    waitForSave();
    const QString chosen = ChooseBookmarksFile(QStringLiteral("Save As"), true);
    if (chosen.isEmpty()) return false;
    // Without a key nothing is written: the current file must not name a file never saved.
    const QString key = m_services.library.GetScrambleKey();
    if (key.isEmpty()) {
        report("0217", {KvErrors::PathFileAccess,
                        QStringLiteral("The bookmarks cannot be saved encrypted: no key can be "
                                       "had for them (the key file beside the settings store "
                                       "cannot be read or made).")});
        return false;
    }
    OfferDefaultBookmarksFile(chosen);
    QString target = chosen;
    // Names from the scrambled dialog already end in "ndf3s", so target then equals chosen, the
    // current file, and writeTable records its version.
    if (!target.endsWith(QLatin1Char('s'))) target += QLatin1Char('s');
    return reportingSaveErrors([&] {
        writeTable(target, true, key);
        return true;
    });
}

bool BookmarkStore::reportingSaveErrors(const std::function<bool()>& save) {
    // m_lastError is cleared only when the save succeeds, so a failure's text stays readable
    // through lastError.
    const bool saved = Guarded(save, [this](const CaughtError& e) { report("0217", e); });
    if (saved) m_lastError.clear();
    return saved;
}

void BookmarkStore::writeTable(const QString& path, bool alternate, const QString& scrambleKey) {
    const QString header = BookmarkFile::Header(m_services.library.GetProfileUserName(), alternate);
    const QByteArray bytes = BookmarkFile::Write(m_table, header);
    // Written whole or not at all; a scrambled file is sealed in memory, so no plain copy of it
    // ever reaches the disk.
    QString error;
    // The first save of a day keeps the file as it was (a failed copy does not undo the save).
    BookmarkBackups::DailyBackup backup(path, QDate::currentDate());
    const bool saved =
        scrambleKey.isEmpty()
            ? SaveWholeFile(path, bytes, &error)
            : m_services.library.SaveScrambledDataFile(scrambleKey, path, bytes, error);
    if (!saved) throw KvError(KvErrors::PathFileAccess, error);
    backup.keep();
    // Writing an alternate file leaves the recorded version and m_tableHeld as they were, since
    // the table still belongs to the current file.
    if (path == m_currentFile) {
        m_versionPath = path;
        m_version = FileIdentity::Of(path);
        m_tableHeld = false;
    }
}

bool BookmarkStore::AddToBookmarks(const QString& url, const QString& title,
                                   const QString& locationUrl, const QString& locationName) {
    waitForSave();
    // Errors thrown while adding are reported with "002E", unlike the save errors' "0217".
    return Guarded([&] { return addRecord(url, title, locationUrl, locationName); },
                   [this](const CaughtError& e) { report("002E", e); });
}

bool BookmarkStore::addRecord(const QString& url, const QString& title, const QString& locationUrl,
                              const QString& locationName) {
    if (!BookmarkMenu::CanAddToBookmarks(locationUrl)) return false;
    // The name falls back from title to locationName to "untitled", and "%20" becomes a space:
    // "My%20Page" is added as "My Page".
    QString name = title;
    if (name.isEmpty()) name = locationName;
    if (name.isEmpty()) name = QStringLiteral("untitled");
    name.replace(QLatin1String("%20"), QLatin1String(" "));
    const QString address = url.isEmpty() ? locationUrl : url;
    if (address.trimmed().isEmpty()) return false;
    BookmarkRecord record;
    record.Kind = BookmarkRecord::Bookmark;
    record.Level = 1;
    record.Title = name;
    record.Url = address;
    // Read, change and save under the file's lock, so that an entry another copy has just
    // added is neither lost nor written over.
    const QString file = SharedFile();
    std::optional<FileLock> lock;
    if (!file.isEmpty()) {
        lock.emplace(file, kLockWait);
        if (!lock->locked()) {
            bmkError(); // another copy holds the file: nothing is written past its change
            return false;
        }
        // A held table is already what the file is to hold, so it is not re-read; otherwise the
        // file is re-read first so that another copy's entries are kept.
        if (!m_tableHeld && FollowFile() == FileState::Unreadable) {
            ReportUnreadable();
            return false;
        }
    }
    m_table.append(record);
    // Saved only when every window of this copy could rebuild its menu; the other copies
    // hear of it after the save, as they read the file.
    ShellMessages* shell = m_services.shellMessages;
    // When a window of this copy cannot rebuild its menu, the entry stays in the table unsaved and
    // true is still returned.
    if (shell && !shell->sendHere(ShellMessage::Bookmarks, 0)) {
        bmkError();
        return true;
    }
    bmkSave(QString());
    // The lock is let go only after the save, and the other copies are told after that.
    lock.reset();
    if (shell) shell->sendToOtherCopies(ShellMessage::Bookmarks, 0);
    return true;
}
