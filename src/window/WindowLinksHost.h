#pragma once

#include "links/LinksBarHost.h"

class frmBrowser;

// What the links bar of a main window does: its links open in the window's main page, its
// texts go to the status bar, and a change goes to every window of every copy.
class WindowLinksHost : public LinksBarHost {
public:
    explicit WindowLinksHost(frmBrowser& window) : m_window(window) {}

    void navigateTo(const QString& address) override;
    void setLinkStatusText(const QString& text) override;
    bool isAddToLinksEnabled() override;
    QString locationUrl() override;
    QString locationName() override;
    bool broadcastLinksChanged() override;

private:
    frmBrowser& m_window;
};
