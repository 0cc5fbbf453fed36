/*
 * Keeps the program's list of open browser windows and decides when the program ends. Windows
 * report their creation and destruction; m_loaded holds every loaded window and m_windowTable the
 * windows that closeOtherWindows walks. Closing all windows sets the exit flags before each close,
 * and when the last loaded window goes the exit-all flag is cleared and lastWindowClosed is
 * emitted.
 */
#include "shell/BrowserApp.h"

#include "platform/ShellMessages.h"
#include "shell/frmBrowser.h"

#include <QCoreApplication>

BrowserApp::BrowserApp(KVLibrary& library, MessageBox& messages, ShellMessages& shellMessages,
                       PageFactory makePage, StartupEnvironment env)
    : m_library(library), m_messages(messages), m_shellMessages(shellMessages),
      m_makePage(std::move(makePage)), m_env(std::move(env)),
      m_errors(messages, library, [this] { closeAllWindows(); }) {
    m_state.versionText = ProgramVersionText();
}

BrowserApp::~BrowserApp() {
    // Deleting a window may call windowDestroyed, which changes m_loaded; walking a copy keeps the
    // loop valid.
    const QList<frmBrowser*> windows = m_loaded;
    for (frmBrowser* w : windows) delete w;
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
        // An exit code set by an earlier failure is kept; otherwise a failed load sets 1.
        if (m_exitCode == 0) m_exitCode = 1;
        delete w;
        return nullptr;
    }
    return w;
}

void BrowserApp::windowCreated(frmBrowser* w) { m_loaded.append(w); }

void BrowserApp::windowDestroyed(frmBrowser* w) {
    m_loaded.removeAll(w);
    m_windowTable.removeAll(w);
    // When the active window goes, the most recently loaded remaining window becomes active.
    if (m_active == w) m_active = m_loaded.isEmpty() ? nullptr : m_loaded.last();
    if (m_loaded.isEmpty()) {
        m_flags.exitAllInProgress = false;
        emit lastWindowClosed();
    }
}

void BrowserApp::RemoveBrowserWindow(frmBrowser* window) { m_windowTable.removeAll(window); }

void BrowserApp::closeOtherWindows(frmBrowser* except) {
    m_flags.closingOtherWindows = true;
    // A copy, because each close can remove windows from the table; each is closed only while it
    // is still loaded.
    const QList<frmBrowser*> table = m_windowTable;
    for (frmBrowser* w : table)
        if (w && w != except && m_loaded.contains(w)) w->close();
    m_flags.closingOtherWindows = false;
}

void BrowserApp::ExitAll(frmBrowser* sender) {
    // The flag is up only while the notice is posted; post also delivers it directly to this
    // copy's own receivers, which can see the flag.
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
    // Set again because closing the other windows can reach windowDestroyed, which clears the flag
    // once no loaded window is left.
    m_flags.exitAllInProgress = true;
    if (active && m_loaded.contains(active)) active->close();
    // Windows that never made it into the table (still loading, or opened for a page).
    const QList<frmBrowser*> rest = m_loaded;
    // Each window is checked again because closing an earlier one can destroy others.
    for (frmBrowser* w : rest)
        if (m_loaded.contains(w)) w->close();
}
