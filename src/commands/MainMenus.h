#pragma once

#include "commands/BackForwardTrail.h"
#include "commands/MenuCommands.h"
#include "commands/cMenu.h"
#include "navigation/AddressBar.h"

#include <QPointer>
#include <functional>

class MenuHost;
class QMenu;
class QMenuBar;
class QWidget;

// The menus of one main window, built once: the menu object `qvx` with every popup and item, the
// menu bar `tbrMenu` whose seven buttons open File, Edit, View, GoNet, Bookmarks, Quorvex and
// Help, the drop-down menus of the Back and Forward buttons, and the commands behind them.
class MainMenus {
public:
    using Measure = std::function<int(const QString&)>; // text width in twips

    // `window` becomes the parent of the menu bar; `measure` (default: the menu font) sizes the
    // titles of the Back/Forward and recent-page items.
    MainMenus(MenuHost& host, QWidget* window, Measure measure = {});
    ~MainMenus();
    MainMenus(const MainMenus&) = delete;
    MainMenus& operator=(const MainMenus&) = delete;

    cMenu& qvx() { return m_qvx; }
    QMenuBar* tbrMenu() const;
    MenuCommands& commands() { return m_commands; }

    // Popups by their key ("00" File ... "30" Help), the Translate submenu's "from English"
    // popup (for the "Translate!" button) and the drop-down menus of the "tbBackButton" and
    // "tbForwardButton" toolbar buttons.
    int popupId(const QString& key) const;
    QMenu* popup(const QString& key);
    QMenu* translateMenu();
    QMenu* backMenu() const;
    QMenu* forwardMenu() const;

    // Runs the item with this key as if clicked ("08History", "0ABack" ...).
    bool runMenuCommand(const QString& key) { return m_commands.runKey(key); }

    // After each recorded page: the trail takes the page, the Back/Forward drop-downs are
    // refilled and the host's Back/Forward buttons set.
    BackForwardTrail::Update updateTrail(const QString& address, const QString& title);
    const BackForwardTrail& trail() const { return m_trail; }
    // Where the Back and Forward buttons (and the GoNet menu's Back and Forward) go: the first
    // page of the trail's Back or Forward list, "" when that list is empty.
    QString backAddress() const;
    QString forwardAddress() const;

    // After AddRecentAddress: the GoNet menu's recent pages (position 0 means the first).
    int rebuildRecentPages(const QList<AddressBar::RecentPage>& pages, int currentPosition);

    // Start-up: the stored text size (already validated) without writing it back.
    void applyFontSize(int size) { m_commands.setFontSize(size, false); }

    // The installed programs shown in the Quorvex menu (0: "(None)").
    int installedProgramCount() const { return m_installed; }

    // The width of a text in the menu font, in twips.
    static int MenuTextTwips(const QString& text);

private:
    void build();
    int add(const QString& caption, int parent, const QString& key, const QString& accel = {},
            const QString& description = {});
    int separator(int parent, const QString& key, const QString& title = {});
    void buildView(int view);
    void buildTranslate(int parent);
    void buildQuorvex(int quorvex);
    void buildHelp(int help);
    void fillTrailMenu(const QString& buttonKey, const QString& name,
                       const QList<BackForwardTrail::Entry>& items);

    MenuHost& m_host;
    cMenu m_qvx;
    MenuCommands m_commands;
    QPointer<QMenuBar> m_tbrMenu;
    Measure m_measure;
    BackForwardTrail m_trail;
    QHash<QString, int> m_popups;
    int m_translateFromEnglish = 0;
    int m_installed = 0;
};
