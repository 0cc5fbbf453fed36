#pragma once

#include <QList>
#include <QString>

// One menu item as the bookmarks subsystem describes it; the window turns it into a menu item.
struct MenuItemSpec {
    int id = -1;         // the item's id within its source
    int parent = -1;     // the id of the item whose submenu holds it; -1: the source's own submenu
    QString caption;     // shown text; for a separator the label drawn after the marker
    QString description; // the item's data: an address, "<folder>", a shortcut file path
    QString key;         // menu code (two characters) + command name, e.g. "28", "2As"
    int image = -1;      // index in the menu's image list, -1 for none
    bool enabled = true;
    bool separator = false;
    bool hasChildren = false; // the item opens a submenu
    QString comment;          // a bookmark's comment (a Netscape file's TITLE); not shown

    bool operator==(const MenuItemSpec&) const = default;
};

// What fills one submenu. Submenus may be asked for when they first open.
class MenuSource {
public:
    virtual ~MenuSource() = default;
    // The items directly under `parent` (-1: the source's own submenu), in menu order.
    virtual QList<MenuItemSpec> children(int parent) const = 0;
    // How many there are, and `count` of them from the `from`th (a window shows a long level a
    // screenful at a time). A large source makes only the items asked for.
    virtual int childCount(int parent) const { return int(children(parent).size()); }
    virtual QList<MenuItemSpec> childRange(int parent, int from, int count) const {
        return children(parent).mid(from, count);
    }
};

// The whole tree depth first, each item with its depth (0 directly under the submenu).
struct FlatMenuItem {
    MenuItemSpec item;
    int depth = 0;
};
QList<FlatMenuItem> FlattenMenu(const MenuSource& source);

// A submenu built item by item (the favourites and the Netscape bookmarks).
class MenuModel : public MenuSource {
public:
    // Returns the new item's id. An item added under another turns that one into a submenu.
    int add(MenuItemSpec item);
    const MenuItemSpec& item(int id) const { return m_items.at(id); }
    int size() const { return int(m_items.size()); }
    // ParentItem of the menu control: -1 for items of the submenu itself and for -1.
    int parentOf(int id) const { return id < 0 ? -1 : m_items.at(id).parent; }
    int subItemCount(int parent) const { return int(m_children.value(parent + 1).size()); }
    QList<MenuItemSpec> children(int parent) const override;

private:
    QList<MenuItemSpec> m_items;
    QList<QList<int>> m_children{QList<int>()}; // by parent id + 1
};

// The "(Empty)" placeholder of a submenu that shows nothing.
MenuItemSpec EmptyMenuItem(const QString& key, int parent = -1);
