// The address bar and the internal commands' view of frmBrowser.
#include "commands/MainMenus.h"
#include "commands/MenuCommands.h"
#include "navigation/PageStatus.h"
#include "navigation/StatusPanels.h"
#include "platform/KVLibrary.h"
#include "platform/MessageBox.h"
#include "pagecontrol/cBrowser.h"
#include "window/BrowserApp.h"
#include "window/BrowserExtras.h"
#include "window/frmBrowser.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QUrl>

using namespace AddressBar;

void frmBrowser::cboAddress_KeyPress(int key) {
    if (key != 13) return;
    try {
        const EnterResult r = Enter(m_address->currentText(), m_app.state().defaultHome);
        if (r.caption) setWindowTitle(*r.caption);
        if (r.mode) m_mode->setCurrentIndex(*r.mode);
        if (!r.label.isEmpty()) m_addressLabel->setText(r.label);
        if (r.boxText) m_address->setEditText(*r.boxText);
        if (r.stopHeadlines) m_headlinesTimer.stop();
        if (r.status) m_status->setText(2, *r.status);
        if (r.goNet) GoNet();
    } catch (...) {
        m_app.errors().ReportError(QStringLiteral("0010"));
    }
}

void frmBrowser::GoNet() {
    m_status->setPanelVisible(2, true);
    const QString text = m_address->currentText();
    if (!text.isEmpty() || m_mode->currentIndex() == SearchMode)
        m_web1->Navigate(GoNetAddress(m_mode->currentIndex(), text, m_app.state().siteSearch,
                                      m_app.state().searchRequest));
    m_mode->setCurrentIndex(UrlMode);
}

void frmBrowser::Browse() {
    m_extras->openLocation();
    m_mode->setCurrentIndex(UrlMode);
}

void frmBrowser::addRecentAddress(const QString& address, const QString& title) {
    const RecentAddresses::Update u = m_recent.add(address, title);
    m_menus->rebuildRecentPages(m_recent.pages(), u.currentPosition);
    if (!u.listChanged) return;
    // The box shows the list's top entry: the completed page's cleaned address.
    m_rebuildingList = true;
    m_address->clear();
    m_address->addItems(m_recent.dropDown());
    m_address->setCurrentIndex(0);
    m_address->setEditText(u.key);
    m_rebuildingList = false;
    if (!m_openingNewWindow && m_address->isEnabled() && m_address->isVisible())
        m_address->lineEdit()->selectAll();
}

// --- NicHost

cBrowser& frmBrowser::mainPage() {
    return *m_web1;
}
KVLibrary& frmBrowser::library() {
    return m_app.library();
}
MessageBox& frmBrowser::messages() {
    return m_app.messages();
}
const StartupState& frmBrowser::startup() {
    return m_app.state();
}

void frmBrowser::setAddressText(const QString& text) {
    m_address->setEditText(text.compare(m_app.state().blankPage, Qt::CaseInsensitive) == 0
                               ? QStringLiteral("about:blank")
                               : AddressBar::ShownAddress(text));
}

void frmBrowser::showInWebInfo(const QString& caption, const QString& subtitle,
                               const QString& address, const QString& size) {
    ShowInPanel(caption, subtitle, address, size, true);
}

void frmBrowser::hideWebInfo() {
    ShowInPanel({}, {}, {}, {}, false);
}

void frmBrowser::runMenuCommand(const QString& key) {
    m_menus->runMenuCommand(key);
}

bool frmBrowser::backButtonEnabled() {
    return buttonEnabled(QStringLiteral("Back"));
}

void frmBrowser::pressBackButton() {
    pressToolbarButton(QStringLiteral("Back"));
}

void frmBrowser::repaintMainPage() {
    m_web1->hide();
    m_web1->show();
}

void frmBrowser::showIcqForm() {
    m_extras->showIcqForm();
}

void frmBrowser::addCurrentPageToBookmarks() {
    m_menus->commands().addToBookmarks({}, {});
}

bool frmBrowser::startProgram(const QString& program, const QStringList& arguments) {
    return QProcess::startDetached(program, arguments);
}
