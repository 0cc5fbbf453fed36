// The main page control's events, the busy display and the status bar of frmBrowser.
#include "bookmarks/BookmarkMenuActions.h"
#include "commands/MainMenus.h"
#include "common/ErrorReport.h"
#include "common/FileUtils.h"
#include "common/PlainToolTip.h"
#include "history/HistoryFile.h"
#include "history/ShowHistory.h"
#include "navigation/NicCommands.h"
#include "navigation/PageStatus.h"
#include "navigation/StatusPanels.h"
#include "navigation/UrlUtils.h"
#include "pagecontrol/cBrowser.h"
#include "panels/WebInfoPanel.h"
#include "platform/KVLibrary.h"
#include "platform/KvError.h"
#include "platform/MessageBox.h"
#include "toolbars/MainBars.h"
#include "toolbars/cRebar.h"
#include "window/AddressBarController.h"
#include "window/BrowserApp.h"
#include "window/BrowserExtras.h"
#include "window/BusyAnimation.h"
#include "window/PlacementKeeper.h"
#include "window/frmBrowser.h"

#include <QAction>
#include <QComboBox>
#include <QDesktopServices>
#include <QLabel>
#include <QProgressBar>
#include <QToolButton>
#include <QUrl>
#include <utility>

using namespace PageStatus;

// Each handler connected here, the inline DownloadBegin one included, ignores events once
// m_closing is set, so a page still loading while the window closes cannot touch torn-down panels.
void frmBrowser::connectPageEvents() {
    cBrowser* w = m_web1;
    connect(w, &cBrowser::DownloadBegin, this, [this] {
        if (!m_closing) m_status->setPicture(StatusPanel::State, StatusPicture::DownloadStarted);
    });
    connect(w, &cBrowser::DownloadComplete, this, &frmBrowser::web1_DownloadComplete);
    connect(w, &cBrowser::BeforeNavigate, this, &frmBrowser::web1_BeforeNavigate);
    connect(w, &cBrowser::NavigateComplete, this, &frmBrowser::web1_NavigateComplete);
    connect(w, &cBrowser::NewWindow, this, &frmBrowser::web1_NewWindow);
    connect(w, &cBrowser::WindowFeatureChange, this, &frmBrowser::web1_WindowFeatureChange);
    connect(w, &cBrowser::ProgressChange, this, &frmBrowser::web1_ProgressChange);
    connect(w, &cBrowser::StatusTextChange, this, &frmBrowser::web1_StatusTextChange);
    connect(w, &cBrowser::TitleChange, this, &frmBrowser::web1_TitleChange);
    connect(w, &cBrowser::WindowClosing, this, &frmBrowser::web1_WindowClosing);
    connect(w, &cBrowser::WindowSetRect, this, &frmBrowser::web1_WindowSetRect);
    connect(w, &cBrowser::NavigateError, this, &frmBrowser::web1_NavigateError);
    connect(w, &cBrowser::ControlError, this, &frmBrowser::web1_ControlError);
    connect(w, &cBrowser::ExternalCall, this, &frmBrowser::web1_ExternalCall);

    // Every 10000 ms the online indicator and headline are refreshed, but only while
    // setHeadlines(true) has the timer running.
    m_headlinesTimer.setInterval(10000);
    connect(&m_headlinesTimer, &QTimer::timeout, this, &frmBrowser::updateOnlineIndicator);
}

// loadStrips returns text naming what could not be loaded; empty means everything loaded and the
// result is true, otherwise the result is whatever ReportError returns for error 0001.
bool frmBrowser::loadAnimations() {
    const QString missing = m_busyDisplay->loadStrips();
    return missing.isEmpty() || m_app.errors().ReportError(QStringLiteral("0001"),
                                                           KvErrors::InvalidProcedureCall, missing);
}

// Shows the Status panel, the busy icon and the "Going To:" label for the duration of a load.
// StopBusyDisplay undoes the icon and label and hides the Kelvane panel.
void frmBrowser::StartBusyDisplay() {
    m_busyDisplay->start();
    m_status->setPanelVisible(StatusPanel::Status, true);
    setWindowIcon(QIcon(StatusImage(StatusPicture::BusyIcon)));
    addressLabel()->setText(QStringLiteral("Going To:"));
}

