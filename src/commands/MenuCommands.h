#pragma once

#include "pagecontrol/PageTypes.h"

#include <QHash>
#include <QSet>
#include <QString>

class cMenu;
class MenuHost;

// The commands behind the window's menu items: dispatch of a click by the item's key through the
// table of menu commands (MenuCommandTable), the states set when a popup opens, the status text
// of a highlighted item, and the commands other parts of the window call (add to bookmarks, the
// document command wrapper, the availability test, the text size).
class MenuCommands {
public:
    MenuCommands(cMenu& menu, MenuHost& host);

    // cMenu events.
    void Click(int id);
    void InitPopupMenu(int popupId);
    // Items a popup's state disabled are enabled again when it closes, so that their shortcuts
    // keep working (each command checks its own availability when it runs).
    void PopupHidden(int popupId);
    void ItemHighlight(int id, bool enabled, bool isSeparator);
    // The status text of a highlighted item (before trimming).
    QString highlightText(int id, bool enabled, bool isSeparator) const;

    // Runs the item with this key as if it were clicked; false when there is none.
    bool runKey(const QString& key);

    // Availability test: a number is a document command (available when QueryCommand has the
    // enabled bit); names (without case): "add to bookmarks", "add to links", "find in page",
    // "find next", "edit bookmarks". Anything else is not available.
    bool isAvailable(const QString& command);
    // Document and editing commands: with the address box focused, copy/cut/delete/paste/select
    // all act on it (true when there was something to act on); otherwise the command must be
    // available, and doIt runs it on the page (or tells the user it cannot run now).
    bool editCommand(DocumentCommand command, CommandPrompt prompt, bool doIt);

    // Adds a page to the bookmarks (empty address and title: the current page).
    void addToBookmarks(const QString& address, const QString& title);
    void addToLinks();

    // Text size 0..4: page zoom, check mark in the Fonts menu and, with save, "FontSize".
    // Anything else changes nothing and gives false.
    bool setFontSize(int size, bool save);

    // The logo sits on the navigation toolbar: without it the logo can neither show nor be
    // switched. Sets the Kelvane Logo item's check mark and whether it is enabled.
    void logoItemFollowsNavigationToolbar();

private:
    // The states set when each popup opens (by its caption).
    void setFileStates();
    void setEditStates();
    void setViewStates();
    void setGoNetStates();
    void setBookmarksStates();
    void setWebInfoStates();

    bool pageAccepted() const; // CleanPageUrl (mode 0) accepts the current address
    void enableByKey(const QString& key, bool enabled);
    void checkByKey(const QString& key, bool checked);

    cMenu& m_menu;
    MenuHost& m_host;
    QHash<int, QSet<int>> m_disabledByState; // by the popup whose state disabled them
    int m_statePopup = 0;
};
