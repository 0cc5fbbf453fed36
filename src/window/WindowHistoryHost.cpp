/*
 * Connects the history display to one frmBrowser. It answers the window's mode questions, swaps
 * the wait cursor and routes panel actions to the window. It builds the history page off the GUI
 * thread on a one-thread pool, then hands the page's path back through the event loop to `done`.
 */
#include "window/WindowHistoryHost.h"

#include "common/BuiltinAddresses.h"
#include "history/HistoryPage.h"
#include "pagecontrol/SecurityFlags.h"
#include "panels/WebInfoPanel.h"
#include "platform/KVLibrary.h"
#include "window/BrowserApp.h"
#include "window/frmBrowser.h"

#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QUrl>

WindowHistoryHost::WindowHistoryHost(frmBrowser& window) : m_window(window) {
    m_builds.setMaxThreadCount(1);
}

bool WindowHistoryHost::inTheaterMode() {
    return m_window.inTheaterMode();
}

bool WindowHistoryHost::resizableFeatureSet() {
    return m_window.resizableFeatureSet();
}

// Calls must pair: each true needs one later false, because Qt's override cursors stack and each
// restore removes only one.
void WindowHistoryHost::setBusyPointer(bool busy) {
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void WindowHistoryHost::buildHistoryPage(std::function<void(const QString&)> done) {
    const StartupState& state = m_window.app().state();
    // Where the side panel runs scripts, the page brings in the later entries itself as they
    // come near the view; where it does not, every entry is markup.
    const HistoryPageForm form =
        SecurityFlags::ForDownloadCtrl(state.downloadCtrl).javascriptEnabled
            ? HistoryPageForm::LaterBlocksByScript
            : HistoryPageForm::Plain;
    // These are copied into locals so that the worker lambda captures plain strings by value
    // instead of reading the window's state from the pool thread.
    const QString historyFile = state.historyFile, programFolder = state.programFolder;
    const QString user = m_window.app().library().GetProfileUserName();
    // QPointer becomes null if the window is deleted while the build runs, so `done` is then
    // skipped instead of reaching a deleted window.
    QPointer<frmBrowser> window(&m_window);
    m_builds.start([=] {
        const QString path =
            BuildHistoryPage(historyFile, programFolder, user, BuiltinAddresses::WebInfoLogo, form);
        // This is queued to qApp, which lives on the GUI thread, so `done` runs there after the
        // build and never on the worker thread.
        QMetaObject::invokeMethod(
            qApp,
            [window, done, path] {
                if (window) done(path);
            },
            Qt::QueuedConnection);
    });
}

void WindowHistoryHost::selectWebInfoEntry(int index) {
    m_window.WebInfoPanel()->WebInfoCombo()->setCurrentIndex(index);
}

void WindowHistoryHost::showPageInWebInfo(const QString& caption, const QString& description,
                                          const QString& path) {
    m_window.ShowInPanel(caption, description, QUrl::fromLocalFile(path).toString(),
                         QStringLiteral("normal"), true);
}

bool WindowHistoryHost::webInfoVisible() {
    return m_window.webInfoVisible();
}

void WindowHistoryHost::showDefaultWebInfo() {
    // This acts as a click on entry 0 of the side panel's combo.
    m_window.WebInfoCombo_Click(0);
}
