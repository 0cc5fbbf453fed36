/*
 * Carries out the main window's screen modes, mini browser, Open Location and ICQ form by reaching
 * into the frmBrowser it is given: its bars, panels, page and BrowserApp. Mode changes go through
 * ScreenModes::Switch with this object as the host, and the host methods below report the window's
 * view and apply framed, full-screen or theatre layouts to it. The preview page of Open Location,
 * the mini browser's pages and the ICQ form's pages all come from makeSecondaryPage, so each is
 * made by the app's page factory and then set up by the window. The leave hint label and its timer
 * are made on the first entry into full screen or theatre mode and reused after that.
 */
#include "window/BrowserExtras.h"

#include "common/FileUtils.h"
#include "common/StartupState.h"
#include "icq/IcqMessage.h"
#include "icq/frmICQ.h"
#include "navigation/StatusPanels.h"
#include "pagecontrol/cBrowser.h"
#include "panels/WebInfoPanel.h"
#include "platform/KVLibrary.h"
#include "platform/SettingsSchema.h"
#include "toolbars/MainBars.h"
#include "toolbars/cRebar.h"
#include "toolbars/cToolbar.h"
#include "window/BrowserApp.h"
#include "window/frmBrowser.h"

#include <QComboBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QUrl>

namespace {
// Runs a modal open dialog for one existing file. filterIndex counts from 1; 0 or an out-of-range
// value leaves the dialog's own first filter selected.
QString ChooseFile(QWidget* owner, const QString& title, const QString& folder,
                   const QStringList& filters, int& filterIndex) {
    QFileDialog dialog(owner, title, folder);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontResolveSymlinks);
    dialog.setNameFilters(filters);
    if (filterIndex >= 1 && filterIndex <= filters.size())
        dialog.selectNameFilter(filters[filterIndex - 1]);
    // On cancel, or with nothing chosen, the result is empty and filterIndex keeps its old value.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    // Stores the chosen filter back as a 1-based index: with filters {"Pages", "All"}, choosing
    // "All" sets it to 2. A filter not found in the list gives -1 + 1 = 0.
    filterIndex = int(filters.indexOf(dialog.selectedNameFilter())) + 1;
    return dialog.selectedFiles().first();
}
} // namespace

// The mini browser is a child of the window, so the window deletes it. The two Open Location
// services set here stay in use until setOpenServices replaces them.
BrowserExtras::BrowserExtras(frmBrowser& window) : m_w(window) {
    m_mini = new cMini(*this, &m_w);
    m_openServices.makePreview = [this](QWidget* parent) { return makeSecondaryPage(parent); };
    m_openServices.chooseFile = ChooseFile;
}

BrowserExtras::~BrowserExtras() = default;

cBrowser* BrowserExtras::makeSecondaryPage(QWidget* parent) {
    cBrowser* page = m_w.m_app.makePageControl(parent);
    // The factory may give null; only a real page gets the window's setup for secondary pages.
    if (page) m_w.setUpSecondaryPage(page);
    return page;
}

// --- screen modes

void BrowserExtras::switchScreenMode(bool theater, int target) {
    m_modes.Switch(*this, theater, target);
}

void BrowserExtras::leaveFullScreen() {
    m_modes.Switch(*this, false, m_modes.returnMode());
}

void BrowserExtras::pageScreenRequest(WindowFeature kind, bool on) {
    // The page says on or off: a second "on" (or an "off" in another mode) changes nothing.
    const bool theater = kind == WindowFeature::TheaterMode;
    const ScreenMode::Mode wanted = theater ? ScreenMode::Theater : ScreenMode::FullScreen;
    const ScreenMode::Mode now = currentMode();
    // Example: the page asks for theatre mode on while the window is in full screen. now is
    // FullScreen, not Theater, so it switches to theatre. A theatre "off" while in full screen
    // changes nothing.
    if (on && now != wanted)
        m_modes.Switch(*this, theater, wanted);
    else if (!on && now == wanted)
        m_modes.Switch(*this, theater, m_modes.returnMode());
}

