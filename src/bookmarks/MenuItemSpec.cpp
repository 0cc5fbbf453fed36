/*
 * Stores menu items in a flat list with per-parent child lists, and walks any source depth first.
 */
#include "bookmarks/MenuItemSpec.h"

namespace {
// Each item is followed at once by its subtree, which gives the pre-order sequence.
void flatten(const MenuSource& source, int parent, int depth, QList<FlatMenuItem>& out) {
    for (const MenuItemSpec& item : source.children(parent)) {
        out.append({item, depth});
        if (item.hasChildren) flatten(source, item.id, depth + 1, out);
    }
}
} // namespace

QList<FlatMenuItem> FlattenMenu(const MenuSource& source) {
    QList<FlatMenuItem> out;
    flatten(source, -1, 0, out);
    return out;
}

// A parent that is below -1 or not yet added becomes -1. Every parent therefore has a smaller id,
// and the tree cannot loop.
int MenuModel::add(MenuItemSpec item) {
    const int id = int(m_items.size());
    if (item.parent < -1 || item.parent >= id) item.parent = -1;
    item.id = id;
    item.hasChildren = false;
    if (item.parent >= 0) m_items[item.parent].hasChildren = true;
    // The child lists are indexed by parent id + 1, and each new item gets its own empty list.
    m_children[item.parent + 1].append(id);
    m_children.append(QList<int>());
    m_items.append(std::move(item));
    return id;
}

// Returns copies in the order of adding; an unknown parent gives an empty list.
QList<MenuItemSpec> MenuModel::children(int parent) const {
    QList<MenuItemSpec> out;
    for (const int id : m_children.value(parent + 1))
        out.append(m_items.at(id));
    return out;
}

MenuItemSpec EmptyMenuItem(const QString& key, int parent) {
    MenuItemSpec item;
    item.parent = parent;
    item.caption = QStringLiteral("(Empty)");
    item.key = key;
    item.enabled = false;
    return item;
}