void frmBrowser::StopBusyDisplay() {
    m_busyDisplay->stop();
    m_status->setPanelVisible(StatusPanel::Kelvane, false);
    setWindowIcon(QIcon(StatusImage(StatusPicture::IdleIcon)));
    addressLabel()->setText(AddressBar::LabelLocation);
}

// No flag of its own: headlines are on exactly while the timer runs.
bool frmBrowser::headlinesOn() const {
    return m_headlinesTimer.isActive();
}

void frmBrowser::setHeadlines(bool on) {
    if (on)
        m_headlinesTimer.start();
    else
        m_headlinesTimer.stop();
}

// The indicator's tooltip adds whether the page control itself works offline. When the page is
// idle the timer is kept running and the Status panel gets the next headline followed by ">>>", or
// Product without headlines. When the page is busy the timer is stopped, so it cannot overwrite
// the Status panel during a load.
void frmBrowser::updateOnlineIndicator() {
    KVLibrary& lib = m_app.library();
    const bool connected = lib.IsConnected();
    QLabel* indicator = m_status->panel(QStringLiteral("Indicator"));
    const QString text =
        connected ? QStringLiteral(" Computer Online ") : QStringLiteral(" Computer Offline ");
    indicator->setText(text);
    indicator->setToolTip(text + " - Working offline=" +
                          (m_web1->Offline() ? QStringLiteral("True") : QStringLiteral("False")));
    m_status->setPicture(StatusPanel::State,
                         connected ? StatusPicture::Online : StatusPicture::Offline);
    if (!m_web1->Busy()) {
        setHeadlines(true);
        m_status->setText(StatusPanel::Status,
                          m_app.state().useHeadlines ? lib.GetHeadline() + ">>>" : Product);
    } else {
        setHeadlines(false);
    }
}

// The State picture changes only when the connection state maps to an image; the Kelvane panel
// shows the text padded with a space each side and is hidden when the text is empty.
void frmBrowser::showConnectionState() {
    const Connection c = ConnectionStateText(m_web1->ConnectionState());
    if (c.image != StatusPicture::None) m_status->setPicture(StatusPanel::State, c.image);
    m_status->setText(StatusPanel::Kelvane, ' ' + c.text + ' ');
    m_status->setPanelVisible(StatusPanel::Kelvane, !c.text.isEmpty());
}

void frmBrowser::web1_DownloadComplete() {
    if (m_closing) return;
    StopBusyDisplay();
    // However the load ended (done, failed, stopped), there is nothing left to stop.
    if (!m_web1->Busy()) setButtonEnabled(QStringLiteral("Stop"), false);
    addressLabel()->setText(AddressBar::LabelLocation);
    // The engine's error page never counts as secure, whatever the address that failed.
    const bool secure = !m_errorPage && IsSecure(m_web1->LocationURL());
    m_status->setText(StatusPanel::Secure, secure ? QStringLiteral(">>Secure<<") : QString());
    m_status->setPanelVisible(StatusPanel::Secure, secure);
    m_status->setPanelVisible(StatusPanel::Status, true);
}

