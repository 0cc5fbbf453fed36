/*
 * Builds every menu of a main window into the cMenu m_qvx once, at construction, and keeps the ids
 * needed to refill parts later. Each item's key is its menu's two-character code plus a name;
 * m_popups maps submenu codes to ids, and the command table resolves clicks by that code and name.
 * Menu signals are forwarded to MenuCommands, while updateTrail and rebuildRecentPages refill the
 * Back/Forward drop-downs and the GoNet recent pages.
 */
#include "commands/MainMenus.h"

#include "commands/InstalledPrograms.h"
#include "commands/MenuHost.h"
#include "commands/RecentPagesMenu.h"
#include "platform/KVLibrary.h"
#include "platform/ScreenMetrics.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>

namespace {
const QString kTab = QStringLiteral("\t");
} // namespace

// Measures pixels with the application's QMenu font, then converts them to twips at the primary
// screen's DPI, the unit of BackForwardTrail::TitleWidth.
int MainMenus::MenuTextTwips(const QString& text) {
    const QFontMetrics metrics(QApplication::font("QMenu"));
    return Twips::FromPixels(metrics.horizontalAdvance(text),
                             Twips::Dpi(QGuiApplication::primaryScreen()));
}

// Members are initialized in declaration order. m_qvx exists before m_commands is bound to it, and
// m_measure is resolved (the caller's function, else MenuTextTwips) before m_trail copies it, so
// the trail never receives an empty function.
MainMenus::MainMenus(MenuHost& host, QWidget* window, Measure measure)
    : m_host(host), m_commands(m_qvx, host), m_tbrMenu(new QMenuBar(window)),
      m_measure(measure ? std::move(measure) : Measure(&MainMenus::MenuTextTwips)),
      m_trail(m_measure) {
    m_tbrMenu->setObjectName(QStringLiteral("tbrMenu"));
    // Keeps the bar inside the window instead of handing it to a platform-wide menu bar.
    m_tbrMenu->setNativeMenuBar(false);
    // m_qvx is the context object, so these connections end when the menu object is destroyed.
    QObject::connect(&m_qvx, &cMenu::Click, &m_qvx, [this](int id) { m_commands.Click(id); });
    QObject::connect(&m_qvx, &cMenu::InitPopupMenu, &m_qvx,
                     [this](int id) { m_commands.InitPopupMenu(id); });
    QObject::connect(&m_qvx, &cMenu::PopupHidden, &m_qvx,
                     [this](int id) { m_commands.PopupHidden(id); });
    QObject::connect(&m_qvx, &cMenu::ItemHighlight, &m_qvx,
                     [this](int id, bool enabled, bool separator) {
                         m_commands.ItemHighlight(id, enabled, separator);
                     });
    build();
}

// The bar is held in a QPointer, so once a parent window has deleted it, it reads null and is
// skipped. A bar created with a null window is deleted here.
MainMenus::~MainMenus() {
    // A menu bar without a window is ours.
    if (m_tbrMenu && !m_tbrMenu->parent()) delete m_tbrMenu;
}

// Every item added this way is enabled. The accelerator is joined to the caption after a tab, for
// example "&New Window", a tab, then "Ctrl+N".
int MainMenus::add(const QString& caption, int parent, const QString& key, const QString& accel,
                   const QString& description) {
    return m_qvx.addItem(accel.isEmpty() ? caption : caption + kTab + accel, description, parent,
                         true, key);
}

int MainMenus::separator(int parent, const QString& key, const QString& title) {
    // A separator is the cMenu separator marker followed by an optional title. A titled one heads
    // a section such as "Recent Pages" or "Installed".
    return m_qvx.addItem(cMenu::separatorMarker() + title, QString(), parent, true, key);
}

