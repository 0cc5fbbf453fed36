#pragma once

#include "bookmarks/MenuItemSpec.h"

#include <QList>
#include <QString>

class MessageBox;

// The Bookmarks menu's fixed items and what choosing, opening and highlighting its items do,
// without a window: the window asks and acts.
namespace BookmarkMenu {

inline const QString MenuKey = QStringLiteral("22");
inline const QString EditKey = QStringLiteral("24");
inline const QString FavoritesKey = QStringLiteral("2C");
inline const QString NetscapeKey = QStringLiteral("2A");

// The menu-bar item "&Bookmarks" (its submenu holds everything else).
MenuItemSpec MenuBarItem();
// The fixed items of the Bookmarks submenu in order: Add to Bookmarks, Edit Bookmarks...,
// Add to Links, separator, the favourites submenu, the Netscape submenu, separator, the
// labelled separator "Kelvane Bookmarks", separator. The bookmark items follow them.
QList<MenuItemSpec> FixedItems();

// What choosing an item does.
struct Command {
    enum Kind { None, Navigate, OpenFavorite, EditBookmarks, AddToBookmarks, AddToLinks };
    Kind kind = None;
    QString param; // the address to open, or the favourite's shortcut file
    bool operator==(const Command&) const = default;
};
// key and description of the chosen item. Folders and separators do nothing.
Command Click(const QString& key, const QString& description);

// The window shows a real page: "Add to Bookmarks" and "Add to Links" are possible.
bool CanAddToBookmarks(const QString& locationUrl);

// Enabled states set when the Bookmarks submenu opens.
struct PopupState {
    bool addToBookmarks = false;
    bool editBookmarks = false;
    bool addToLinks = false;
    bool operator==(const PopupState&) const = default;
};
// False when the popup opened is not the Bookmarks submenu (caption without "&").
bool InitPopupMenu(const QString& caption, const QString& locationUrl, int bookmarkCount,
                   PopupState& state);

// The status-bar text of a highlighted item.
QString ItemHighlight(const QString& key, const QString& description, bool enabled, bool separator);

// The question asked before a page's own request to bookmark an address is carried out.
QString AddBookmarkQuestion(const QString& title, const QString& address, const QString& lineBreak);

// The address a favourite opens, or "" after the "IE Bookmark" message.
QString OpenFavorite(const QString& shortcutPath, MessageBox& messages);

} // namespace BookmarkMenu
