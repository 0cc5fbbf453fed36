/*
 * Fills one level of a menu from a MenuSource, one page at a time. Each item that has children
 * becomes a popup, returned as pending so it is filled when it first opens. When items are left
 * over, a "More (N)" popup is added that continues the same level from the next index.
 */
#include "window/MenuFill.h"

#include "commands/cMenu.h"

#include <QLocale>

QString MoreItemsCaption(int remaining) {
    // The number is formatted in the current locale, so 1234 reads "More (1,234)" in an English
    // locale.
    return QStringLiteral("More (%1)").arg(QLocale().toString(remaining));
}

QList<PendingMenuFill> FillMenuLevel(cMenu& menu, int popupId, const MenuSource& source,
                                     int parentSpec, int from, int pageSize) {
    const int total = source.childCount(parentSpec);
    // Example: 30 items, from 25 and pageSize 10 give min(10, 5) = 5. If from is at or past the
    // total, the count is clamped to 0.
    const int shown = std::max(0, std::min(pageSize, total - from));
    const QList<MenuItemSpec> specs = source.childRange(parentSpec, from, shown);
    QList<cMenu::DataItem> items;
    items.reserve(specs.size());
    for (const MenuItemSpec& spec : specs)
        items.append({spec.caption, spec.description, spec.key, spec.enabled, spec.separator});
    const QList<int> ids = menu.addDataItems(popupId, items);
    QList<PendingMenuFill> submenus;
    for (qsizetype i = 0; i < ids.size(); ++i) {
        // ids come back in the same order as specs, so the same index pairs an added item with its
        // spec.
        if (!specs[i].hasChildren) continue;
        menu.popup(ids[i]); // a submenu, filled when it first opens
        submenus.append({ids[i], specs[i].id, 0});
    }
    const int next = from + int(specs.size());
    // Example: 30 items with pageSize 10 from 0 give next = 10, so "More (20)" is added, pending
    // from index 10 of the same parent.
    if (next < total && !specs.isEmpty()) {
        // The rest of the level, under the key of its items (so it goes when they are replaced).
        const int more = menu.addItem(MoreItemsCaption(total - next), QString(), popupId, true,
                                      specs.last().key);
        menu.popup(more);
        submenus.append({more, parentSpec, next});
    }
    return submenus;
}