void MainMenus::build() {
    struct Top {
        const char* key;
        const char* caption;
    };
    // Top-level items have parent 0 and use the bare code as their key. Their ids are stored by
    // code so the sections below can look up their parent.
    for (const Top& top :
         {Top{"00", "&File"}, Top{"02", "&Edit"}, Top{"04", "&View"}, Top{"0E", "&GoNet"},
          Top{"22", "&Bookmarks"}, Top{"2E", "&Quorvex"}, Top{"30", "&Help"}}) {
        const int id = add(top.caption, 0, top.key);
        m_popups.insert(top.key, id);
        m_tbrMenu->addAction(m_qvx.action(id)); // buttons 1 to 7
    }

    const int file = m_popups.value("00");
    add("&New Window", file, "00New Window", "Ctrl+N");
    add("&Open", file, "00Open", "Ctrl+O");
    add("E&dit with Scribent", file, "00Edit With Scribent");
    add("&Save", file, "00Save");
    add("Save &As...", file, "00Save As");
    add("Of&fline Surfing", file, "00Offline Surfing");
    add("&Print", file, "00Print", "Ctrl+P");
    add("Print Pre&view...", file, "00Print Preview");
    add("Page Set&up...", file, "00Page Setup");
    add("&Close", file, "00Close");
    add("E&xit", file, "00Exit");

    const int edit = m_popups.value("02");
    add("Cut", edit, "02Cut", "Ctrl+X");
    add("Copy", edit, "02Copy", "Ctrl+C");
    add("Paste", edit, "02Paste", "Ctrl+V");
    add("Delete", edit, "02Delete", "Del");
    add("Select All", edit, "02Select All", "Ctrl+A");
    add("Find in Page", edit, "02Find in Page", "Ctrl+F");
    add("Find Next", edit, "02Find Next", "F3");
    add("&Options", edit, "02Options", "Shift+F2");

    buildView(m_popups.value("04"));

    const int goNet = m_popups.value("0E");
    add("Back", goNet, "0EBack", "Alt+Left Arrow");
    add("Forward", goNet, "0EForward", "Alt+Right Arrow");
    add("Stop", goNet, "0EStop", "Esc");
    add("Home", goNet, "0EHome", "Alt+Home");
    separator(goNet, "0Es0");
    separator(goNet, "0Es1", "Recent Pages");
    rebuildRecentPages({}, 0);

    const int bookmarks = m_popups.value("22");
    add("Add to Bookmarks", bookmarks, "22Add to Bookmarks", "Ctrl+D");
    // Its key is the code "24" alone, so the command table's "24" row handles it.
    add("Edit Bookmarks...", bookmarks, "24", "Ctrl+E");
    add("Add to Links", bookmarks, "22Add to Links", "Ctrl+L");
    separator(bookmarks, "22s0");
    // The favourites and Netscape submenus are added with no items and registered under "2C" and
    // "2A", so that popup() can reach their QMenu later.
    m_popups.insert("2C", add("Internet Explorer Favourites", bookmarks, "2C"));
    m_qvx.popup(m_popups.value("2C"));
    m_popups.insert("2A", add("Netscape Navigator Bookmarks", bookmarks, "2A"));
    m_qvx.popup(m_popups.value("2A"));
    separator(bookmarks, "22s1");
    separator(bookmarks, "22s2", "Kelvane Bookmarks");
    separator(bookmarks, "22s3");

    buildQuorvex(m_popups.value("2E"));
    buildHelp(m_popups.value("30"));

    m_qvx.addToolbarPopup(QStringLiteral("tbBackButton"));
    m_qvx.addToolbarPopup(QStringLiteral("tbForwardButton"));
    fillTrailMenu("tbBackButton", "Back", {});
    fillTrailMenu("tbForwardButton", "Forward", {});
}