void frmBrowser::web1_BeforeNavigate(bool topFrame, const QString& url, bool& cancel) {
    if (m_closing) return;
    // Anything thrown inside is reported under the code 0037 instead of escaping into the page
    // control's event.
    Guarded(m_app.errors(), "0037", [&] {
        int kind = 0;
        // An internal command URL is cancelled in every frame. The sender is captured now, while
        // this navigation is the current one; the command runs from the event loop after the page
        // control has finished with this event.
        if (IsNicUrl(url, kind)) {
            // A command loads nothing, whichever frame asked for it: it runs once this event
            // has returned (it may navigate the page itself).
            cancel = true;
            const cBrowser::Sender sender = m_web1->navigationSender();
            QMetaObject::invokeMethod(
                this, [this, url, sender] { ExecuteNicCommand(url, *this, sender); },
                Qt::QueuedConnection);
            return;
        }
        // Only the page itself drives the window: a frame's load never completes here.
        if (!topFrame) return;
        // The comparison is made on a lower-case copy, so view-source: in any case starts no busy
        // display.
        if (!url.toLower().startsWith(QLatin1String("view-source:"))) StartBusyDisplay();
        KVLibrary& lib = m_app.library();
        // Each top-level navigation takes the global offline setting afresh.
        m_web1->setOffline(lib.IsGlobalOffline());
        setHeadlines(false);
        const bool secure = IsSecure(url);
        m_status->setText(StatusPanel::Secure,
                          secure ? QStringLiteral("Entering secure server...") : QString());
        m_status->setPanelVisible(StatusPanel::Secure, secure);
        // CleanPageUrl works on a lower-case copy in Check mode, so the URL passed on is not
        // altered; its result decides whether Print and Translate! are enabled.
        QString check = url.toLower();
        const bool page = CleanPageUrl(check, CleanMode::Check);
        setButtonEnabled(QStringLiteral("Stop"), true);
        setButtonEnabled(QStringLiteral("Print"), page);
        setButtonEnabled(QStringLiteral("Translate!"), page);
        // A page after a navigation error gives the side panel back its earlier view.
        if (m_webInfoPanel->isVisible() &&
            m_webInfoBeforeError.kind != WebInfoBeforeError::Nothing &&
            url.compare(m_app.state().blankPage, Qt::CaseInsensitive) != 0) {
            const WebInfoBeforeError saved = std::exchange(m_webInfoBeforeError, {});
            if (saved.kind == WebInfoBeforeError::Hidden) {
                WebInfoCombo_Click(0);
            } else {
                m_webInfoPanel->WebInfoCombo()->setCurrentIndex(saved.entry);
                WebInfoCombo_Click(saved.entry);
            }
        } else if (!m_webInfoPanel->isVisible()) {
            m_webInfoBeforeError = {};
        }
    });
}

void frmBrowser::web1_NavigateComplete(bool topFrame, const QString& url) {
    if (m_closing || !topFrame) return;
    // m_errorPage is cleared before web1_TitleChange is called below, so the page's own title
    // replaces Product; afterErrorPage remembers that it was set.
    const bool afterErrorPage = m_errorPage;
    m_errorPage = false;
    Guarded(m_app.errors(), "0038", [&] {
        // A window still hidden is shown when its first page completes.
        if (isHidden()) show();
        StopBusyDisplay();
        setHeadlines(true);
        setButtonEnabled(QStringLiteral("Stop"), false);
        m_status->setText(StatusPanel::Status, Product);
        if (url.isEmpty()) return;
        // The page's title may have come while the error page was still the one shown.
        if (afterErrorPage) web1_TitleChange(m_web1->LocationName(), url);
        const QString title = CompletedTitle(m_web1->LocationName(), m_web1->LocationFile(), url);
        const QString& blank = m_app.state().blankPage;
        // The blank page and about:blank are kept out of the recent addresses, the trail and the
        // history.
        if (url.compare(blank, Qt::CaseInsensitive) == 0 ||
            url.compare(QLatin1String("about:blank"), Qt::CaseInsensitive) == 0)
            return;
        // When CanonicalizeUrl gives nothing, the raw URL is used; either way it is cleaned in
        // History mode before it is stored.
        QString address = CanonicalizeUrl(url);
        if (address.isEmpty()) address = url;
        CleanPageUrl(address, CleanMode::History);
        // The last argument is false while m_openingNewWindow is set.
        m_addressBar->addRecent(address, title, !m_openingNewWindow);
        m_menus->updateTrail(address, m_web1->LocationName());
        // History records the page control's LocationURL, not the cleaned address.
        // RebuildHistoryAfterVisit decides from the shown page, the result of the record and a
        // pending new window whether the history page is built again.
        const bool recorded = RecordVisit(m_app.state().historyFile, m_web1->LocationURL(), title);
        if (RebuildHistoryAfterVisit(m_historyShown, recorded, m_app.flags().newWindowPending))
            showHistoryPage();
    });
}

