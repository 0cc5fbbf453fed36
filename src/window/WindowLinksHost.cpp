/*
 * Routes the links bar's requests to one frmBrowser. Navigation and the current location go
 * through its page control web1, and status text goes to the window. A change notice goes out
 * through the app's shell messages.
 */
#include "window/WindowLinksHost.h"

#include "commands/MainMenus.h"
#include "commands/MenuCommands.h"
#include "pagecontrol/cBrowser.h"
#include "platform/ShellMessages.h"
#include "window/BrowserApp.h"
#include "window/frmBrowser.h"

void WindowLinksHost::navigateTo(const QString& address) {
    m_window.web1()->Navigate(address);
}

void WindowLinksHost::setLinkStatusText(const QString& text) {
    m_window.setStatusText(text);
}

bool WindowLinksHost::isAddToLinksEnabled() {
    // Follows whether the menus' "add to links" command is available, so the bar and the menu
    // agree.
    return m_window.menus()->commands().isAvailable("add to links");
}

QString WindowLinksHost::locationUrl() {
    return m_window.web1()->LocationURL();
}

QString WindowLinksHost::locationName() {
    return m_window.web1()->LocationName();
}

bool WindowLinksHost::broadcastLinksChanged() {
    return m_window.app().shellMessages().send(ShellMessage::Links, 0);
}
