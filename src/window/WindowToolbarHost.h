#pragma once

#include "toolbars/ToolbarHost.h"

class frmBrowser;

// What the navigation buttons of a main window do: they drive the window's main page, its
// Back/Forward trail, its screen modes and its side panel.
class WindowToolbarHost : public ToolbarHost {
public:
    explicit WindowToolbarHost(frmBrowser& window) : m_window(window) {}

    void goBack() override;
    void goForward() override;
    void stopLoading() override;

    QString addressText() override;
    QString lastAddress() override;
    void setLastAddress(const QString& address) override;
    void navigate(const QString& address) override;
    void refresh(RefreshLevel level) override;

    QString homeAddress() override;
    QString searchAddress() override;

    void print() override;
    void enterFullScreen() override;
    void leaveFullScreen() override;
    void showHistory() override;
    void showTranslateMenu(const QRect& button) override;
    void setMiniBrowserVisible(bool visible) override;
    void setWebInfoVisible(bool visible) override;
    void showAbout() override;

private:
    frmBrowser& m_window;
};