bool BrowserExtras::isClosing() {
    return m_w.m_closing;
}

ScreenMode::WindowView BrowserExtras::windowView() {
    ScreenMode::WindowView view;
    view.minimised = m_w.isMinimized();
    // A full-screen window counts as maximised here, as well as a truly maximised one.
    view.maximised = m_w.isMaximized() || m_w.isFullScreen();
    view.fullScreenBarVisible = !m_w.m_bars->fullScreenToolbar()->isHidden();
    view.rebarVisible = !m_w.m_bars->rebar()->isHidden();
    return view;
}

bool BrowserExtras::webInfoVisible() {
    return !m_w.m_webInfoPanel->isHidden();
}

bool BrowserExtras::statusBarVisible() {
    return !m_w.m_status->isHidden();
}

void BrowserExtras::writeWindowState(int state) {
    Settings::Write(m_w.m_app.library(), Settings::WindowState, m_w.m_app.state().userKey, state);
}

void BrowserExtras::setPanelShown(bool shown) {
    // Only the look: "WebInfo Visible" keeps what the user chose.
    m_w.m_webInfoPanel->setVisible(shown);
    m_w.m_split->setVisible(shown);
}

void BrowserExtras::showFramed(bool maximised, bool webInfo, bool statusBar) {
    // The steps run in this order: hide the hint, bring the page's own full-screen video back,
    // swap the full-screen toolbar for the rebar, and only then restore the frame. m_fullScreen is
    // cleared last.
    if (m_hint) m_hint->hide();
    m_w.m_web1->ExitPageFullScreen(); // a video shown full screen goes back into its page
    m_w.m_bars->fullScreenToolbar()->hide();
    m_w.m_bars->rebar()->show();
    if (maximised)
        m_w.showMaximized();
    else
        m_w.showNormal(); // back to the placement the window had
    setPanelShown(webInfo);
    m_w.m_status->setVisible(statusBar);
    m_w.m_fullScreen = false;
}

// Full screen keeps the WebInfo panel as it was and shows the full-screen toolbar. Theatre mode
// below hides the panel and both bars.
void BrowserExtras::showFullScreen() {
    m_w.m_fullScreen = true;
    m_w.m_status->hide();
    m_w.m_bars->rebar()->hide();
    m_w.m_bars->fullScreenToolbar()->show();
    m_w.showFullScreen();
    showLeaveHint(ScreenMode::FullScreen);
}

void BrowserExtras::showTheater() {
    m_w.m_fullScreen = true;
    m_w.m_status->hide();
    setPanelShown(false);
    m_w.m_bars->rebar()->hide();
    m_w.m_bars->fullScreenToolbar()->hide();
    m_w.showFullScreen();
    showLeaveHint(ScreenMode::Theater);
}

void BrowserExtras::showLeaveHint(ScreenMode::Mode mode) {
    // The hint is made once, as a child of the window. Its timer is a child of the label, so it
    // goes with it. Every later entry only changes the text and restarts the timer.
    if (!m_hint) {
        m_hint = new QLabel(&m_w);
        m_hint->setObjectName(QStringLiteral("LeaveHint"));
        m_hint->setTextFormat(Qt::PlainText);
        m_hint->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_hint->setStyleSheet(QStringLiteral("QLabel { background: rgba(32, 32, 32, 220); "
                                             "color: white; border-radius: 6px; "
                                             "padding: 10px 18px; }"));
        QFont font = m_hint->font();
        font.setPointSizeF(font.pointSizeF() * 1.25);
        m_hint->setFont(font);
        m_hintTimer = new QTimer(m_hint);
        m_hintTimer->setSingleShot(true);
        QObject::connect(m_hintTimer, &QTimer::timeout, m_hint, &QWidget::hide);
    }
    m_hint->setText(ScreenMode::LeaveHint(mode));
    m_hint->adjustSize();
    // At the top, in the middle of the screen the window now fills.
    const QScreen* screen = m_w.screen();
    // Uses the screen's size from the window's origin, because the window now fills that screen.
    // Without a screen it falls back to the window's own rect.
    const QRect area = screen ? QRect(QPoint(), screen->geometry().size()) : m_w.rect();
    // Example: an area 1920 wide and a hint 320 wide give x = (1920 - 320) / 2 = 800, and y is 48
    // below the top.
    m_hint->move(area.left() + (area.width() - m_hint->width()) / 2, area.top() + 48);
    m_hint->show();
    m_hint->raise();
    m_hintTimer->start(ScreenMode::LeaveHintTime);
}

