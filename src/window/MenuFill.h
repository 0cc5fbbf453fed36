#pragma once

#include "bookmarks/MenuItemSpec.h"

#include <QList>
#include <QString>
#include <climits>

class cMenu;

// A submenu the window fills when it first opens: the items of `spec` in its source from the
// `from`th on.
struct PendingMenuFill {
    int popupId = 0;
    int spec = -1;
    int from = 0;
    bool operator==(const PendingMenuFill&) const = default;
};

// Puts the items of one level of a menu source (a bookmark folder, the favourites) at the end of
// a popup, at most `pageSize` of them from the `from`th on; past those, a submenu "More (N)"
// holds the rest of the level, a screenful at a time. Returns the new popups, each to be filled
// when it first opens: the items that hold items of their own, and "More".
QList<PendingMenuFill> FillMenuLevel(cMenu& menu, int popupId, const MenuSource& source,
                                     int parentSpec, int from = 0, int pageSize = INT_MAX);

// The caption of the submenu that holds the rest of a long level.
QString MoreItemsCaption(int remaining);
