/*
 * Builds and drives the window's bars: a rebar holding the menu, navigation, location (a skin
 * around the address bar) and links bands plus a logo button, and a separate full-screen toolbar.
 * State strings pass through Validated and Parse. ApplyState refills the navigation toolbar and
 * then hands the string to the rebar, whose State is what callers read back. Clicks on either
 * toolbar go to NavigationButtons::Run through the host from setHost. The WebInfo and MiniBrowser
 * flags are kept here, so those switches work even when their buttons are not on the toolbar.
 */
#include "toolbars/MainBars.h"

#include "commands/ToolbarState.h"
#include "common/FileUtils.h"
#include "toolbars/NavigationButtons.h"
#include "toolbars/ToolbarHost.h"
#include "toolbars/cRebar.h"
#include "toolbars/cSkin.h"
#include "toolbars/cToolbar.h"
#include "toolbars/frmTBar.h"

#include <QHash>
#include <QMenu>
#include <QToolButton>

using namespace ToolbarState;

MainBars::MainBars(QWidget* window)
    : QObject(window), m_window(window), m_signals(new BarsSignals(this)) {
    m_rebar = new cRebar(window);
    m_main = new cToolbar(QStringLiteral("Navigation Toolbar"), m_rebar);
    m_main->setObjectName(QStringLiteral("tbrMain"));
    m_skin = new cSkin(m_rebar);
    // The full-screen toolbar is parented to the window, not to the rebar, so it sits outside the
    // bands.
    m_fullScreen = new cToolbar(QStringLiteral("Full Screen"), window);
    m_fullScreen->setObjectName(QStringLiteral("tbrFullScrn"));
    NavigationButtons::FillFullScreen(*m_fullScreen);

    m_logo = new QToolButton(m_rebar);
    m_logo->setObjectName(QStringLiteral("ani"));
    m_logo->setAutoRaise(true);
    m_logo->setToolTip(QStringLiteral("Kelvane Browser"));
    const QPixmap picture = LoadCustomPicture(QStringLiteral("rid_logo"));
    if (!picture.isNull()) m_logo->setIcon(QIcon(picture));
    m_logo->setIconSize(QSize(64, 40));

    const QPixmap marble = LoadCustomPicture(QStringLiteral("rid_starmarble"));
    // Without the marble picture the rebar keeps its default background, and m_hasBackground
    // records which case applies.
    m_hasBackground = !marble.isNull();
    if (m_hasBackground) m_rebar->setBackground(marble);

    m_rebar->setBand(NavigationBar, m_main);
    m_rebar->setBand(LocationBar, m_skin);
    m_rebar->setLogo(m_logo);

    connect(m_main->notifier(), &ToolbarSignals::buttonClicked, this,
            [this](const QString& key, Qt::KeyboardModifiers m) { buttonClicked(m_main, key, m); });
    connect(m_fullScreen->notifier(), &ToolbarSignals::buttonClicked, this,
            [this](const QString& key, Qt::KeyboardModifiers m) {
                buttonClicked(m_fullScreen, key, m);
            });
    connect(m_logo, &QToolButton::clicked, this, [this] {
        if (m_host) m_host->showAbout();
    });
    // The rebar's layout changes are passed on as stateChanged.
    connect(m_rebar->notifier(), &RebarSignals::layoutChanged, m_signals,
            &BarsSignals::stateChanged);
}

void MainBars::setMenuBar(QWidget* menuBar) {
    m_rebar->setBand(MenuBar, menuBar);
}

void MainBars::setAddressBar(QWidget* address) {
    m_skin->setContent(address);
}

void MainBars::setLinksBar(QWidget* links) {
    m_rebar->setBand(LinksBar, links);
}

void MainBars::setHost(ToolbarHost* host) {
    m_host = host;
}

// The menu and the translate submenu are kept so attachToolbarMenus can attach them again after
// each refill in ApplyState.
void MainBars::attachMenus(const cMenu& menu, QMenu* translate) {
    m_menu = &menu;
    m_translate = translate;
    attachToolbarMenus();
}

void MainBars::attachToolbarMenus() {
    if (m_menu) NavigationButtons::AttachDropDownMenus(*m_main, *m_menu);
    if (m_translate) m_main->setOverflowSubmenu(QStringLiteral("Translate!"), m_translate);
}

bool MainBars::ApplyState(const QString& given) {
    bool replaced = false;
    // An invalid state is replaced by the one Validated returns, and replaced reports this to the
    // caller.
    const QString state = Validated(given, &replaced);
    const Layout layout = Parse(state);

    // The buttons keep their enabled state and tool tips across a refill.
    struct Kept {
        bool enabled;
        QString toolTip;
    };
    QHash<QString, Kept> kept;
    // Each button's enabled state and tool tip are saved by key before Fill rebuilds the buttons,
    // and restored afterwards.
    for (const QString& key : m_main->ButtonKeys())
        kept.insert(key, {m_main->ButtonEnabled(key), m_main->ButtonToolTip(key)});
    NavigationButtons::Fill(*m_main, layout);
    for (auto it = kept.cbegin(); it != kept.cend(); ++it) {
        m_main->setButtonEnabled(it.key(), it->enabled);
        m_main->setButtonToolTip(it.key(), it->toolTip);
    }
    // The check marks come from the kept flags, not from the old buttons.
    m_main->setButtonChecked(QStringLiteral("WebInfo"), m_webInfo);
    m_main->setButtonChecked(QStringLiteral("MiniBrowser"), m_miniBrowser);
    attachToolbarMenus();

    // The status bar setting is read from the rebar before the new state is applied, so
    // statusBarChanged is emitted only when it actually changes.
    const bool statusBefore = Parse(m_rebar->State()).statusBar;
    m_rebar->ApplyState(state);
    if (statusBefore != layout.statusBar) emit m_signals->statusBarChanged(layout.statusBar);
    return replaced;
}