void MainMenus::buildView(int view) {
    add("FullScreen", view, "04FullScreen", "F11");
    add("Theater Mode", view, "04Theater Mode", "F12");

    // A submenu item uses its parent's code as its key, while its own items use the code
    // registered here. For example, the Toolbars items are keyed "06MenuBar" and so on.
    const int toolbars = add("Toolbars", view, "04");
    m_popups.insert("06", toolbars);
    add("MenuBar", toolbars, "06MenuBar", "Ctrl+M");
    add("&Navigation Toolbar", toolbars, "06Navigation Toolbar");
    add("Kelvane Logo", toolbars, "06Kelvane Logo");
    add("&Location Toolbar", toolbars, "06Location Toolbar");
    add("Lin&ks Toolbar", toolbars, "06Links Toolbar");
    add("&StatusBar", toolbars, "06StatusBar");
    add("WebInfo", toolbars, "06WebInfo");
    add("MiniBrowser", toolbars, "06MiniBrowser");
    separator(toolbars, "06s0");
    add("Customize Toolbar...", toolbars, "06Customize Toolbar");
    add("Customize Links...", toolbars, "06Customize Links");

    const int webInfo = add("Web Info", view, "04");
    m_popups.insert("08", webInfo);
    for (const char* name : {"BookMarks", "History", "Instructions", "Compare"})
        add(name, webInfo, QStringLiteral("08") + name);

    const int translate = add("&Translate Page", view, "04");
    m_popups.insert("0A", translate);
    buildTranslate(translate);

    add("&History", view, "04History", "Ctrl+H");
    add("Last Surfing's &Info", view, "04Last Surfing's Info");
    add("Page &Source", view, "04Page Source");
    add("Page &Properties", view, "04Page Properties");

    const int fonts = add("&Fonts", view, "04");
    m_popups.insert("0C", fonts);
    // The digit in each key is the size passed to setFontSize: 4 for Largest down to 0 for
    // Smallest. "0CSize" and "0CSelect" have no row in the command table.
    add("Size", fonts, "0CSize");
    add("Largest", fonts, "0CSize4");
    add("Larger", fonts, "0CSize3");
    add("Medium", fonts, "0CSize2");
    add("Smaller", fonts, "0CSize1");
    add("Smallest", fonts, "0CSize0");
    add("Select", fonts, "0CSelect");
}

void MainMenus::buildTranslate(int parent) {
    // "from English" is itself a submenu holding six items, and its id is kept for translateMenu.
    // The name after "0A", such as enTogr, is what translatePage passes to Translation to choose
    // the languages.
    m_translateFromEnglish = add("from English", parent, "0Afrom English");
    struct Item {
        const char* caption;
        const char* name;
    };
    for (const Item& item : {Item{"to Greek", "enTogr"}, Item{"to French", "enTofr"},
                             Item{"to German", "enToge"}, Item{"to Italian", "enToit"},
                             Item{"to Spanish", "enTosp"}, Item{"to Portuguese", "enTopo"}})
        add(item.caption, m_translateFromEnglish, QStringLiteral("0A") + item.name);
    // Every other language gets its own submenu, keyed "0A" plus its caption, with a single "to
    // English" item named like grToen.
    for (const Item& item : {Item{"from Greek", "grToen"}, Item{"from French", "frToen"},
                             Item{"from German", "geToen"}, Item{"from Italian", "itToen"},
                             Item{"from Spanish", "spToen"}, Item{"from Portuguese", "poToen"}}) {
        const int sub = add(item.caption, parent, QStringLiteral("0A") + item.caption);
        add("to English", sub, QStringLiteral("0A") + item.name);
    }
}

void MainMenus::buildQuorvex(int quorvex) {
    add("AutoUpdate", quorvex, "2EAutoUpdate", "Ctrl+F1");
    separator(quorvex, "2Es0", "Installed");
    const QList<InstalledPrograms::Program> programs =
        InstalledPrograms::Read(m_host.library().store());
    m_installed = int(programs.size());
    // Each program is keyed "2E" plus its index, with its path as the item's data.
    // openInstalledProgram requires the name to be a number and reads the path back as the item
    // description; three programs give 2E0, 2E1 and 2E2.
    for (int i = 0; i < programs.size(); ++i)
        m_qvx.addDataItem(programs[i].caption, programs[i].path, quorvex, true,
                          QStringLiteral("2E") + QString::number(i));
    // With no programs, a disabled "(None)" item stands in their place and m_installed stays 0.
    if (programs.isEmpty()) m_qvx.addItem("(None)", QString(), quorvex, false, "2Es");
    separator(quorvex, "2Es1", "Open windows");
    add("Minimize All", quorvex, "2EMinimize All");
    add("Exit All", quorvex, "2EExit All");
}

