#pragma once

#include "bookmarks/BookmarkTable.h"
#include "bookmarks/MenuCaption.h"
#include "bookmarks/MenuItemSpec.h"

#include <memory>
#include <optional>

// The bookmark items of the Bookmarks menu (key "28"), built from the table. Item ids are
// table indexes. The tree is worked out once, when the menu is first looked at; the items of
// a submenu are made when asked for, so a window can fill each submenu when it first opens.
class BookmarkMenuModel : public MenuSource {
public:
    static inline const QString Key = QStringLiteral("28");
    static constexpr int BookmarkImage = 6;
    static constexpr int FolderImage = 5;
    static constexpr int MaxLevel = 32;

    // Sets the Kind of every entry from its Url and works out the tree. Null when a level lies
    // outside 0..32 (the menu cannot be built). An entry whose next entry is deeper holds the
    // entries that follow; an entry that returns to a level skipped by a jump goes to the
    // Bookmarks submenu itself.
    static std::shared_ptr<BookmarkMenuModel> build(BookmarkTable& table,
                                                    const TextMeasure& measure = {});
    // An empty menu: only "(Empty)".
    static std::shared_ptr<BookmarkMenuModel> empty();

    QList<MenuItemSpec> children(int parent) const override;
    int childCount(int parent) const override;
    QList<MenuItemSpec> childRange(int parent, int from, int count) const override;
    MenuItemSpec item(int id) const;
    int entryCount() const { return m_table.upperIndex(); }
    int parentOf(int id) const { return tree().parent.value(id, -1); }

    // A disabled "(Empty)" ends the submenu's own items when the table is empty.
    bool showsEmpty() const { return entryCount() < 1; }
    // The state of "Edit Bookmarks..." (key "24").
    bool editEnabled() const { return entryCount() > 0; }

private:
    struct Tree {
        // Written out: std::optional<Tree> below asks whether a Tree can be made before this
        // class is complete, and clang cannot use the member initializer before then.
        Tree() {}
        QList<int> parent, firstChild, nextSibling;
        int rootFirst = -1;
    };
    const Tree& tree() const;

    BookmarkTable m_table; // a shared snapshot: copied only when the store changes its own
    mutable std::optional<Tree> m_tree;
    TextMeasure m_measure;
};
