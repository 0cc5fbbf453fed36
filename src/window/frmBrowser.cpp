#include "window/frmBrowser.h"

#include "commands/MainMenus.h"
#include "common/CommandLine.h"
#include "common/ErrorReport.h"
#include "common/FileUtils.h"
#include "common/SettingValues.h"
#include "history/HistoryFile.h"
#include "links/LinksBar.h"
#include "links/LinksBarController.h"
#include "navigation/StatusPanels.h"
#include "pagecontrol/cBrowser.h"
#include "panels/SplitterBar.h"
#include "panels/WebInfoLayout.h"
#include "panels/WebInfoPanel.h"
#include "panels/cSplitter.h"
#include "platform/KVLibrary.h"
#include "platform/KvError.h"
#include "platform/MessageBox.h"
#include "platform/ScreenMetrics.h"
#include "platform/SettingsSchema.h"
#include "toolbars/MainBars.h"
#include "toolbars/cRebar.h"
#include "toolbars/cToolbar.h"
#include "window/AddressBarController.h"
#include "window/BrowserApp.h"
#include "window/BrowserExtras.h"
#include "window/BusyAnimation.h"
#include "window/PlacementKeeper.h"
#include "window/Shutdown.h"
#include "window/WindowEditorHost.h"
#include "window/WindowHistoryHost.h"
#include "window/WindowLinksHost.h"
#include "window/WindowPlacement.h"
#include "window/WindowToolbarHost.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCompleter>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString kCaption = QStringLiteral("Kelvane Browser");
} // namespace

frmBrowser::frmBrowser(BrowserApp& app, QWidget* parent)
    : QMainWindow(parent), m_app(app), m_toolbarHost(std::make_unique<WindowToolbarHost>(*this)),
      m_linksHost(std::make_unique<WindowLinksHost>(*this)),
      m_historyHost(std::make_unique<WindowHistoryHost>(*this)),
      m_editorHost(std::make_unique<WindowEditorHost>(*this)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmBrowser"));
    m_app.windowCreated(this);
    // A placement the user changed is saved once the window has settled, unless the change
    // came with a new window, a screen mode, the load or the closing.
    m_placement = new PlacementKeeper(*this, [this] {
        if (!m_openingNewWindow && !m_fullScreen && !m_loading && !m_closing) saveWindowPlacement();
        m_openingNewWindow = false;
    });
    buildWindow();
}

frmBrowser::~frmBrowser() {
    if (m_hooked) m_app.shellMessages().removeReceiver(this);
    m_app.windowDestroyed(this);
}

BmkEditorHost& frmBrowser::editorHost() const {
    return *m_editorHost;
}

void frmBrowser::buildWindow() {
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* middle = new QWidget(central);
    auto* areas = new QHBoxLayout(middle);
    areas->setContentsMargins(0, 0, 0, 0);
    areas->setSpacing(0);
    m_webInfoPanel = new ::WebInfoPanel(m_app.makePageControl(nullptr), middle);
    m_webInfoPanel->hide();
    m_split = new SplitterBar(middle);
    m_split->setObjectName(QStringLiteral("picSplit"));
    m_split->hide();
    m_splitter = new cSplitter(this);
    m_splitter->Initialise(m_split, middle);
    // The bar stops where the panel, or the page, would get too narrow to read.
    m_splitter->setBorderSize(WebInfoLayout::MinimumPanelPixels);
    m_split->hide();
    m_web1 = m_app.makePageControl(middle);
    m_web1->setObjectName(QStringLiteral("web1"));
    areas->addWidget(m_webInfoPanel);
    areas->addWidget(m_split);
    areas->addWidget(m_web1, 1);

    m_status = new StatusPanels(this);
    setStatusBar(m_status);
    connect(m_status, &StatusPanels::mailPanelClicked, this, &frmBrowser::mailPanelClicked);

    // The bands at the top: menu bar, navigation toolbar, address bar, links bar.
    buildAddressBar(central);
    buildBars(m_addressBar->widget());
    m_busyDisplay = new BusyAnimation(m_status->panel(StatusPanel::Busy), m_logo, this);
    column->addWidget(m_bars->fullScreenToolbar()); // hidden but in full screen
    column->addWidget(m_bars->rebar());
    column->addWidget(middle, 1);
    setCentralWidget(central);
    connectPageEvents();
    m_extras = std::make_unique<BrowserExtras>(*this);
}