void MainMenus::buildHelp(int help) {
    add("&Contents", help, "30Contents", "F1");
    add("&Release Notes", help, "30Release Notes");
    add("Report a Bug...", help, "30Report a Bug");
    const int online = add("&Online Help", help, "32");
    m_popups.insert("32", online);
    struct Page {
        const char* caption;
        const char* word;
    };
    // Each page's key is "32" plus its word, and the command table's "32" row passes that word to
    // GetSiteAddress.
    for (const Page& page :
         {Page{"&Product Info and Support", "infosupport"}, Page{"Software Updates", "updates"},
          Page{"Other Versions", "versions"}, Page{"International Users", "internationalusers"},
          Page{"Security", "security"}, Page{"About Kelvane Online", "aboutkvonline"}})
        add(page.caption, online, QStringLiteral("32") + page.word);
    const int about = add("&About", help, "34");
    m_popups.insert("34", about);
    add("About &Kelvane", about, "34About Kelvane");
    add("About KV&Library", about, "34About KVLibrary");
}

QMenuBar* MainMenus::tbrMenu() const {
    return m_tbrMenu;
}

int MainMenus::popupId(const QString& key) const {
    return m_popups.value(key);
}

QMenu* MainMenus::popup(const QString& key) {
    const int id = popupId(key);
    // An unregistered key gives id 0, which yields nullptr instead of a call to cMenu.
    return id ? m_qvx.popup(id) : nullptr;
}

QMenu* MainMenus::translateMenu() {
    return m_qvx.popup(m_translateFromEnglish);
}
QMenu* MainMenus::backMenu() const {
    return m_qvx.toolbarPopup("tbBackButton");
}
QMenu* MainMenus::forwardMenu() const {
    return m_qvx.toolbarPopup("tbForwardButton");
}

void MainMenus::fillTrailMenu(const QString& buttonKey, const QString& name,
                              const QList<BackForwardTrail::Entry>& items) {
    // Clears the button's drop-down and refills it. Each entry shows its shortened title and
    // carries its address as item data under TBBack or TBForward, which navigateToDescription
    // reads back as the item description.
    const int popupId = m_qvx.addToolbarPopup(buttonKey);
    m_qvx.removeItems(popupId);
    for (const BackForwardTrail::Entry& e : items)
        m_qvx.addDataItem(e.title, e.address, popupId, true, QStringLiteral("TB") + name);
}

BackForwardTrail::Update MainMenus::updateTrail(const QString& address, const QString& title) {
    // The trail records the page first. Both drop-downs and the host's buttons are then set from
    // the same Update, so menus, enabled states and tool tips agree.
    const BackForwardTrail::Update u = m_trail.add(address, title);
    fillTrailMenu("tbBackButton", "Back", u.back.items);
    fillTrailMenu("tbForwardButton", "Forward", u.forward.items);
    m_host.setTrailButton(QStringLiteral("Back"), u.back.enabled, u.back.toolTip);
    m_host.setTrailButton(QStringLiteral("Forward"), u.forward.enabled, u.forward.toolTip);
    return u;
}

QString MainMenus::backAddress() const {
    // Recomputed from the trail on each call. The first item is the nearest page, the same one the
    // button's tool tip names.
    const BackForwardTrail::Update u = m_trail.state();
    return u.back.items.isEmpty() ? QString() : u.back.items.first().address;
}

QString MainMenus::forwardAddress() const {
    const BackForwardTrail::Update u = m_trail.state();
    return u.forward.items.isEmpty() ? QString() : u.forward.items.first().address;
}

int MainMenus::rebuildRecentPages(const QList<AddressBar::RecentPage>& pages, int currentPosition) {
    // Passes the GoNet popup and the same measure the trail uses to RecentPagesMenu, and returns
    // its result unchanged.
    return RecentPagesMenu::Rebuild(m_qvx, m_popups.value("0E"), pages, currentPosition, m_measure);
}
