#pragma once

#include "platform/ShellMessages.h"

#include <QMainWindow>
#include <QTimer>

class BrowserApp;
class cBrowser;
class QComboBox;
class QLabel;
class QProgressBar;
class QStatusBar;
class QToolButton;

// A main browser window: the address bar and bands at the top, the side panel at the left, the
// page in the middle, the status bar at the bottom.
class frmBrowser : public QMainWindow, public ShellMessageReceiver {
    Q_OBJECT
public:
    explicit frmBrowser(BrowserApp& app, QWidget* parent = nullptr);
    ~frmBrowser() override;

    // The load sequence. False when the program must end (the reason has been shown).
    bool Form_Load();

    cBrowser* web1() const { return m_web1; }
    QComboBox* cboAddress() const { return m_address; }
    QLabel* addressLabel() const { return m_addressLabel; }
    QToolButton* logo() const { return m_logo; }
    QStatusBar* Status1() const { return m_status; }
    QWidget* WebInfoPanel() const { return m_webInfoPanel; }
    bool isLoading() const { return m_loading; }
    bool isClosing() const { return m_closing; }
    const QString& toolbarState() const { return m_toolbarState; }
    int layoutMargin() const { return m_margin; }

    void StopBusyDisplay();
    void setOpeningNewWindow(bool on) { m_openingNewWindow = on; }
    bool fullScreen() const { return m_fullScreen; }

    // The window's size and position in twips (the normal rectangle when maximised).
    QRect normalRectTwips() const;
    void saveWindowPlacement();

    void shellMessage(ShellMessage message, int param) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildWindow();
    void connectPageEvents();
    void restorePlacement();
    bool registerShellMessages();
    void applyPageControlFlags();
    void navigateTyped();
    void Form_QueryUnload();

    BrowserApp& m_app;
    cBrowser* m_web1 = nullptr;
    QComboBox* m_address = nullptr;
    QLabel* m_addressLabel = nullptr;
    QToolButton* m_logo = nullptr;
    QWidget* m_rebar = nullptr;
    QWidget* m_webInfoPanel = nullptr;
    QWidget* m_split = nullptr;
    QStatusBar* m_status = nullptr;
    QProgressBar* m_progress = nullptr;
    QTimer m_placementTimer;
    QTimer m_logoTimer;
    QString m_toolbarState;
    int m_margin = 30;
    bool m_loading = false;
    bool m_closing = false;
    bool m_hooked = false;
    bool m_placing = false;
    bool m_openingNewWindow = false;
    bool m_fullScreen = false;
    bool m_splashShown = false;
    bool m_restoreMaximised = false;
};
