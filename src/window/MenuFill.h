#pragma once

#include "bookmarks/MenuItemSpec.h"

#include <QList>
#include <utility>

class cMenu;

// Puts the items of one level of a menu source (a bookmark folder, the favourites) at the end of
// a popup, all at once. Returns the new ids of the items that hold items of their own, each with
// the source's id for it: the window fills those when they first open.
QList<std::pair<int, int>> FillMenuLevel(cMenu& menu, int popupId, const MenuSource& source,
                                         int parentSpec);
