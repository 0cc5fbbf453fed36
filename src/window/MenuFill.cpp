#include "window/MenuFill.h"

#include "commands/cMenu.h"

QList<std::pair<int, int>> FillMenuLevel(cMenu& menu, int popupId, const MenuSource& source,
                                         int parentSpec) {
    const QList<MenuItemSpec> specs = source.children(parentSpec);
    QList<cMenu::DataItem> items;
    items.reserve(specs.size());
    for (const MenuItemSpec& spec : specs)
        items.append({spec.caption, spec.description, spec.key, spec.enabled, spec.separator});
    const QList<int> ids = menu.addDataItems(popupId, items);
    QList<std::pair<int, int>> submenus;
    for (qsizetype i = 0; i < ids.size(); ++i) {
        if (!specs[i].hasChildren) continue;
        menu.popup(ids[i]); // a submenu, filled when it first opens
        submenus.append({ids[i], specs[i].id});
    }
    return submenus;
}