void frmBrowser::buildAddressBar(QWidget* parent) {
    AddressBarController::WindowSide side;
    side.setCaption = [this](const QString& caption) { setWindowTitle(caption); };
    side.setStatusText = [this](const QString& text) {
        m_status->setText(StatusPanel::Status, text);
    };
    side.showStatusText = [this] { m_status->setPanelVisible(StatusPanel::Status, true); };
    side.stopHeadlines = [this] { m_headlinesTimer.stop(); };
    side.openLocation = [this] { m_extras->openLocation(); };
    side.reportError = [this](const CaughtError& error) {
        m_app.errors().ReportError(QStringLiteral("0010"), error);
    };
    side.recentPagesChanged = [this](const QList<AddressBar::RecentPage>& pages, int current) {
        m_menus->rebuildRecentPages(pages, current);
    };
    m_addressBar = new AddressBarController(*m_web1, m_app.state(), std::move(side), parent);
}

bool frmBrowser::Form_Load() {
    StartupState& state = m_app.state();
    KVLibrary& library = m_app.library();

    // The window's own state before anything can fail: caption, empty address box, margin.
    state.lineBreak = QStringLiteral("\n");
    m_app.setActiveWindow(this);
    m_loading = true;
    m_placement->setHeld(true);
    setWindowTitle(kCaption);
    cboAddress()->setEditText(QString());
    m_margin = 2 * PlacementKeeper::screenOf(this).twipsPerPixelX;
    state.versionText = ProgramVersionText();
    if (!loadAnimations()) return false;

    // The command line: an address to open, a toolbar state, or a request to end at once.
    const bool first = m_app.CountBrowserWindows() == 0;
    const StartupEnvironment& env = m_app.environment();
    // A support library that fails at start-up is not installed properly: say so and end.
    const auto libraryFailed = [&](const CaughtError&) {
        m_app.messages().show(QStringLiteral("The Kelvane Library is not properly registered. ") +
                                  state.lineBreak +
                                  "Please uninstall and reinstall Kelvane Browser.",
                              MessageBox::Critical, kTitleError);
    };
    CommandLineRequest request;
    if (!Guarded(
            [&] {
                request = ParseCommandLine(m_app.takeCommandLine(), library, env.exeName,
                                           env.exeFolder, state.versionText);
            },
            libraryFailed))
        return false;
    if (request.quit) return false;
    m_toolbarState = request.toolbarState;

    // The first window of the program starts the library, shows the splash screen, loads the
    // start-up settings, expires old history and runs the start-up tasks.
    if (first) {
        if (!Guarded(
                [&] {
                    library.InitLibrary(kCaption, env.exeName + ".exe", QString(),
                                        state.versionText);
                },
                libraryFailed))
            return false;
        if (!m_app.shellMessages().anotherCopyRunning()) {
            library.SplashCommand(QStringLiteral("Visible"), 0);
            library.SplashCommand(QStringLiteral("WindowState"), 1);
            library.SplashCommand(QStringLiteral("Show"), 0);
            library.SplashCommand(QStringLiteral("WindowState"), 0);
            library.SplashCommand(QStringLiteral("Refresh"), 0);
            m_splashShown = true;
        }
        m_app.windowTable() = {this};
        StartupEnvironment withControl = env;
        withControl.controlVersion = m_web1->qvxCmCtlVersion();
        if (!LoadStartupSettings(state, library, m_app.messages(), withControl)) return false;
        ExpireHistory(state.historyFile, HistoryExpireMode::Expire,
                      state.historyCutoff.startOfDay());
        startupTasks();
    }

    // The page control is ready to load once its properties are set.
    applyPageControlFlags();
    m_web1->setOffline(library.IsGlobalOffline());
    m_web1->setUserAgent(GetUserAgent(library, state.userKey));
    // Typed text that is no address searches, in the page and in the side panel.
    const QString search = AddressBar::SearchRequestForm(state.siteSearch, state.searchRequest);
    m_web1->setSearchRequest(search);
    webInfo()->setSearchRequest(search);

    // The first page, before the rest of the window is made and shown: the engine fetches and lays
    // out the page meanwhile (its events come through the event loop, once the window is complete).
    if (!request.address.isEmpty()) {
        m_web1->Navigate(request.address);
    } else if (first) {
        const bool blank = state.startPage == state.blankPage;
        cboAddress()->setEditText(blank ? QStringLiteral("about:blank") : state.startPage);
        m_web1->Navigate(state.startPage);
    }

    // Placement, bands, messages from other copies, side panel, bookmarks and links.
    restorePlacement();
    applyToolbarState();
    if (!registerShellMessages()) return false;
    setUpWebInfo();
    loadBookmarksAndLinks(first);

    // The menus' font size and the online indicator.
    m_menus->applyFontSize(StoredFontSize(library, state.userKey));
    updateOnlineIndicator();

    // The first window tells the library the program is up; then the window is shown.
    if (state.firstWindowFlag) {
        library.StartupNotice();
        state.firstWindowFlag = false;
        StopBusyDisplay();
    }
    m_loading = false;
    m_placement->setHeld(false);
    if (isMaximized() || m_restoreMaximised)
        showMaximized();
    else
        show();

    // The splash screen goes once the window is up.
    if (m_splashShown) {
        library.SplashCommand(QStringLiteral("Visible"), 0);
        library.SplashCommand(QStringLiteral("Unload"), 0);
        m_splashShown = false;
    }
    return true;
}

