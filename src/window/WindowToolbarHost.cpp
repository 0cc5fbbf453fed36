/*
 * Carries out the navigation toolbar's actions on one frmBrowser. Page actions go to its page
 * control web1, and Back and Forward read their addresses from the window's menus. Screen modes
 * and the mini browser are split between the window and its BrowserExtras. Home, Search and About
 * draw on the app's library and start-up state.
 */
#include "window/WindowToolbarHost.h"

#include "commands/MainMenus.h"
#include "pagecontrol/cBrowser.h"
#include "platform/KVLibrary.h"
#include "platform/SettingsSchema.h"
#include "toolbars/MainBars.h"
#include "window/BrowserApp.h"
#include "window/BrowserExtras.h"
#include "window/frmBrowser.h"

#include <QMenu>

// Back and Forward follow the window's own trail, not the engine's history: the tool tips and
// drop-downs show the trail, and a button goes where its tool tip says.
void WindowToolbarHost::goBack() {
    // An empty address means there is no trail entry that way, so the click does nothing.
    const QString address = m_window.menus()->backAddress();
    if (!address.isEmpty()) m_window.web1()->Navigate(address);
}

void WindowToolbarHost::goForward() {
    const QString address = m_window.menus()->forwardAddress();
    if (!address.isEmpty()) m_window.web1()->Navigate(address);
}

void WindowToolbarHost::stopLoading() {
    m_window.web1()->Stop();
    // The window's busy display is stopped along with the page control.
    m_window.StopBusyDisplay();
}

QString WindowToolbarHost::addressText() {
    return m_window.addressText();
}

QString WindowToolbarHost::lastAddress() {
    return m_window.lastAddress();
}

void WindowToolbarHost::setLastAddress(const QString& address) {
    m_window.setLastAddress(address);
}

void WindowToolbarHost::navigate(const QString& address) {
    m_window.web1()->Navigate(address);
}

void WindowToolbarHost::refresh(RefreshLevel level) {
    m_window.web1()->Refresh2(level);
}

QString WindowToolbarHost::homeAddress() {
    BrowserApp& app = m_window.app();
    // A stored home page shorter than two characters after trimming counts as none. That covers an
    // empty value or a single character, and the start-up site home is used instead.
    const QString home =
        Settings::Text(app.library(), Settings::UserHomePage, app.state().userKey).trimmed();
    return home.size() < 2 ? app.state().siteHome : home;
}

QString WindowToolbarHost::searchAddress() {
    return m_window.app().state().siteSearch;
}

void WindowToolbarHost::print() {
    // Printing goes through the menus' "00Print" command, so it runs the same way as that menu
    // item.
    m_window.menus()->runMenuCommand(QStringLiteral("00Print"));
}

void WindowToolbarHost::enterFullScreen() {
    m_window.enterFullScreen();
}

void WindowToolbarHost::leaveFullScreen() {
    // Entering full screen goes through the window, but leaving goes through its extras.
    m_window.extras()->leaveFullScreen();
}

void WindowToolbarHost::showHistory() {
    m_window.showHistoryPage();
}

void WindowToolbarHost::showTranslateMenu(const QRect& button) {
    // If the menus have no translate menu, nothing happens. QMenu::popup takes global coordinates,
    // so the button rectangle must already be in them.
    if (QMenu* menu = m_window.menus()->translateMenu()) menu->popup(button.bottomLeft());
}

void WindowToolbarHost::setMiniBrowserVisible(bool visible) {
    m_window.extras()->setMiniVisible(visible);
}

void WindowToolbarHost::setWebInfoVisible(bool visible) {
    m_window.setWebInfoVisible(visible);
}

void WindowToolbarHost::showAbout() {
    BrowserApp& app = m_window.app();
    // The about text is built from the start-up version string and shown by the library.
    app.library().ShowAbout(MainBars::AboutText(app.state().versionText));
}