void frmBrowser::web1_NewWindow(QObject*& browser, bool& cancel) {
    if (m_closing) return;
    // A popup is refused unless popups are allowed or the user asked for a new window. The user's
    // request counts for one window only: it is cleared on both paths.
    if (!m_app.state().allowPopups && !m_userAskedNewWindow) {
        cancel = true;
        m_userAskedNewWindow = false;
        return;
    }
    // newWindowPending is true only while openWindow runs; during that time the new window's
    // toolbar state is not stored and the history page is not rebuilt.
    m_app.flags().newWindowPending = true;
    m_openingNewWindow = true;
    frmBrowser* window = m_app.openWindow();
    m_app.flags().newWindowPending = false;
    m_userAskedNewWindow = false;
    // No window means the engine's request is cancelled; otherwise the engine gets the new page
    // control's Application object to load into, and the window joins the window table.
    if (!window) {
        cancel = true;
        return;
    }
    window->web1()->setOpenedByPage(true);
    browser = window->web1()->Application();
    m_app.windowTable().append(window);
}

// Any nonzero value means on. Bars are toggled only when their visibility differs, so an unchanged
// request does not trigger another state write.
void frmBrowser::web1_WindowFeatureChange(WindowFeature kind, int value) {
    if (m_closing) return;
    const bool on = value != 0;
    switch (kind) {
    case WindowFeature::FullScreen:
    case WindowFeature::TheaterMode:
        m_extras->pageScreenRequest(kind, on);
        break;
    case WindowFeature::MenuBar:
        if (barVisible(QStringLiteral("MenuBar")) != on)
            setBarVisible(QStringLiteral("MenuBar"), on);
        break;
    case WindowFeature::ToolBar:
        for (const char* bar : {"Navigation Toolbar", "Location Toolbar", "Links Toolbar"})
            if (barVisible(QString::fromLatin1(bar)) != on)
                setBarVisible(QString::fromLatin1(bar), on);
        break;
    case WindowFeature::StatusBar:
        m_status->setVisible(on);
        break;
    case WindowFeature::Resizable:
        m_resizableFeature = on;
        setWindowFlag(Qt::WindowMinMaxButtonsHint, on);
        m_web1->setResizable(on);
        // Changing window flags on a visible window hides it, so it is shown again.
        show();
        break;
    default:
        break;
    }
}

// Progress is clamped to the maximum, and a full bar is emptied: progress 30 of 100 shows 30;
// progress 120 of 100 becomes 100, equals the maximum and is reset to 0. Progress −1 while the bar
// is visible ends the busy display. Progress or maximum of 0 changes nothing.
void frmBrowser::web1_ProgressChange(int progress, int maximum) {
    if (m_closing) return;
    updateOnlineIndicator();
    showConnectionState();
    QProgressBar* bar = m_status->progressBar();
    if (progress >= 1 && maximum >= 1) {
        bar->setMaximum(maximum);
        bar->setValue(qMin(progress, maximum));
        if (bar->value() == maximum) bar->setValue(0);
    } else if (progress == -1 && bar->isVisible()) {
        StopBusyDisplay();
        bar->setValue(0);
    }
}

void frmBrowser::web1_StatusTextChange(const QString& text) {
    if (m_closing) return;
    bool headlines = false;
    // ShownStatusText both gives the text to show and says whether headlines should run.
    const QString shown = ShownStatusText(text, headlines);
    setHeadlines(headlines);
    m_status->setText(StatusPanel::Status, shown);
    m_status->panel(StatusPanel::Status)->setToolTip(PlainToolTip(shown));
}

// Events with an empty URL are ignored. While the error page is shown, the caption is Product; the
// address bar shows the URL either way.
void frmBrowser::web1_TitleChange(const QString& title, const QString& url) {
    if (m_closing || url.isEmpty()) return;
    const StartupState& state = m_app.state();
    // The engine's error page has a title of its own; the window does not show it.
    setWindowTitle(m_errorPage ? Product
                               : CaptionFor(title, url, state.siteMain, state.siteSearch));
    m_addressBar->showAddress(url);
}