bool frmBrowser::registerShellMessages() {
    ShellMessages& messages = m_app.shellMessages();
    // Each message gets a few tries; ten failed tries in all are reported, and the window
    // then goes on without hearing from the other copies (unless the user ends the program).
    int attempts = 0;
    for (const char* name : {"kvSMsgBmk", "kvSMsgLnk", "kvSMsgHst", "kvSMsgGeneral"}) {
        while (messages.RegisterWindowMessage(QString::fromLatin1(name)) == 0) {
            if (++attempts >= 10)
                return m_app.errors().ReportError(QStringLiteral("0041"),
                                                  KvErrors::CouldNotRegisterMessages,
                                                  QStringLiteral("Couldn't register messages."));
        }
    }
    messages.addReceiver(this);
    m_hooked = true;
    return true;
}

void frmBrowser::applyPageControlFlags() {
    // Every page control of the window runs under the same security options.
    const StartupState& state = m_app.state();
    for (cBrowser* control : {m_web1, webInfo(), m_extras ? m_extras->webMini() : nullptr}) {
        if (!control) continue;
        control->setHostInfo(state.hostInfo);
        control->setDownloadCtrl(state.downloadCtrl);
    }
}

bool frmBrowser::busy() const {
    return m_busyDisplay->running();
}

void frmBrowser::setUpSecondaryPage(cBrowser* page) {
    KVLibrary& library = m_app.library();
    const StartupState& state = m_app.state();
    page->setOffline(library.IsGlobalOffline());
    page->setUserAgent(GetUserAgent(library, state.userKey));
    page->setHostInfo(state.hostInfo);
    page->setDownloadCtrl(state.downloadCtrl);
    page->setAuxiliary(true);
}

void frmBrowser::restorePlacement() {
    QList<QRect> open;
    for (frmBrowser* w : m_app.windowTable())
        if (w && w != this) open << QRect(w->pos(), w->size());
    m_restoreMaximised = m_placement->restore(m_app.library(), m_app.state().userKey, open,
                                              m_app.shellMessages().anotherCopyRunning());
}

QRect frmBrowser::normalRectTwips() const {
    return m_placement->normalRectTwips();
}

void frmBrowser::saveWindowPlacement() {
    using WindowPlacement::Shown;
    // Full screen and theatre mode keep the placement they were entered from.
    const bool maximised =
        isMaximized() || (isFullScreen() && m_extras &&
                          m_extras->screenModes().returnMode() == ScreenMode::Maximised);
    const Shown shown = isMinimized() ? Shown::Minimised
                        : maximised   ? Shown::Maximised
                                      : Shown::Normal;
    m_placement->save(m_app.library(), m_app.state().userKey, shown);
}

