#include "bookmarks/BookmarkMenuModel.h"

#include <array>

std::shared_ptr<BookmarkMenuModel> BookmarkMenuModel::empty() {
    auto model = std::make_shared<BookmarkMenuModel>();
    model->m_parent = model->m_firstChild = model->m_nextSibling = {-1};
    return model;
}

std::shared_ptr<BookmarkMenuModel> BookmarkMenuModel::build(BookmarkTable& table,
                                                            const TextMeasure& measure) {
    const int n = table.upperIndex();
    for (int i = 1; i <= n; ++i) {
        const qint16 level = table.at(i).Level;
        if (level < 0 || level > MaxLevel) return nullptr;
    }
    auto model = empty();
    model->m_measure = measure;
    model->m_parent.fill(-1, n + 1);
    model->m_firstChild.fill(-1, n + 1);
    model->m_nextSibling.fill(-1, n + 1);

    std::array<int, MaxLevel + 1> parents;
    parents.fill(-1);
    QList<int> lastChild(n + 1, -1);
    int rootLast = -1;
    int parent = -1;
    for (int i = 1; i <= n; ++i) {
        BookmarkRecord& e = table[i];
        e.Kind = e.Url == kSeparatorUrl ? BookmarkRecord::Separator
                 : e.Url == kFolderUrl  ? BookmarkRecord::Folder
                                        : BookmarkRecord::Bookmark;
        model->m_parent[i] = parent;
        int& last = parent < 0 ? rootLast : lastChild[parent];
        if (last < 0)
            (parent < 0 ? model->m_rootFirst : model->m_firstChild[parent]) = i;
        else
            model->m_nextSibling[last] = i;
        last = i;
        if (i == n) break;
        const int l = e.Level, m = table.at(i + 1).Level;
        if (m > l) {
            for (int k = l + 1; k < m; ++k)
                parents[k] = -1; // levels skipped by a jump
            parents[m] = i;
            parent = i;
        } else if (m < l) {
            parent = parents[m];
        }
    }
    model->m_table = table;
    return model;
}

MenuItemSpec BookmarkMenuModel::item(int id) const {
    MenuItemSpec spec;
    spec.id = id;
    spec.parent = m_parent.at(id);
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
    spec.hasChildren = m_firstChild.at(id) >= 0;
    return spec;
}

QList<MenuItemSpec> BookmarkMenuModel::children(int parent) const {
    QList<MenuItemSpec> out;
    if (parent > m_table.upperIndex()) return out;
    for (int i = parent < 0 ? m_rootFirst : m_firstChild.at(parent); i >= 0;
         i = m_nextSibling.at(i))
        out.append(item(i));
    if (parent < 0 && showsEmpty()) out.append(EmptyMenuItem(Key));
    return out;
}
