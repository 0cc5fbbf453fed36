#pragma once

#include "common/ErrorReport.h"
#include "common/ProgramContext.h"
#include "common/Startup.h"
#include "common/StartupState.h"

#include "links/LinkEntry.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class BookmarkStore;
class Desktop;
class ProcessLauncher;
class StartupPrograms;
class frmBmkEdit;
class LinksFiles;
class QtLinksFileDialog;
class cBrowser;
class frmBrowser;
class KVLibrary;
class MessageBox;
class SettingsStore;
class ShellMessages;
class QWidget;

// Process-wide flags of the closing and new-window machinery.
struct ProcessFlags {
    bool exitAllInProgress = false;
    bool sendingExitAll = false;
    bool closingOtherWindows = false;
    bool newWindowPending = false;
};

// What every main window of this process shares: the services, the start-up state, the window
// table and the active window. Created once by main() (and by each window test).
class BrowserApp : public QObject {
    Q_OBJECT
public:
    using PageFactory = std::function<cBrowser*(QWidget* parent)>;

    BrowserApp(KVLibrary& library, MessageBox& messages, ShellMessages& shellMessages,
               PageFactory makePage, StartupEnvironment env);
    ~BrowserApp() override;

    KVLibrary& library() { return m_library; }
    MessageBox& messages() { return m_messages; }
    ShellMessages& shellMessages() { return m_shellMessages; }
    ErrorReporter& errors() { return m_errors; }
    StartupState& state() { return m_state; }
    ProcessFlags& flags() { return m_flags; }
    const StartupEnvironment& environment() const { return m_env; }
    // The library, the message boxes and the start-up state, as the windows' subsystems get them.
    const ProgramContext& context() const { return m_context; }
    cBrowser* makePageControl(QWidget* parent) { return m_makePage(parent); }

    // The command line is the first window's; later windows get none.
    void setCommandLine(const QString& line) { m_commandLine = line; }
    QString takeCommandLine();

    // Creates and loads a main window. Null when the load ended the program (not installed,
    // library unusable, profile manager quit): the caller then exits with `exitCode()`.
    frmBrowser* openWindow();
    int exitCode() const { return m_exitCode; }
    void requestExit(int code) { m_exitCode = code; }

    // Every frmBrowser that exists, in creation order; the window table proper (handles of
    // the process's main windows, in order) is windowTable().
    const QList<frmBrowser*>& loadedWindows() const { return m_loaded; }
    QList<frmBrowser*>& windowTable() { return m_windowTable; }
    // The main windows of this process minus one (0: the caller is the only one). A window
    // stops counting once its closing begins, not when its object is finally deleted, so the
    // last of several windows closed in one pass knows it is the last.
    int CountBrowserWindows() const { return int(m_open.size()) - 1; }
    void RemoveBrowserWindow(frmBrowser* window);
    frmBrowser* activeWindow() const { return m_active; }
    void setActiveWindow(frmBrowser* w) { m_active = w; }

    // Closes every main window of the table but `except`, in their normal way.
    void closeOtherWindows(frmBrowser* except);
    // "Exit All": tells every copy, then closes this process's windows.
    void ExitAll(frmBrowser* sender);
    // Closes every main window (a logout, SIGTERM, or the error report's shutdown).
    void closeAllWindows();

    // The process-wide data of the bookmarks and the links bar; made by the first window once
    // the start-up settings are read (initDataStores), null before.
    void initDataStores();
    // The save dialog for bookmark files (action, scrambled, suggested name) -> path or "";
    // a real file dialog unless set (tests set their own).
    using FileChooser = std::function<QString(const QString&, bool, const QString&)>;
    void setBookmarksFileChooser(FileChooser chooser) {
        m_chooseBookmarksFile = std::move(chooser);
    }
    BookmarkStore* bookmarks() { return m_bookmarks.get(); }
    // The process's one bookmark editor, made on first use (null before the data stores).
    frmBmkEdit* bookmarkEditor();
    LinksList& links() { return m_links; }
    LinksFiles* linksFiles() { return m_linksFiles.get(); }

    // Starting programs and asking the desktop (tests give their own before the first window).
    ProcessLauncher& launcher() { return *m_launcher; }
    void setLauncher(std::unique_ptr<ProcessLauncher> launcher);
    Desktop& desktop() { return *m_desktop; }
    void setDesktop(std::unique_ptr<Desktop> desktop);
    // How many downloads run (0 unless set): closing the last window asks first while any do.
    void setRunningDownloads(std::function<int()> count) { m_runningDownloads = std::move(count); }
    int runningDownloads() const { return m_runningDownloads ? m_runningDownloads() : 0; }
    // The programs started with the first window.
    StartupPrograms& startupPrograms() { return *m_startupPrograms; }

    // Called by frmBrowser itself.
    void windowCreated(frmBrowser* w);
    void windowClosing(frmBrowser* w);
    void windowDestroyed(frmBrowser* w);

signals:
    void lastWindowClosed();

private:
    KVLibrary& m_library;
    MessageBox& m_messages;
    ShellMessages& m_shellMessages;
    PageFactory m_makePage;
    StartupEnvironment m_env;
    ErrorReporter m_errors;
    StartupState m_state;
    ProcessFlags m_flags;
    ProgramContext m_context{m_library, m_messages, m_state};
    QString m_commandLine;
    bool m_commandLineTaken = false;
    int m_exitCode = 0;
    QList<frmBrowser*> m_loaded;
    QList<frmBrowser*> m_open; // loaded and not closing
    QList<frmBrowser*> m_windowTable;
    frmBrowser* m_active = nullptr;
    std::unique_ptr<BookmarkStore> m_bookmarks;
    std::unique_ptr<frmBmkEdit> m_bookmarkEditor;
    FileChooser m_chooseBookmarksFile;
    LinksList m_links;
    std::unique_ptr<QtLinksFileDialog> m_linksDialog;
    std::unique_ptr<LinksFiles> m_linksFiles;
    std::unique_ptr<ProcessLauncher> m_launcher;
    std::unique_ptr<Desktop> m_desktop;
    std::unique_ptr<StartupPrograms> m_startupPrograms;
    std::function<int()> m_runningDownloads;
};
