// The bands of frmBrowser: building them and their state. What the navigation buttons do is
// in WindowToolbarHost.
#include "commands/MainMenus.h"
#include "commands/ToolbarState.h"
#include "commands/cMenu.h"
#include "common/SettingValues.h"
#include "links/LinksBar.h"
#include "navigation/StatusPanels.h"
#include "pagecontrol/cBrowser.h"
#include "platform/KVLibrary.h"
#include "platform/MessageBox.h"
#include "platform/SettingsSchema.h"
#include "toolbars/MainBars.h"
#include "toolbars/NavigationButtons.h"
#include "toolbars/ToolbarSignals.h"
#include "toolbars/cToolbar.h"
#include "window/AddressBarController.h"
#include "window/BrowserApp.h"
#include "window/BrowserExtras.h"
#include "window/WindowToolbarHost.h"
#include "window/frmBrowser.h"

#include <QComboBox>
#include <QMenuBar>
#include <QToolButton>

// Menus are built first because tbrMenu(), qvx() and translateMenu() are taken from m_menus below.
// A missing background bitmap is only reported, and building goes on. Back, Forward, Stop, Print
// and Translate! start disabled; web1_BeforeNavigate turns Stop, Print and Translate! back on as a
// page starts loading.
void frmBrowser::buildBars(QWidget* addressBar) {
    buildMenus();
    m_bars = new MainBars(this);
    if (!m_bars->hasBackground())
        m_app.messages().show(QStringLiteral("Couldn't load Background Bitmap."),
                              MessageBox::Exclamation, kTitleError);
    m_bars->setMenuBar(m_menus->tbrMenu());
    m_bars->setAddressBar(addressBar);
    m_linksBar = new LinksBar(this);
    m_bars->setLinksBar(m_linksBar);
    m_bars->setHost(m_toolbarHost.get());
    NavigationButtons::BuildDropDownMenus(m_menus->qvx(), [this](const QString& word) {
        return m_app.library().GetSiteAddress(word);
    });
    m_bars->attachMenus(m_menus->qvx(), m_menus->translateMenu());
    m_logo = m_bars->logo();
    m_logo->setObjectName(QStringLiteral("imgAni1"));
    // State changes are stored under the user key except while the window is loading or a new
    // window is pending, so the state applied during setup, or inherited by a window a page opens,
    // is not written back over the user's own.
    connect(m_bars->notifier(), &BarsSignals::stateChanged, this, [this](const QString& state) {
        if (m_loading || m_app.flags().newWindowPending) return;
        Settings::Write(m_app.library(), Settings::ToolbarState, m_app.state().userKey, state);
    });
    // The status bar's visibility follows the bars, so hiding it from the bars' menu hides the
    // StatusPanels widget itself.
    connect(m_bars->notifier(), &BarsSignals::statusBarChanged, m_status, &QWidget::setVisible);
    for (const char* key : {"Back", "Forward", "Stop", "Print", "Translate!"})
        setButtonEnabled(QString::fromLatin1(key), false);
}

void frmBrowser::applyToolbarState() {
    // The command line's state wins over the stored one; a state that does not hold is
    // replaced by the default, which is then kept.
    QString state = m_toolbarState;
    if (state.isEmpty())
        state = Settings::Text(m_app.library(), Settings::ToolbarState, m_app.state().userKey);
    // When ApplyState returns true and there is a user key, the state the bars actually ended up
    // with is stored. With an empty user key nothing is written, whatever ApplyState returns.
    if (m_bars->ApplyState(state) && !m_app.state().userKey.isEmpty())
        Settings::Write(m_app.library(), Settings::ToolbarState, m_app.state().userKey,
                        m_bars->State());
}

// Read from the main toolbar directly, while setting goes through MainBars, which owns all the
// bands.
bool frmBrowser::buttonEnabled(const QString& key) const {
    return m_bars->mainToolbar()->ButtonEnabled(key);
}

void frmBrowser::setButtonEnabled(const QString& key, bool enabled) {
    m_bars->setButtonEnabled(key, enabled);
}

QString frmBrowser::addressText() {
    return m_addressBar->text();
}
