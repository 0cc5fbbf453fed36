#pragma once

#include "commands/MenuHost.h"
#include "navigation/AddressBar.h"
#include "navigation/NicHost.h"
#include "pagecontrol/PageTypes.h"
#include "platform/ShellMessages.h"

#include <QHash>
#include <QMainWindow>
#include <QTimer>
#include <memory>

class AddressBarController;
class BmkEditorHost;
class BrowserApp;
class BrowserExtras;
class BusyAnimation;
class PlacementKeeper;
class cBrowser;
class LinksBar;
class MainBars;
class LinksBarController;
class MainMenus;
class MenuSource;
class StatusPanels;
struct BookmarkMenus;
class BookmarkMenuModel;
class WebInfoPanel;
class cSplitter;
class QAction;
class QComboBox;
class QLabel;
class QToolBar;
class QToolButton;
class WindowEditorHost;
class WindowHistoryHost;
class WindowLinksHost;
class WindowToolbarHost;

// A main browser window: the bands (address bar, buttons) at the top, the side panel at the
// left, the page in the middle, the status bar at the bottom. Its parts:
//   frmBrowser.cpp         building, the load sequence, placement, closing, shell messages
//   frmBrowserEvents.cpp   the page control's events, the busy display and the status bar
//   frmBrowserCommands.cpp the address bar and the internal commands (NicHost)
//   BrowserExtras.cpp      screen modes, the mini browser, Open Location, the ICQ form
// The internal commands and the menus drive the window through NicHost and MenuHost; the
// navigation buttons, the links bar, the history page and the bookmark editor each have a host
// object of their own (Window*Host), which works through the window's public functions.
class frmBrowser : public QMainWindow,
                   public ShellMessageReceiver,
                   public NicHost,
                   public MenuHost {
    Q_OBJECT
public:
    explicit frmBrowser(BrowserApp& app, QWidget* parent = nullptr);
    ~frmBrowser() override;

    BrowserApp& app() const { return m_app; }
    // What the bookmark editor opened from this window calls on it.
    BmkEditorHost& editorHost() const;

    // The load sequence. False when the program must end (the reason has been shown).
    bool Form_Load();

    cBrowser* web1() const { return m_web1; }
    QComboBox* cboAddress() const;
    QComboBox* cboMode() const;
    QLabel* addressLabel() const;
    QToolButton* logo() const { return m_logo; }
    StatusPanels* Status1() const { return m_status; }
    ::WebInfoPanel* WebInfoPanel() const { return m_webInfoPanel; }
    cBrowser* webInfo() const;
    bool HistoryShown() const { return m_historyShown; }
    // The side panel's width in twips.
    int webInfoWidth() const;
    // The bands: menu bar, navigation toolbar, address bar, links bar.
    MainBars* bars() const { return m_bars; }
    bool buttonEnabled(const QString& key) const;
    void setButtonEnabled(const QString& key, bool enabled);
    const AddressBar::RecentAddresses& recentAddresses() const;
    bool isLoading() const { return m_loading; }
    bool isClosing() const { return m_closing; }
    bool busy() const;
    bool headlinesOn() const;
    const QString& toolbarState() const { return m_toolbarState; }
    int layoutMargin() const { return m_margin; }
    bool fullScreen() const { return m_fullScreen; }
    void setOpeningNewWindow(bool on) { m_openingNewWindow = on; }
    void setUserAskedForNewWindow(bool on) override { m_userAskedNewWindow = on; }
    MainMenus* menus() const { return m_menus.get(); }
    LinksBar* linksBar() const { return m_linksBar; }
    // Screen modes, the mini browser, Open Location, the ICQ form.
    BrowserExtras* extras() const { return m_extras.get(); }
    // A page control of the window besides the main page (mini browser, previews, hidden
    // ones) gets the main page's settings.
    void setUpSecondaryPage(cBrowser* page);

    // The window's size and position in twips (the normal rectangle when maximised).
    QRect normalRectTwips() const;
    void saveWindowPlacement();

    // Address bar.
    void cboAddress_KeyPress(Qt::Key key);
    void GoNet();
    void Browse();

    // NicHost
    void StartBusyDisplay() override;
    void StopBusyDisplay() override;
    cBrowser& mainPage() override;
    const ProgramContext& program() override;
    void setAddressText(const QString& text) override;
    void showInWebInfo(const QString& caption, const QString& subtitle, const QString& address,
                       const QString& size) override;
    void hideWebInfo() override;
    void runMenuCommand(const QString& key) override;
    bool backButtonEnabled() override;
    void pressBackButton() override;
    void repaintMainPage() override;
    void showIcqForm() override;
    void addCurrentPageToBookmarks() override;
    bool startProgram(const QString& program, const QStringList& arguments) override;
    void runSynchronize() override;
    void showInternetOptions() override;

    bool shellMessage(ShellMessage message, int param) override;

    // MenuHost (frmBrowserMenus.cpp); the NicHost overrides serve the shared operations.
    QWidget* dialogOwner() override { return this; }
    QLineEdit* addressEdit() override;
    bool addressHasFocus() override;
    void setStatusText(const QString& text) override;
    void closeWindow() override { close(); }
    void closeOtherWindows() override;
    void broadcastGeneral(int notice) override;
    bool toolbarButtonEnabled(const QString& key) override;
    void pressToolbarButton(const QString& key) override;
    void setTrailButton(const QString& key, bool enabled, const QString& toolTip) override;
    bool barVisible(const QString& name) override;
    void setBarVisible(const QString& name, bool visible) override;
    void customizeToolbar() override;
    void customizeLinks() override;
    void setWebInfoVisible(bool visible) override;
    void showWebInfoView(int index) override;
    void showHistory() override { showHistoryPage(); }
    bool addBookmark(const QString& address, const QString& title) override;
    bool bookmarksHaveEntries() override;
    void editBookmarks() override;
    void addToLinks() override;
    void openFavorite(const QString& path) override;
    void showOptions() override;
    void openLocation() override { Browse(); }
    void enterFullScreen() override;
    void enterTheaterMode() override;
    bool leaveScreenMode() override;
    void runAutoUpdate() override;
    bool openWithShell(const QString& path) override;
    // The address bar's text, and the address last navigated to from it (shared with the
    // navigation buttons' Reload).
    QString addressText() override;
    QString lastAddress() override { return m_lastAddress; }
    void setLastAddress(const QString& address) override { m_lastAddress = address; }
    bool webInfoVisible() override;

    // Side panel (frmBrowserPanel.cpp).
    void ShowInPanel(const QString& title, const QString& subtitle, const QString& address,
                     const QString& size, bool show);
    void SetPanelVisible(bool show);
    void WebInfoCombo_Click(int index);

    // History (frmBrowserPanel.cpp): View > History.
    void showHistoryPage();
    bool inTheaterMode() const;
    // The last resizable-window feature change asked for a resizable window.
    bool resizableFeatureSet() const { return m_resizableFeature; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    friend class BrowserExtras;
    void buildWindow();
    void buildAddressBar(QWidget* parent);
    void buildBars(QWidget* addressBar);
    void applyToolbarState();
    void restorePlacement();
    bool registerShellMessages();
    void handleShellMessage(ShellMessage message, int param);
    void applyPageControlFlags();
    bool loadAnimations();
    void Form_QueryUnload();
    // Closing the last window while downloads run asks first; false: the window stays.
    bool confirmCloseWithDownloads();
    // Options, startup programs and AutoUpdate (frmBrowserOptions.cpp).
    void startupTasks();
    void closeStartupPrograms();
    bool checkAutoUpdate(bool onRequest);

    // Page events (frmBrowserEvents.cpp).
    void connectPageEvents();
    void web1_BeforeNavigate(bool topFrame, const QString& url, bool& cancel);
    void web1_NavigateComplete(bool topFrame, const QString& url);
    void web1_DownloadComplete();
    void web1_NewWindow(QObject*& browser, bool& cancel);
    void web1_ProgressChange(int progress, int maximum);
    void web1_StatusTextChange(const QString& text);
    void web1_TitleChange(const QString& title, const QString& url);
    void web1_WindowClosing(bool isChild, bool& cancel);
    void web1_WindowSetRect(int left, int top, int width, int height);
    void web1_NavigateError(const QString& url, const QString& description, bool& cancel);
    void web1_ControlError(PageOperation operation, PageError number, bool& cancel);
    void web1_ExternalCall(const QString& name, const QString& arg1, const QString& arg2);
    void web1_WindowFeatureChange(WindowFeature kind, int value);
    void updateOnlineIndicator();
    void showConnectionState();
    void setHeadlines(bool on);
    void mailPanelClicked();

    // Menus, bookmarks and links (frmBrowserMenus.cpp).
    void buildMenus();
    void loadBookmarksAndLinks(bool first);
    void applyBookmarkMenus(const BookmarkMenus& menus);
    void replaceBookmarkItems(const std::shared_ptr<const BookmarkMenuModel>& model);
    // Fills a submenu as it first opens: a screenful of its items from the `from`th on.
    void fillMenu(int popupId, const std::shared_ptr<const MenuSource>& source, int parentSpec,
                  int from);
    int menuItemsPerScreen() const;
    void bookmarksChanged();

    // Side panel (frmBrowserPanel.cpp).
    void setUpWebInfo();
    void connectWebInfoEvents();
    void setWebInfoWidth(int twips);
    int windowWidthTwips() const;

    BrowserApp& m_app;
    // The subsystems' hosts, made first and gone last: the bars, the links bar and the editor
    // hold on to them.
    std::unique_ptr<WindowToolbarHost> m_toolbarHost;
    std::unique_ptr<WindowLinksHost> m_linksHost;
    std::unique_ptr<WindowHistoryHost> m_historyHost;
    std::unique_ptr<WindowEditorHost> m_editorHost;
    cBrowser* m_web1 = nullptr;
    QToolButton* m_logo = nullptr;
    MainBars* m_bars = nullptr;
    AddressBarController* m_addressBar = nullptr;
    QString m_lastAddress;
    ::WebInfoPanel* m_webInfoPanel = nullptr;
    QWidget* m_split = nullptr;
    cSplitter* m_splitter = nullptr;
    // The side panel's view before an error page took it; the next page gives it back.
    struct WebInfoBeforeError {
        enum Kind { Nothing, Hidden, Entry } kind = Nothing;
        int entry = 0; // the list entry it showed (Entry)
    } m_webInfoBeforeError;
    bool m_historyShown = false;
    bool m_resizableFeature = false;
    StatusPanels* m_status = nullptr;
    BusyAnimation* m_busyDisplay = nullptr;

    std::unique_ptr<MainMenus> m_menus;
    LinksBar* m_linksBar = nullptr;
    std::unique_ptr<LinksBarController> m_linksController;
    struct PendingSubmenu {
        std::shared_ptr<const MenuSource> source;
        int parentSpec = -1;
        int from = 0;
    };
    QHash<int, PendingSubmenu> m_pendingSubmenus;
    PlacementKeeper* m_placement = nullptr;
    QTimer m_headlinesTimer;
    QString m_toolbarState;
    int m_margin = 30;
    bool m_loading = false;
    bool m_closing = false;
    bool m_hooked = false;
    bool m_openingNewWindow = false;
    bool m_userAskedNewWindow = false;
    bool m_errorPage = false; // the page shown is the engine's page for a failed load
    bool m_fullScreen = false;
    bool m_splashShown = false;
    bool m_restoreMaximised = false;
    std::unique_ptr<BrowserExtras> m_extras;
};
