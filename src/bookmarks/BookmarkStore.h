#pragma once

#include "bookmarks/BookmarkMenuModel.h"
#include "bookmarks/BookmarkTable.h"
#include "bookmarks/MenuCaption.h"
#include "platform/FileLock.h"

#include <QString>
#include <chrono>
#include <functional>
#include <future>
#include <memory>

class ErrorReporter;
class QObject;
struct CaughtError;
class KVLibrary;
class MessageBox;
class ShellMessages;
struct StartupState;

// What the bookmark store needs from the program.
struct BookmarkServices {
    KVLibrary& library;
    MessageBox& messages;
    // Program folder, user key, the default bookmarks file (`bookmarksFile`) and the Netscape
    // settings of this process.
    StartupState& state;
    // Broadcasts "kvSMsgBmk" to every main window of every copy; none in kelvane-tool.
    ShellMessages* shellMessages = nullptr;
    // ReportError; without one, errors are shown as plain messages.
    ErrorReporter* errors = nullptr;
    // The save dialog of the bookmark editor: action ("Save As", "HTML"), scrambled and the
    // suggested file -> the chosen path, "" when cancelled. Without one every question for a
    // file name is cancelled.
    std::function<QString(const QString& action, bool scrambled, const QString& suggested)>
        chooseFile;
    // Menu text widths (captions cut to 2400 twips).
    TextMeasure measure;
};

// Modes of kvLoadBookmarks.
enum LoadMode { LoadDefault = 0, LoadReplace = 1, LoadMerge = 2, RebuildMenu = 3 };

// The process's bookmark table with its files: loading, saving, adding. One per process,
// shared by all main windows (owned by whoever owns the windows).
class BookmarkStore {
public:
    explicit BookmarkStore(BookmarkServices services);
    ~BookmarkStore();
    BookmarkStore(const BookmarkStore&) = delete;
    BookmarkStore& operator=(const BookmarkStore&) = delete;

    BookmarkTable& table() { return m_table; }
    const BookmarkTable& table() const { return m_table; }
    BookmarkServices& services() { return m_services; }

    // The user's bookmarks file (start-up: "User Bookmarks File" when it exists, else program
    // folder + "kvbmk_Kelvane.qvx").
    QString DefaultBookmarksFile() const;
    // The file the table was last loaded from or saved to; "" after a failed load.
    QString CurrentBookmarksFile() const { return m_currentFile; }
    void setCurrentBookmarksFile(const QString& path) { m_currentFile = path; }

    // Loads and/or rebuilds (see LoadMode) and returns the new bookmark items of the menu;
    // count is the number of entries now in the table (LoadMerge: the number added). A
    // refused file empties the table (a refused merge keeps the table as it was), shows the
    // load error message and gives a menu of "(Empty)" with count 0.
    std::shared_ptr<const BookmarkMenuModel> kvLoadBookmarks(int mode, const QString& path,
                                                             int& count);

    // Writes the table. path "" saves to the current file, asking for a new name when that is
    // the built-in default file or none; an explicit path marks the header "(alternate file)".
    // The file is replaced whole (a temporary file renamed over it); a scrambled file stays
    // scrambled. False when nothing was written (cancelled, or an error that has been reported
    // with "0217"); the old file is then as it was.
    bool bmkSave(const QString& path);
    // bmkSave("") for one change of the table made under the file's lock: the file is written
    // off the window's thread, `lock` is let go once it is written, and the other copies are
    // told then. Where a save needs the user (a file name) or the key store (a scrambled file)
    // it is made here at once, as bmkSave does. False when nothing was saved or started; a
    // failure found later is reported as bmkSave reports it, and the old file stays.
    bool bmkSaveInBackground(std::unique_ptr<FileLock> lock);
    // Waits until a save still being written in the background has ended (and reports how).
    // Every read or change of the file and the table waits for it first.
    void waitForSave();
    bool saveInBackgroundRunning() const { return m_pendingSave.valid(); }
    void bmkError();
    void OfferDefaultBookmarksFile(const QString& path);
    // A file name from the save dialog, with the bookmark extension ("ndf3", or "ndf3s" when
    // scrambled) for "Save As"; "" when cancelled.
    QString ChooseBookmarksFile(const QString& action, bool scrambled);
    // The editor's "Save Enc": asks for a name, saves and scrambles. False when nothing was
    // written.
    bool SaveScrambled();

    // Appends the page as a top-level bookmark, saves and tells every main window. The entry
    // is added to the file as it is now (another copy may have added to it): the file is
    // re-read, changed and saved under its lock. url and title empty: the current page
    // (locationUrl, locationName). Nothing happens when the window shows no real page or the
    // address is blank. True when an entry was added.
    bool AddToBookmarks(const QString& url, const QString& title, const QString& locationUrl,
                        const QString& locationName);

    // Re-reads the current file when it is no longer the version this store last read or
    // wrote (another copy saved it). True when the table was read again. A file that cannot
    // be read leaves the table as it is. RebuildMenu does this first.
    bool RefreshFromFile();
    // The file whose changes are made under its lock: the current file; "" for none and for
    // the built-in default file (which is never written over).
    QString SharedFile() const;
    // Whether the current file is no longer the version this store last read or wrote.
    bool CurrentFileChanged() const;
    // Reads the current file again when it changed, whatever the table holds. Unreadable: it
    // changed but cannot be read (the table stays as it was, and nothing may be saved over it).
    enum class FileState { Same, Read, Unreadable };
    FileState FollowFile();
    // Tells the user that the current file cannot be read and is left alone.
    void ReportUnreadable();
    // The lock every change of the bookmarks file is made under (see FileLock).
    static constexpr std::chrono::milliseconds LockWait{3000};
    // The table was edited as a whole and is what the current file is to hold: no re-read
    // replaces it until it has been saved there.
    void TableReplacesFile();

    // Whether the last kvLoadBookmarks refused its file; the last error text of a failed
    // save (for kelvane-tool).
    bool lastLoadFailed() const { return m_loadFailed; }
    QString lastError() const { return m_lastError; }

private:
    std::shared_ptr<const BookmarkMenuModel> loadFailed(int mode, int& count);
    // Reads the entries of a file into the table from entry `start`; false when the file
    // cannot be used, also when it holds text but no entry could be read from it.
    bool readFile(const QString& path, int start);
    bool readEntries(const QString& path, int start);
    void report(const char* code, const CaughtError& error);
    // AddToBookmarks without its error report.
    bool addRecord(const QString& url, const QString& title, const QString& locationUrl,
                   const QString& locationName);
    // Writes the table to `path` (sealed with scrambleKey unless that is empty) and remembers
    // the version written. Throws KvError; the old file then stays.
    void writeTable(const QString& path, bool alternate, const QString& scrambleKey);
    // Runs a save, reporting its errors with "0217"; false when it failed or wrote nothing.
    bool reportingSaveErrors(const std::function<bool()>& save);
    // What a save written in the background ended with.
    struct SaveResult {
        QString path;
        QString error; // "" when it was written
        FileIdentity written;
    };
    // Takes the result of the background save, if one has ended or once it ends.
    void finishSave();

    BookmarkServices m_services;
    BookmarkTable m_table;
    QString m_currentFile;
    QString m_lastError;
    bool m_loadFailed = false;
    // The file the table last matched, and which version of it.
    QString m_versionPath;
    FileIdentity m_version;
    bool m_tableHeld = false; // edited, not yet saved: not to be re-read
    std::future<SaveResult> m_pendingSave;
    std::unique_ptr<QObject> m_saveEvents; // "written" notices reach the window's thread here
};