QString MainBars::State() const {
    return m_rebar->State();
}

QString MainBars::ToggleBar(const QString& name, bool checked) {
    if (name == u"MenuBar") {
        // While any band is visible, the menu bar simply follows checked.
        if (m_rebar->AnyBandVisible()) {
            m_rebar->SetBandVisible(BandKey(MenuBar), checked);
        } else {
            // Every band is off: the menu bar comes back alone, so the menus are reachable.
            for (int n = 0; n < BandCount; ++n)
                m_rebar->SetBandVisible(BandKey(Band(n)), false);
            m_rebar->SetBandVisible(BandKey(MenuBar), true);
        }
    } else if (name == u"Navigation Toolbar") {
        m_rebar->SetBandVisible(BandKey(NavigationBar), checked);
    } else if (name == u"Location Toolbar") {
        m_rebar->SetBandVisible(BandKey(LocationBar), checked);
    } else if (name == u"Links Toolbar") {
        m_rebar->SetBandVisible(BandKey(LinksBar), checked);
    } else if (name == u"Kelvane Logo") {
        m_rebar->setLogoVisible(checked);
    } else if (name == u"StatusBar") {
        m_rebar->setStatusBarVisible(checked);
        emit m_signals->statusBarChanged(checked);
    } else if (name == u"WebInfo" || name == u"MiniBrowser") {
        if (m_main->HasButton(name) && m_main->ButtonEnabled(name)) {
            // The button is pressed only when its check mark differs from checked, so asking for
            // the current setting again does nothing.
            if (m_main->ButtonChecked(name) != checked) m_main->PressButton(name);
        } else {
            // Not on the toolbar: the switch still works.
            (name == u"WebInfo" ? m_webInfo : m_miniBrowser) = checked;
            if (m_host) {
                if (name == u"WebInfo")
                    m_host->setWebInfoVisible(checked);
                else
                    m_host->setMiniBrowserVisible(checked);
            }
        }
    }
    return State();
}

bool MainBars::BarVisible(const QString& name) const {
    // Band names are matched through BandMenuName; the logo, the status bar and the two flags are
    // checked after the bands, and unknown names give false.
    for (int n = 0; n < BandCount; ++n)
        if (name == BandMenuName(Band(n))) return m_rebar->BandVisible(BandKey(Band(n)));
    if (name == u"Kelvane Logo") return m_rebar->LogoVisible();
    if (name == u"StatusBar") return Parse(State()).statusBar;
    if (name == u"WebInfo") return m_webInfo;
    if (name == u"MiniBrowser") return m_miniBrowser;
    return false;
}

bool MainBars::LogoItemEnabled() const {
    // The logo menu item is usable only while the navigation band is visible.
    return m_rebar->BandVisible(BandKey(NavigationBar));
}

QString MainBars::Customize(QWidget* owner) {
    const QString state = frmTBar::Edit(State(), owner ? owner : m_window);
    // An empty result from the editor means nothing is applied; the result is returned either way.
    if (!state.isEmpty()) ApplyState(state);
    return state;
}

void MainBars::setTrailButton(const QString& key, bool enabled, const QString& toolTip) {
    for (cToolbar* bar : {m_main, m_fullScreen}) {
        bar->setButtonEnabled(key, enabled);
        bar->setButtonToolTip(key, toolTip);
    }
}

void MainBars::setButtonEnabled(const QString& key, bool enabled) {
    m_main->setButtonEnabled(key, enabled);
    // The Normal key's enabled state is set on the main toolbar but not on the full-screen
    // toolbar.
    if (key != u"Normal") m_fullScreen->setButtonEnabled(key, enabled);
}

void MainBars::setButtonChecked(const QString& key, bool checked) {
    if (key == u"WebInfo") m_webInfo = checked;
    if (key == u"MiniBrowser") m_miniBrowser = checked;
    m_main->setButtonChecked(key, checked);
}

QString MainBars::AboutText(const QString& version) {
    return QStringLiteral("Kelvane Browser build ") + version;
}

void MainBars::buttonClicked(cToolbar* bar, const QString& key, Qt::KeyboardModifiers modifiers) {
    // The button's check mark after the click updates the flags first, so with no host only the
    // flags change.
    const bool checked = bar->ButtonChecked(key);
    if (key == u"WebInfo") m_webInfo = checked;
    if (key == u"MiniBrowser") m_miniBrowser = checked;
    if (!m_host) return;
    // Shift is the only modifier passed on, together with the clicked button's rectangle.
    NavigationButtons::Run(*m_host, key, checked, modifiers.testFlag(Qt::ShiftModifier),
                           bar->ButtonRect(key));
}
