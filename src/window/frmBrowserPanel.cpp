// The side panel ("WebInfo") of frmBrowser: showing pages in it, its modes, its page events.
#include "common/SettingValues.h"
#include "common/Startup.h"
#include "history/ShowHistory.h"
#include "navigation/NicCommands.h"
#include "navigation/PageStatus.h"
#include "navigation/StatusPanels.h"
#include "navigation/UrlUtils.h"
#include "pagecontrol/cBrowser.h"
#include "panels/WebInfoLayout.h"
#include "panels/WebInfoPanel.h"
#include "panels/cSplitter.h"
#include "platform/KVLibrary.h"
#include "platform/ScreenMetrics.h"
#include "platform/SettingsSchema.h"
#include "toolbars/MainBars.h"
#include "window/BrowserApp.h"
#include "window/WindowHistoryHost.h"
#include "window/frmBrowser.h"

#include <QAction>
#include <QComboBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QScreen>
#include <QUrl>

namespace {
int twipsPerPixel(const QWidget* w) {
    // Widths are stored in twips, and this factor per screen converts them to the panel's pixels.
    return Twips::PerPixel(w->screen());
}
} // namespace

cBrowser* frmBrowser::webInfo() const {
    return m_webInfoPanel->webInfo();
}

int frmBrowser::webInfoWidth() const {
    // Worked example: a 200-pixel panel at 15 twips per pixel gives 3000 twips.
    return m_webInfoPanel->width() * twipsPerPixel(this);
}

int frmBrowser::windowWidthTwips() const {
    return width() * twipsPerPixel(this);
}

void frmBrowser::setWebInfoWidth(int twips) {
    m_webInfoPanel->setFixedWidth(WebInfoLayout::PanelPixels(twips, twipsPerPixel(this), width()));
}

// The panel's width is restored from the last saved value before its events are connected. A
// stored visible flag shows mode 0 when nonzero and hides the panel when zero; with no stored
// value, the panel is left as it is.
void frmBrowser::setUpWebInfo() {
    KVLibrary& lib = m_app.library();
    const StartupState& state = m_app.state();
    cBrowser* info = webInfo();
    info->setOffline(lib.IsGlobalOffline());
    info->setUserAgent(GetUserAgent(lib, state.userKey));
    info->setAuxiliary(true);
    m_webInfoPanel->WebInfoCombo()->setCurrentIndex(0);
    setWebInfoWidth(WebInfoLayout::StartupWidth(
        Settings::Read(lib, Settings::WebInfoLastWidth, state.userKey), windowWidthTwips()));
    connectWebInfoEvents();
    const auto visible = Settings::Stored(lib, Settings::WebInfoVisible, state.userKey);
    if (visible) {
        if (*visible != 0)
            WebInfoCombo_Click(0);
        else
            m_webInfoPanel->hide();
    }
}

void frmBrowser::connectWebInfoEvents() {
    cBrowser* info = webInfo();
    connect(m_webInfoPanel, &WebInfoPanel::modeChosen, this, &frmBrowser::WebInfoCombo_Click);
    connect(m_webInfoPanel, &WebInfoPanel::titleClicked, this, [this] { webInfo()->Refresh(); });
    connect(m_webInfoPanel, &WebInfoPanel::closeClicked, this, [this] {
        webInfo()->Stop();
        ShowInPanel({}, {}, {}, {}, false);
    });
    connect(m_splitter, &cSplitter::SplitComplete, this, [this](int x) {
        setWebInfoWidth(x * twipsPerPixel(this));
        SetPanelVisible(true);
    });
    connect(info, &cBrowser::BeforeNavigate, this, [this](bool, const QString& url, bool& cancel) {
        int kind = 0;
        // Internal command addresses are cancelled here and run later by a queued call, after the
        // engine's handler has returned. The sender is read now, before any later navigation
        // changes it.
        if (m_closing || !IsNicUrl(url, kind)) return;
        cancel = true;
        const cBrowser::Sender sender = webInfo()->navigationSender();
        QMetaObject::invokeMethod(
            this, [this, url, sender] { ExecuteNicCommand(url, *this, sender); },
            Qt::QueuedConnection);
    });
    connect(info, &cBrowser::LinkClick, this, [this](const QString& url, bool& cancel) {
        int kind = 0;
        // Links to another page, compared without the part after "#", open in the main page and
        // are cancelled in the panel. Jumps within the panel's page stay there.
        if (m_closing || IsNicUrl(url, kind)) return; // the navigation check runs the command
        if (SplitAtHash(url, false) != SplitAtHash(webInfo()->LocationURL(), false)) {
            m_web1->Navigate(url);
            cancel = true;
        }
    });
    connect(info, &cBrowser::StatusTextChange, this, [this](const QString& text) {
        if (m_closing) return;
        int kind = 0;
        QString shown = IsNicUrl(text, kind) ? GetNicStatusText(text) : text;
        // An empty text or "done" shows the product text instead.
        if (shown.isEmpty() || shown.compare(QLatin1String("done"), Qt::CaseInsensitive) == 0)
            shown = PageStatus::Product;
        // The busy display follows the main page alone.
        m_status->setText(StatusPanel::Status, shown);
    });
    connect(info, &cBrowser::NavigateError, this,
            [](const QString&, const QString&, bool& cancel) { cancel = false; });
}

