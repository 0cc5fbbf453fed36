// The bookmark editor's saves: a change of a large table is written to the file off the
// window's thread, under the lock the change was made under.
#include "bookmarks/BookmarkStore.h"

#include "bookmarks/BookmarkBackups.h"
#include "bookmarks/BookmarkFile.h"
#include "bookmarks/DefaultFiles.h"
#include "common/ErrorReport.h"
#include "common/StartupState.h"
#include "platform/DataFiles.h"
#include "platform/KVLibrary.h"
#include "platform/KvError.h"
#include "platform/SafeSave.h"
#include "platform/ShellMessages.h"

#include <QDate>
#include <QObject>

BookmarkStore::~BookmarkStore() {
    // A save still being written ends first (nobody is left to be told how).
    if (m_pendingSave.valid()) m_pendingSave.wait();
}

bool BookmarkStore::bmkSaveInBackground(std::unique_ptr<FileLock> lock) {
    waitForSave();
    ShellMessages* shell = m_services.shellMessages;
    const QString builtIn = m_services.state.programFolder + kDefaultBookmarksName;
    if (m_currentFile.isEmpty() || m_currentFile == builtIn ||
        DataFiles::IsScrambled(m_currentFile)) {
        const bool saved = bmkSave(QString());
        lock.reset();
        if (saved && shell) shell->sendToOtherCopies(ShellMessage::Bookmarks, 0);
        return saved;
    }
    // The thread writes a copy of the table that shares nothing the window goes on reading
    // into (entries are decoded as they are shown).
    BookmarkTable table = m_table;
    table.detach();
    const QString header = BookmarkFile::Header(m_services.library.GetProfileUserName(), false);
    QObject* events = m_saveEvents.get();
    m_pendingSave = std::async(std::launch::async, [this, events, path = m_currentFile, header,
                                                    table = std::move(table),
                                                    lock = std::move(lock)]() mutable {
        SaveResult result;
        result.path = path;
        // An error of any kind is the save's failure, reported on the window's thread.
        Guarded(
            [&] {
                const QByteArray bytes = BookmarkFile::Write(table, header);
                // The first save of a day keeps the file as it was (a failed copy does not
                // undo the save).
                BookmarkBackups::DailyBackup backup(path, QDate::currentDate());
                if (SaveWholeFile(path, bytes, &result.error)) {
                    backup.keep();
                    result.written = FileIdentity::Of(path);
                    result.error.clear();
                } else if (result.error.isEmpty()) {
                    result.error = QStringLiteral("The file could not be written: ") + path;
                }
            },
            [&](const CaughtError& error) { result.error = error.description; });
        lock.reset(); // the other copies may change the file again
        QMetaObject::invokeMethod(
            events, [this] { finishSave(); }, Qt::QueuedConnection);
        return result;
    });
    return true;
}

void BookmarkStore::waitForSave() {
    finishSave();
}

void BookmarkStore::finishSave() {
    if (!m_pendingSave.valid()) return;
    const SaveResult result = m_pendingSave.get();
    if (!result.error.isEmpty()) {
        report("0217", CaughtError{KvErrors::PathFileAccess, result.error});
        return;
    }
    m_lastError.clear();
    if (result.path == m_currentFile) {
        m_versionPath = result.path;
        m_version = result.written;
        m_tableHeld = false;
    }
    if (ShellMessages* shell = m_services.shellMessages)
        shell->sendToOtherCopies(ShellMessage::Bookmarks, 0);
}
