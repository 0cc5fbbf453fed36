/*
 * Serves the bookmark table as a menu tree. build gives no model when any entry's level lies
 * outside 0 to MaxLevel; otherwise it derives the kinds and assigns the table and the text measure
 * to a new model. tree() works out the parent, first-child and next-sibling links on first use and
 * keeps them. item, children, childCount and childRange read only those links, so a menu is filled
 * one level at a time and only the items asked for are made.
 */
#include "bookmarks/BookmarkMenuModel.h"

#include <array>
#include <limits>
#include <vector>

std::shared_ptr<BookmarkMenuModel> BookmarkMenuModel::empty() {
    return std::make_shared<BookmarkMenuModel>();
}

std::shared_ptr<BookmarkMenuModel> BookmarkMenuModel::build(BookmarkTable& table,
                                                            const TextMeasure& measure) {
    for (int i = 1; i <= table.upperIndex(); ++i) {
        const qint16 level = table.levelOf(i);
        // tree() indexes a fixed array by level, so any level outside 0 to MaxLevel makes the
        // whole build fail.
        if (level < 0 || level > MaxLevel) return nullptr;
    }
    // Kinds are derived on the caller's table before it is assigned, so item() can switch on
    // e.Kind.
    table.deriveKinds();
    auto model = empty();
    model->m_measure = measure;
    model->m_table = table;
    return model;
}

const BookmarkMenuModel::Tree& BookmarkMenuModel::tree() const {
    // The tree is built on the first call and kept in m_tree; later calls return it as it is.
    if (m_tree) return *m_tree;
    const int n = m_table.upperIndex();
    Tree& t = m_tree.emplace();
    // The arrays have n + 1 slots so that entry numbers index them directly; slot 0 stays -1, and
    // -1 means no parent, child or sibling.
    t.parent.fill(-1, n + 1);
    t.firstChild.fill(-1, n + 1);
    t.nextSibling.fill(-1, n + 1);
    int* const parentOf = t.parent.data();
    int* const firstChild = t.firstChild.data();
    int* const nextSibling = t.nextSibling.data();

    // parents[k] holds the latest entry whose children sit at level k, or -1.
    std::array<int, MaxLevel + 1> parents;
    parents.fill(-1);
    std::vector<int> lastChild(size_t(n) + 1, -1);
    int rootLast = -1;
    int parent = -1;
    int level = n > 0 ? m_table.levelOf(1) : 0;
    for (int i = 1; i <= n; ++i) {
        parentOf[i] = parent;
        // `last` is the previous child of the current parent, so the entry is linked after it, or
        // becomes the first child when there is none.
        int& last = parent < 0 ? rootLast : lastChild[size_t(parent)];
        if (last < 0)
            (parent < 0 ? t.rootFirst : firstChild[parent]) = i;
        else
            nextSibling[last] = i;
        last = i;
        if (i == n) break;
        const int next = m_table.levelOf(i + 1);
        // Going deeper makes this entry the parent even when the level jumps by more than one. For
        // levels 1 then 3, entry 1 becomes the parent of entry 2, and parents[2] is cleared.
        if (next > level) {
            for (int k = level + 1; k < next; ++k)
                parents[size_t(k)] = -1; // levels skipped by a jump
            parents[size_t(next)] = i;
            parent = i;
        } else if (next < level) {
            // Going back up takes the parent remembered for that level. For levels 1, 2, 2, 1,
            // entry 4 gets parents[1], which is -1, so it is a root item beside entry 1; a level
            // skipped by a jump also leads back to -1.
            parent = parents[size_t(next)];
        }
        level = next;
    }
    return t;
}

MenuItemSpec BookmarkMenuModel::item(int id) const {
    MenuItemSpec spec;
    spec.id = id;
    spec.parent = tree().parent.at(id);
    const BookmarkRecord& e = m_table.at(id);
    spec.caption = ShortCaption(e.Title, m_measure);
    spec.description = e.Url;
    spec.key = Key;
    switch (e.Kind) {
    case BookmarkRecord::Separator:
        spec.separator = true;
        break;
    case BookmarkRecord::Folder:
        spec.image = FolderImage;
        break;
    default:
        spec.image = BookmarkImage;
        break;
    }
    spec.hasChildren = tree().firstChild.at(id) >= 0;
    return spec;
}

QList<MenuItemSpec> BookmarkMenuModel::children(int parent) const {
    return childRange(parent, 0, std::numeric_limits<int>::max());
}

int BookmarkMenuModel::childCount(int parent) const {
    if (parent > m_table.upperIndex()) return 0;
    // With showsEmpty the root holds one placeholder item, which childRange makes with
    // EmptyMenuItem.
    if (parent < 0 && showsEmpty()) return 1;
    const Tree& t = tree();
    int n = 0;
    for (int i = parent < 0 ? t.rootFirst : t.firstChild.at(parent); i >= 0;
         i = t.nextSibling.at(i))
        ++n;
    return n;
}

QList<MenuItemSpec> BookmarkMenuModel::childRange(int parent, int from, int count) const {
    QList<MenuItemSpec> out;
    if (parent > m_table.upperIndex() || count <= 0) return out;
    if (parent < 0 && showsEmpty()) {
        // The placeholder is the only root item, so only a range starting at 0 or before includes
        // it.
        if (from <= 0) out.append(EmptyMenuItem(Key));
        return out;
    }
    const Tree& t = tree();
    int i = parent < 0 ? t.rootFirst : t.firstChild.at(parent);
    // Only the items asked for are made (their titles read and measured).
    for (int skip = 0; i >= 0 && skip < from; ++skip)
        i = t.nextSibling.at(i);
    for (; i >= 0 && out.size() < count; i = t.nextSibling.at(i))
        out.append(item(i));
    return out;
}
