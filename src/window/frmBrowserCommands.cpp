// The address bar and the internal commands' view of frmBrowser.
#include "commands/MainMenus.h"
#include "commands/MenuCommands.h"
#include "navigation/PageStatus.h"
#include "navigation/StatusPanels.h"
#include "pagecontrol/cBrowser.h"
#include "platform/KVLibrary.h"
#include "platform/MessageBox.h"
#include "window/AddressBarController.h"
#include "window/BrowserApp.h"
#include "window/BrowserExtras.h"
#include "window/frmBrowser.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QUrl>

// Each address-bar accessor dereferences m_addressBar, so buildAddressBar must have run before any
// of them is called.
QComboBox* frmBrowser::cboAddress() const {
    return m_addressBar->box();
}
QComboBox* frmBrowser::cboMode() const {
    return m_addressBar->mode();
}
QLabel* frmBrowser::addressLabel() const {
    return m_addressBar->label();
}
const AddressBar::RecentAddresses& frmBrowser::recentAddresses() const {
    return m_addressBar->recent();
}

// Key handling, GoNet and Browse are all done by the controller; the window only forwards them.
void frmBrowser::cboAddress_KeyPress(Qt::Key key) {
    m_addressBar->KeyPress(key);
}

void frmBrowser::GoNet() {
    m_addressBar->GoNet();
}

void frmBrowser::Browse() {
    m_addressBar->Browse();
}

// --- NicHost

cBrowser& frmBrowser::mainPage() {
    return *m_web1;
}
const ProgramContext& frmBrowser::program() {
    return m_app.context();
}

// Commands set the address through showAddress, the same call the title event uses, so both show
// it the same way.
void frmBrowser::setAddressText(const QString& text) {
    m_addressBar->showAddress(text);
}

void frmBrowser::showInWebInfo(const QString& caption, const QString& subtitle,
                               const QString& address, const QString& size) {
    ShowInPanel(caption, subtitle, address, size, true);
}

// Empty texts with show=false; ShowInPanel decides what hiding means for the panel.
void frmBrowser::hideWebInfo() {
    ShowInPanel({}, {}, {}, {}, false);
}

void frmBrowser::runMenuCommand(const QString& key) {
    m_menus->runMenuCommand(key);
}

// Back is read from and pressed on the toolbar, so a command goes back by the same path as a click
// and is refused when the button is disabled.
bool frmBrowser::backButtonEnabled() {
    return buttonEnabled(QStringLiteral("Back"));
}

void frmBrowser::pressBackButton() {
    pressToolbarButton(QStringLiteral("Back"));
}

// Hiding and showing the page control forces it to be laid out and painted again.
void frmBrowser::repaintMainPage() {
    m_web1->hide();
    m_web1->show();
}

void frmBrowser::showIcqForm() {
    m_extras->showIcqForm();
}

// Passes an empty address and title, whereas web1_ExternalCall passes explicit ones.
void frmBrowser::addCurrentPageToBookmarks() {
    m_menus->commands().addToBookmarks({}, {});
}

// The program runs on its own; the result only tells whether it could be started, and the window
// neither waits for it nor keeps track of it.
bool frmBrowser::startProgram(const QString& program, const QStringList& arguments) {
    return QProcess::startDetached(program, arguments);
}