bool frmBrowser::shellMessage(ShellMessage message, int param) {
    // A window that fails to follow a change says so to the sender, which tells the user.
    return Guarded([&] { handleShellMessage(message, param); }, [](const CaughtError&) {});
}

void frmBrowser::handleShellMessage(ShellMessage message, int param) {
    if (message == ShellMessage::History) {
        if (m_historyShown) showHistoryPage();
        return;
    }
    if (message == ShellMessage::Bookmarks) {
        bookmarksChanged();
        return;
    }
    if (message == ShellMessage::Links) {
        if (m_linksController) m_linksController->LinksChanged();
        return;
    }
    if (message != ShellMessage::General) return;
    switch (param) {
    case GeneralNotice::ExitAll:
        if (!m_app.flags().sendingExitAll) {
            m_app.flags().exitAllInProgress = true;
            QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        }
        break;
    case GeneralNotice::MinimizeAll:
        showMinimized();
        break;
    case GeneralNotice::ReapplyFlags: {
        KVLibrary& library = m_app.library();
        StartupState& state = m_app.state();
        state.downloadCtrl = Settings::Number(library, Settings::DownloadCtrl, state.userKey);
        state.hostInfo = Settings::Number(library, Settings::HostInfo, state.userKey);
        applyPageControlFlags();
        break;
    }
    default:
        break;
    }
}

void frmBrowser::Form_QueryUnload() {
    const SettingsStore::Batch batch(m_app.library().store());
    const bool webInfoVisible = m_webInfoPanel->isVisible();
    const bool lastInProcess = m_app.CountBrowserWindows() == 0;
    m_app.windowClosing(this); // from here on the other windows no longer count this one
    const bool otherCopy = m_app.shellMessages().anotherCopyRunning();
    if (lastInProcess && !otherCopy) {
        Settings::Write(m_app.library(), Settings::ToolbarState, m_app.state().userKey,
                        m_bars->State());
        saveWindowPlacement();
    }
    if (m_hooked) {
        m_app.shellMessages().removeReceiver(this);
        m_hooked = false;
    }
    if (!m_app.flags().closingOtherWindows) m_app.RemoveBrowserWindow(this);
    // The programs this copy started end with its last window, whether or not another copy
    // runs on (only this copy holds them).
    if (lastInProcess) closeStartupPrograms();

    ExitSnapshot snapshot;
    // An error page is never the page to come back to.
    snapshot.locationUrl = m_errorPage ? QString() : m_web1->LocationURL();
    snapshot.webInfoVisible = webInfoVisible;
    snapshot.webInfoWidth = webInfoWidth();
    snapshot.otherWindowsInProcess = !lastInProcess;
    snapshot.anotherCopyRunning = otherCopy;
    snapshot.saveDespiteError = m_app.errors().saveDespiteError();
    if (SaveStateOnExit(m_app.library(), m_app.state(), snapshot, true))
        m_app.errors().clearSaveDespiteError();
}

void frmBrowser::closeEvent(QCloseEvent* event) {
    if (!m_closing && !confirmCloseWithDownloads()) return event->ignore();
    if (!m_closing) {
        m_closing = true;
        m_placement->stop();
        Form_QueryUnload();
    }
    event->accept();
}

bool frmBrowser::confirmCloseWithDownloads() {
    // Only a window the user closes asks; closing everything (Exit All, a logout) does not.
    if (m_app.CountBrowserWindows() > 0 || m_app.flags().exitAllInProgress) return true;
    const int running = m_app.runningDownloads();
    if (running <= 0) return true;
    const QString text =
        running == 1
            ? QStringLiteral("A download is still running. Close the window and cancel it?")
            : QStringLiteral("%1 downloads are still running. Close the window and cancel "
                             "them?")
                  .arg(running);
    return m_app.messages().show(text, MessageBox::Question, kTitleInfo, MessageBox::YesNo,
                                 MessageBox::DefaultSecond) == MessageBox::AnswerYes;
}

void frmBrowser::changeEvent(QEvent* event) {
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !m_closing)
        m_app.setActiveWindow(this);
    QMainWindow::changeEvent(event);
}