void frmBrowser::ShowInPanel(const QString& title, const QString& subtitle, const QString& address,
                             const QString& size, bool show) {
    // Hiding clears the history flag. Focus returns to the address box unless the main page holds
    // it.
    if (!show) {
        m_historyShown = false;
        SetPanelVisible(false);
        if (!m_web1->HasFocus()) cboAddress()->setFocus();
        return;
    }
    setWebInfoWidth(WebInfoLayout::WidthForSize(size, webInfoWidth(), windowWidthTwips()));
    const StartupState& state = m_app.state();
    if (!title.isEmpty()) m_webInfoPanel->setTitle(title);
    if (!subtitle.isEmpty()) m_webInfoPanel->setSubtitle(subtitle);
    const QString page = WebInfoLayout::PanelAddress(address, state.webInfoPage, state.webInfoPage2,
                                                     m_app.library().IsConnected());
    m_historyShown = WebInfoLayout::IsHistoryAddress(page);
    // The reload is skipped only when the panel already shows webInfoPage2 and that is the page
    // asked for.
    if (!(webInfo()->LocationURL() == page && page == state.webInfoPage2))
        webInfo()->Navigate(page);
    SetPanelVisible(true);
}

// The width and visible flag are written in one batch. The toolbar's WebInfo button follows the
// state once the bars exist.
void frmBrowser::SetPanelVisible(bool show) {
    if (show) {
        m_webInfoPanel->WebInfoCombo()->setVisible(true);
        m_webInfoPanel->show();
        m_split->show();
    } else {
        m_webInfoPanel->hide();
        m_split->hide();
    }
    KVLibrary& lib = m_app.library();
    const QString& key = m_app.state().userKey;
    const SettingsStore::Batch batch(lib.store());
    Settings::Write(lib, Settings::WebInfoLastWidth, key, webInfoWidth());
    Settings::Write(lib, Settings::WebInfoVisible, key, show ? 1 : 0);
    if (m_bars) m_bars->setButtonChecked(QStringLiteral("WebInfo"), show);
}

void frmBrowser::WebInfoCombo_Click(int index) {
    // Ignored while the window closes. Modes: 0 WebInfo, 1 bookmarks, 2 history, 3 online info, 4
    // compare.
    if (m_closing) return;
    switch (index) {
    case 0:
        ShowInPanel(QStringLiteral("WebInfo"), QStringLiteral("@KelvaneIII::: :   :. . ."), {}, {},
                    true);
        break;
    case 1:
        // The bookmarks page is built by the bookmarks part of the program.
        runMenuCommand(QStringLiteral("08BookMarks"));
        break;
    case 2:
        showHistoryPage();
        break;
    case 3:
        // The main page's address is percent-encoded into the query of the info address.
        ShowInPanel(QStringLiteral("WebInfo"), QStringLiteral("Online Info"),
                    m_app.library().GetSiteAddress(QStringLiteral("main")) +
                        "browser/support/extra/info.php?url=" +
                        QString::fromLatin1(QUrl::toPercentEncoding(m_web1->LocationURL())),
                    QStringLiteral("small"), true);
        break;
    case 4: {
        bool ok = false;
        const QString answer =
            QInputDialog::getText(this, QStringLiteral("Compare to URL?"),
                                  QStringLiteral("Please enter the URL for the page or folder of "
                                                 "the second browser"),
                                  QLineEdit::Normal, QString(), &ok)
                .trimmed();
        // A cancelled or blank answer leaves the panel unchanged.
        if (ok && !answer.isEmpty())
            ShowInPanel(QStringLiteral("Compare"), answer, answer, QStringLiteral("half"), true);
        break;
    }
    default:
        break;
    }
}

// --- history

void frmBrowser::showHistoryPage() {
    ShowHistory(*m_historyHost, m_app.messages(), m_historyShown);
}

bool frmBrowser::webInfoVisible() {
    return m_webInfoPanel->isVisible();
}