// --- the mini browser

void BrowserExtras::setMiniVisible(bool visible) {
    if (!visible) {
        m_mini->hide();
        return;
    }
    // Only the first show places the mini browser: just under the rebar, or at 0 when the rebar is
    // hidden. Later shows keep that first placement.
    if (!m_miniPlaced) {
        m_mini->placeBelowBars(m_w.m_bars->rebar()->isHidden() ? 0 : m_w.m_bars->rebar()->height());
        m_miniPlaced = true;
    }
    m_mini->show();
    m_mini->raise();
}

cBrowser* BrowserExtras::makeMiniPage(QWidget* parent) {
    return makeSecondaryPage(parent);
}

MessageBox& BrowserExtras::miniMessages() {
    return m_w.m_app.messages();
}

QString BrowserExtras::askText(const QString& prompt) {
    // A cancelled dialog gives an empty string, which stays empty after trimming.
    return QInputDialog::getText(&m_w, QStringLiteral("MiniBrowser"), prompt).trimmed();
}

QString BrowserExtras::helpFile() {
    // A file: address is turned into a local path. Any other address is checked as a path as it
    // stands. The result is empty when that path is empty or no file exists there; otherwise it is
    // a file URL again.
    QString file = m_w.m_app.state().helpAddress;
    if (file.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive))
        file = QUrl(file).toLocalFile();
    if (file.isEmpty() || !FileExists(file)) return {};
    return QUrl::fromLocalFile(file).toString();
}

void BrowserExtras::showInWebInfo(const QString& caption, const QString& subtitle,
                                  const QString& address, const QString& size) {
    m_w.ShowInPanel(caption, subtitle, address, size, true);
}

void BrowserExtras::setWebInfoSubtitle(const QString& text) {
    m_w.m_webInfoPanel->setSubtitle(text);
}

void BrowserExtras::miniBrowserHidden() {
    // Unchecks the toolbar's MiniBrowser button so that the button matches the hidden mini
    // browser.
    m_w.m_bars->setButtonChecked(QStringLiteral("MiniBrowser"), false);
}

// --- Open Location

void BrowserExtras::openLocation() {
    // m_open carries what the dialog remembers from one use to the next. An empty result means
    // there is nowhere to go, so nothing is navigated.
    const QString address = RunOpenLocation(&m_w, m_open, m_openServices);
    if (!address.isEmpty()) m_w.m_web1->Navigate(address);
}

// --- ICQ

void BrowserExtras::showIcqForm() {
    // m_icq is a QPointer and turns null if the form is deleted, so the next call then makes a new
    // form.
    if (!m_icq) {
        KVLibrary& library = m_w.m_app.library();
        IcqServices services;
        services.makePage = [this](QWidget* parent) { return makeSecondaryPage(parent); };
        services.messages = &m_w.m_app.messages();
        services.user = library.GetProfileUserName();
        services.service = Icq::ServiceAddress(library);
        m_icq = new frmICQ(std::move(services), &m_w);
    }
    m_icq->show();
    m_icq->raise();
    m_icq->activateWindow();
}
