#pragma once

#include "bookmarks/MenuCaption.h"
#include "bookmarks/MenuItemSpec.h"

#include <QString>
#include <functional>

class KVLibrary;

// The favourites tree shown under "Internet Explorer Favourites": each folder a submenu
// (image 0, no key), each ".url" shortcut an item (image 1, key "2C", data: the shortcut
// file's path). Read once per window, never written.
namespace Favorites {

inline const QString Key = QStringLiteral("2C");
constexpr int FolderImage = 0;
constexpr int ShortcutImage = 1;

// The favourites folder: setting "Favorites Path" of the user key, else ~/Favorites, else a
// Wine prefix's drive_c/users/$USER/Favorites; "" when none exists.
QString GetFavoritesFolder(KVLibrary& library, const QString& userKey);

// The submenu for the folder `root` ("" gives a disabled "(Empty)"). Sub-folders come first
// (sorted by path, without case), then the shortcuts sorted by name; an empty folder shows
// "(Empty)". `idle` runs between folders while the tree is scanned.
MenuModel Load(const QString& root, const TextMeasure& measure = {},
               const std::function<void()>& idle = {});

// The part after the last "/" (wantName) or before it; "" when there is none.
QString SplitPath(const QString& path, bool wantName);
// The name up to its first ".url" (exact case), or the whole name.
QString StripUrlExtension(const QString& name);

} // namespace Favorites
