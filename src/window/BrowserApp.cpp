/*
 * Holds the services that all browser windows share and tracks the windows in several lists.
 * m_loaded holds every window created and not yet destroyed, and m_open holds those not yet
 * closing. m_windowTable is the list the close paths walk first, and m_active is the active
 * window. windowCreated, windowClosing and windowDestroyed keep these lists and the bookmark
 * editor's host in step, and lastWindowClosed is emitted once no window is loaded. The bookmark
 * and links stores are made on demand by initDataStores. The close paths loop over copies of the
 * lists, because closing a window changes them.
 */
#include "window/BrowserApp.h"

#include "bookmarkeditor/BmkEditorDialogs.h"
#include "bookmarkeditor/BookmarkFileDialogs.h"
#include "bookmarkeditor/frmBmkEdit.h"
#include "bookmarks/BookmarkStore.h"
#include "bookmarks/MenuCaption.h"
#include "links/LinksFiles.h"
#include "links/QtLinksFileDialog.h"
#include "options/StartupPrograms.h"
#include "platform/DataFiles.h"
#include "platform/Desktop.h"
#include "platform/ProcessLauncher.h"
#include "platform/ShellMessages.h"
#include "window/frmBrowser.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QThreadPool>

BrowserApp::BrowserApp(KVLibrary& library, MessageBox& messages, ShellMessages& shellMessages,
                       PageFactory makePage, StartupEnvironment env)
    : m_library(library), m_messages(messages), m_shellMessages(shellMessages),
      m_makePage(std::move(makePage)), m_env(std::move(env)),
      m_errors(messages, library, [this] { closeAllWindows(); }) {
    m_state.versionText = ProgramVersionText();
    setLauncher(std::make_unique<PidfdLauncher>());
    m_desktop = std::make_unique<XdgDesktop>();
}

void BrowserApp::setDesktop(std::unique_ptr<Desktop> desktop) {
    m_desktop = std::move(desktop);
}

void BrowserApp::setLauncher(std::unique_ptr<ProcessLauncher> launcher) {
    m_launcher = std::move(launcher);
    // StartupPrograms is built over the current launcher and rebuilt each time the launcher is
    // replaced.
    m_startupPrograms = std::make_unique<StartupPrograms>(*m_launcher);
}

BrowserApp::~BrowserApp() {
    // The editor's last change is in the file, and the other copies told, before we go.
    if (m_bookmarks) m_bookmarks->waitForSave();
    // The editor goes before the windows that may host it.
    m_bookmarkEditor.reset();
    // Loops over a copy, since deleting a window may change m_loaded.
    const QList<frmBrowser*> windows = m_loaded;
    for (frmBrowser* w : windows)
        delete w;
}

frmBmkEdit* BrowserApp::bookmarkEditor() {
    if (!m_bookmarks) return nullptr;
    // Made on first use over the bookmark store, and null until initDataStores has made that
    // store.
    if (!m_bookmarkEditor)
        m_bookmarkEditor =
            std::make_unique<frmBmkEdit>(*m_bookmarks, MakeBmkEditorDialogs(m_messages, library()));
    return m_bookmarkEditor.get();
}

QString BrowserApp::takeCommandLine() {
    // The command line is handed out once; later calls get an empty string.
    if (m_commandLineTaken) return {};
    m_commandLineTaken = true;
    return m_commandLine;
}

frmBrowser* BrowserApp::openWindow() {
    auto* w = new frmBrowser(*this);
    if (!w->Form_Load()) {
        // A failed load sets exit code 1 unless an earlier code is already set.
        if (m_exitCode == 0) m_exitCode = 1;
        delete w;
        return nullptr;
    }
    return w;
}

