#pragma once

#include "icq/frmICQ.h"
#include "minibrowser/ScreenMode.h"
#include "minibrowser/cMini.h"
#include "openlocation/frmOpen.h"
#include "pagecontrol/PageTypes.h"

#include <QPointer>

class frmBrowser;
class QLabel;
class QTimer;

// The main window's companions: its screen modes, its mini browser, the Open Location dialog
// with what it remembers, and the ICQ form. The window calls in from its commands; this class
// carries the decisions of those folders out on the window.
class BrowserExtras : public ScreenMode::ScreenModeHost, public MiniHost {
public:
    explicit BrowserExtras(frmBrowser& window);
    ~BrowserExtras() override;

    // F11 (theater false) and F12 (true) without a target; or straight to a mode.
    void switchScreenMode(bool theater, int target = -1);
    // "Normal" of the full-screen toolbar: back to the mode full screen was entered from.
    void leaveFullScreen();
    // A page asks for full screen (kind 0) or theatre mode (kind 3) on or off.
    void pageScreenRequest(WindowFeature kind, bool on);
    const ScreenMode::ScreenModes& screenModes() const { return m_modes; }
    ScreenMode::Mode currentMode() { return ScreenMode::Current(windowView()); }

    // The MiniBrowser button's state.
    void setMiniVisible(bool visible);
    cMini* mini() const { return m_mini; }
    cBrowser* webMini() const { return m_mini ? m_mini->webMini() : nullptr; }

    // File > Open, the address bar's Browse.
    void openLocation();
    OpenLocationMemory& openMemory() { return m_open; }
    void setOpenServices(OpenLocationServices services) { m_openServices = std::move(services); }

    // How to leave full screen or theatre mode, shown for a few seconds on entering one.
    QLabel* leaveHint() const { return m_hint; }

    // nic:icq.form.display: the form, made once and raised after.
    void showIcqForm();
    frmICQ* icqForm() const { return m_icq; }

    // ScreenModeHost
    bool isClosing() override;
    ScreenMode::WindowView windowView() override;
    bool webInfoVisible() override;
    bool statusBarVisible() override;
    void writeWindowState(int state) override;
    void showFramed(bool maximised, bool webInfo, bool statusBar) override;
    void showFullScreen() override;
    void showTheater() override;

    // MiniHost
    cBrowser* makeMiniPage(QWidget* parent) override;
    MessageBox& miniMessages() override;
    QString askText(const QString& prompt) override;
    QString helpFile() override;
    void showInWebInfo(const QString& caption, const QString& subtitle, const QString& address,
                       const QString& size) override;
    void setWebInfoSubtitle(const QString& text) override;
    void miniBrowserHidden() override;

private:
    void setPanelShown(bool shown);
    void showLeaveHint(ScreenMode::Mode mode);
    cBrowser* makeSecondaryPage(QWidget* parent);

    frmBrowser& m_w;
    ScreenMode::ScreenModes m_modes;
    cMini* m_mini = nullptr;
    bool m_miniPlaced = false;
    OpenLocationMemory m_open;
    OpenLocationServices m_openServices;
    QPointer<frmICQ> m_icq;
    QLabel* m_hint = nullptr;
    QTimer* m_hintTimer = nullptr;
};