// The engine is never allowed to close the window itself. The window closes through a queued
// close() once the event has returned, and only after confirmation if a load is running; that load
// is stopped first.
void frmBrowser::web1_WindowClosing(bool, bool& cancel) {
    cancel = true;
    if (m_closing) return;
    if (m_web1->Busy()) {
        if (m_app.messages().show(
                QStringLiteral("Are you sure you want to close the current window?"),
                MessageBox::Question, kTitleInfo, MessageBox::YesNo) != MessageBox::AnswerYes)
            return;
        m_web1->Stop();
    }
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

// The height asked for is the page's, so it is converted to a window height: the page's offset
// from the window top is removed and the rebar's height added, with at least 50. Height 400,
// offset 120 and rebar 80 give 360.
void frmBrowser::web1_WindowSetRect(int left, int top, int width, int height) {
    if (m_closing) return;
    const int above = m_web1->mapTo(this, QPoint(0, 0)).y();
    m_placement->place(QPoint(left, top),
                       QSize(width, qMax(50, height - above + m_bars->rebar()->height())));
}

void frmBrowser::web1_NavigateError(const QString& url, const QString& description, bool&) {
    if (m_closing) return;
    // The failed URL becomes the last address, so Reload tries it again.
    m_errorPage = true;
    m_lastAddress = url;
    QComboBox* modes = m_webInfoPanel->WebInfoCombo();
    // The panel's view is saved as Hidden, as the selected entry, or as Nothing when no entry is
    // selected; clearing the selection (−1) then lets the error take the panel.
    if (!m_webInfoPanel->isVisible())
        m_webInfoBeforeError = {WebInfoBeforeError::Hidden, 0};
    else if (modes->currentIndex() >= 0)
        m_webInfoBeforeError = {WebInfoBeforeError::Entry, modes->currentIndex()};
    else
        m_webInfoBeforeError = {};
    modes->setCurrentIndex(-1);
    ShowInPanel(QStringLiteral("Error:Ref.:"), url + " - " + description, QString(),
                QStringLiteral("normal"), true);
    // m_errorPage is already set, so the caption becomes Product while the address bar shows the
    // failed URL.
    web1_TitleChange(QString(), url);
    StopBusyDisplay();
    setButtonEnabled(QStringLiteral("Stop"), false);
    m_status->setPanelVisible(StatusPanel::Secure, false);
}

void frmBrowser::web1_ControlError(PageOperation operation, PageError, bool& cancel) {
    // The control's own error handling is always cancelled; back and forward failures pass
    // silently, and the others get a message.
    cancel = true;
    if (m_closing) return;
    const QString br = m_app.state().lineBreak;
    QString what;
    switch (operation) {
    case PageOperation::ExecWB:
        what = QStringLiteral("execute this command.");
        break;
    case PageOperation::Navigate:
        what = QStringLiteral("navigate to this url.");
        break;
    case PageOperation::GoBack:
    case PageOperation::GoForward:
        return;
    }
    m_app.messages().show("A WebBrowser error occurred while attempting to" + br + what + br + br +
                              "You should be able to continue normally.",
                          MessageBox::Exclamation, kTitleInfo);
}

void frmBrowser::web1_ExternalCall(const QString& name, const QString& arg1, const QString& arg2) {
    // Only addbookmark is handled, in any case. When arg1 is blank or only whitespace, the current
    // page's URL and name are used and arg2 is ignored; otherwise arg1 is the address and arg2 the
    // title.
    if (m_closing || name.compare(QLatin1String("addbookmark"), Qt::CaseInsensitive) != 0) return;
    // Any site may ask; the user decides, seeing what would be added.
    const QString address = arg1.trimmed().isEmpty() ? m_web1->LocationURL() : arg1;
    const QString title = arg1.trimmed().isEmpty() ? m_web1->LocationName() : arg2;
    if (m_app.messages().show(
            BookmarkMenu::AddBookmarkQuestion(title, address, m_app.state().lineBreak),
            MessageBox::Question, kTitleInfo, MessageBox::YesNo) != MessageBox::AnswerYes)
        return;
    m_menus->commands().addToBookmarks(address, title);
}

void frmBrowser::mailPanelClicked() {
    // An empty mailto: URL starts the default mail program; a message appears only when Qt reports
    // it could not be opened.
    if (!QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:"))))
        m_app.messages().show("An error has occurred while attempting to" +
                                  m_app.state().lineBreak + "activate your default email program.",
                              MessageBox::NoIcon, kTitleError);
}