void BrowserApp::initDataStores() {
    // Runs once; after the bookmark store exists, later calls return at once.
    if (m_bookmarks) return;
    // Older versions opened scrambled files through plain copies on the disk. Looking for them
    // reads whole folders (the temporary one can be large): done aside, not while the first page
    // loads.
    const QStringList folders{QFileInfo(m_state.bookmarksFile).absolutePath(),
                              QFileInfo(m_state.linksFile).absolutePath(), m_state.programFolder};
    QThreadPool::globalInstance()->start([folders] { DataFiles::RemoveOldPlainCopies(folders); });
    BookmarkServices services{m_library, m_messages, m_state, &m_shellMessages, &m_errors, {}, {}};
    services.chooseFile = [this](const QString& action, bool scrambled, const QString& suggested) {
        // A chooser set on the app replaces the file dialog; a cancelled dialog or an empty
        // selection gives an empty string.
        if (m_chooseBookmarksFile) return m_chooseBookmarksFile(action, scrambled, suggested);
        const SaveDialogSpec spec = SaveBookmarksDialog(action, scrambled);
        QFileDialog dialog(QApplication::activeWindow(), spec.title, suggested,
                           QtFileFilter(spec.filter));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(spec.defaultSuffix);
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
                   ? dialog.selectedFiles().first()
                   : QString();
    };
    services.measure = ApplicationFontMeasure();
    m_bookmarks = std::make_unique<BookmarkStore>(std::move(services));
    m_linksDialog = std::make_unique<QtLinksFileDialog>();
    m_linksFiles = std::make_unique<LinksFiles>(
        m_library, m_messages, *m_linksDialog, m_state.programFolder, m_state.userKey,
        [this](const QString& code, int number, const QString& description) {
            m_errors.ReportError(code, number, description);
        });
    m_linksFiles->setDefaultLinksFile(m_state.linksFile);
}

void BrowserApp::windowCreated(frmBrowser* w) {
    m_loaded.append(w);
    m_open.append(w);
}

void BrowserApp::windowClosing(frmBrowser* w) {
    m_open.removeAll(w);
    // The active window moves to the last window still open, or to null when none is left.
    if (m_active == w) m_active = m_open.isEmpty() ? nullptr : m_open.last();
}

void BrowserApp::windowDestroyed(frmBrowser* w) {
    m_loaded.removeAll(w);
    m_open.removeAll(w);
    m_windowTable.removeAll(w);
    if (m_active == w) m_active = m_open.isEmpty() ? nullptr : m_open.last();
    // An editor hosted by the destroyed window moves to the new active window, or is closed when
    // no window is open.
    if (m_bookmarkEditor && m_bookmarkEditor->host() == &w->editorHost()) {
        // Bookmarks activated in the editor go to another window from now on.
        m_bookmarkEditor->init(m_active ? &m_active->editorHost() : nullptr);
        if (!m_active) m_bookmarkEditor->close();
    }
    // Only when no window is loaded does the exit-all flag clear and lastWindowClosed fire.
    if (m_loaded.isEmpty()) {
        m_flags.exitAllInProgress = false;
        emit lastWindowClosed();
    }
}

void BrowserApp::RemoveBrowserWindow(frmBrowser* window) {
    m_windowTable.removeAll(window);
}

void BrowserApp::closeOtherWindows(frmBrowser* except) {
    // closingOtherWindows is true only during the loop. Only windows still loaded are closed, and
    // the loop walks a copy, since closing changes the lists.
    m_flags.closingOtherWindows = true;
    const QList<frmBrowser*> table = m_windowTable;
    for (frmBrowser* w : table)
        if (w && w != except && m_loaded.contains(w)) w->close();
    m_flags.closingOtherWindows = false;
}

void BrowserApp::ExitAll(frmBrowser* sender) {
    // sendingExitAll is true only while the ExitAll notice is being posted.
    m_flags.sendingExitAll = true;
    m_shellMessages.post(ShellMessage::General, GeneralNotice::ExitAll);
    m_flags.sendingExitAll = false;
    m_flags.exitAllInProgress = true;
    closeOtherWindows(sender);
}

void BrowserApp::closeAllWindows() {
    m_flags.exitAllInProgress = true;
    frmBrowser* active = m_active;
    closeOtherWindows(active);
    // Windows that never made it into the table (still loading, or opened for a page); the
    // active window closes last, so the state it leaves is what the next start sees.
    const QList<frmBrowser*> rest = m_loaded;
    for (frmBrowser* w : rest)
        if (w != active && m_loaded.contains(w)) w->close();
    m_flags.exitAllInProgress = true;
    // The active window is closed only if it is still loaded after the others have gone.
    if (active && m_loaded.contains(active)) active->close();
}
