#pragma once

#include "bookmarks/BookmarkMenuModel.h"
#include "bookmarks/MenuItemSpec.h"

#include <QString>
#include <functional>
#include <memory>

class BookmarkStore;

// Fills the Bookmarks menu of a main window: the bookmark items from the table, the
// favourites submenu and the Netscape submenu. Each returns a model that the window turns
// into menu items (the bookmark items may be made when their submenus first open).
class cBmrks {
public:
    explicit cBmrks(BookmarkStore& store) : m_store(store) {}

    // See BookmarkStore::kvLoadBookmarks.
    std::shared_ptr<const BookmarkMenuModel> kvLoadBookmarks(int mode, const QString& path,
                                                             int& count);
    // The favourites submenu. `idle` runs between folders while they are scanned.
    MenuModel ieLoadBookmarks(const std::function<void()>& idle = {});
    // The Netscape submenu; count is the number of non-empty lines read, -1 when the import
    // is off or failed (after a failure the import is switched off for good, with a message).
    MenuModel nnLoadBookmarks(int& count);

    // "Netscape Bmk Path", else the location in the settings, else ~/.netscape/bookmarks.html.
    QString GetNetscapeBookmarkPath();
    // The file to read: path itself, or a copy with CR LF line ends in the program folder for
    // a file with LF line ends alone (with a notice, once per user).
    QString ReformatNetscapeFile(const QString& path);

private:
    BookmarkStore& m_store;
};

// Everything a new main window shows in its Bookmarks menu, loaded in order: the bookmarks
// (LoadDefault), the favourites, the Netscape bookmarks.
struct BookmarkMenus {
    std::shared_ptr<const BookmarkMenuModel> bookmarks;
    int count = 0;
    MenuModel favorites;
    MenuModel netscape;
    int netscapeCount = 0;
};
BookmarkMenus LoadBookmarkMenus(BookmarkStore& store, const std::function<void()>& idle = {});
