/*
 * Presents BookmarkTree to a QTreeView, with each item's internal id being its node number and
 * node 0 the single top-level row. reload rebuilds the per-node row, parent and child-count arrays
 * in one pass and drops the cached child lists. children() refills those lists on demand by
 * stepping through subtreeEnd. data takes text, icon and selection colours straight from the tree,
 * so the view's selection plays no part.
 */
#include "bookmarkeditor/BmkTreeModel.h"

#include <QApplication>
#include <QIcon>
#include <QPalette>

namespace {
// The icons load once; any image value other than the two folder images shows the entry icon.
QIcon treeImage(int image) {
    static const QIcon folder(QStringLiteral(":/pictures/fold.png"));
    static const QIcon open(QStringLiteral(":/pictures/open.png"));
    static const QIcon entry(QStringLiteral(":/pictures/list.png"));
    switch (image) {
    case BookmarkTree::FolderImage:
        return folder;
    case BookmarkTree::OpenImage:
        return open;
    default:
        return entry;
    }
}
} // namespace

void BmkTreeModel::reload() {
    beginResetModel();
    const int n = m_tree.count();
    m_children.clear();
    // There are n+1 slots because nodes run from 0 to n; the root keeps parent -1 and row 0.
    m_row.assign(size_t(n) + 1, 0);
    m_parent.assign(size_t(n) + 1, -1);
    m_childCount.assign(size_t(n) + 1, 0);
    for (int i = 1; i <= n; ++i) {
        const int p = m_tree.parentOf(i);
        m_parent[size_t(i)] = p;
        // Nodes come in display order, so a child's row is the count of its parent's earlier
        // children: node 4's third child gets row 2 and leaves m_childCount[4] at 3.
        m_row[size_t(i)] = m_childCount[size_t(p)]++;
    }
    endResetModel();
}

const std::vector<int>& BmkTreeModel::children(int node) const {
    auto it = m_children.find(node);
    if (it == m_children.end()) {
        std::vector<int> kids;
        kids.reserve(size_t(m_childCount[size_t(node)]));
        // Children are node+1 and then each sibling where the previous subtree ends, up to the
        // parent's end: if node 2 ends at 7 and node 3 ends at 5, the children are 3 and 5.
        const int end = m_tree.subtreeEnd(node);
        for (int c = node + 1; c < end; c = m_tree.subtreeEnd(c))
            kids.push_back(c);
        // The cache is mutable because the view asks from const methods; reload clears it, since
        // node numbers shift.
        it = m_children.emplace(node, std::move(kids)).first;
    }
    return it->second;
}

int BmkTreeModel::nodeOf(const QModelIndex& index) const {
    return index.isValid() ? int(index.internalId()) : -1;
}

QModelIndex BmkTreeModel::indexOf(int node) const {
    // An invalid index (-1) or an unknown node gives an invalid index, which is how the root's
    // parent becomes the invisible top.
    if (node < 0 || node >= int(m_row.size())) return {};
    return createIndex(m_row[size_t(node)], 0, quintptr(node));
}

QModelIndex BmkTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (column != 0 || row < 0 || m_row.empty()) return {};
    // At top level only row 0 exists, and it is the root, node 0.
    if (!parent.isValid()) return row == 0 ? createIndex(0, 0, quintptr(0)) : QModelIndex();
    const int node = nodeOf(parent);
    // The row is checked against the count before children() is indexed.
    if (node >= int(m_childCount.size()) || row >= m_childCount[size_t(node)]) return {};
    return createIndex(row, 0, quintptr(children(node)[size_t(row)]));
}

QModelIndex BmkTreeModel::parent(const QModelIndex& child) const {
    const int node = nodeOf(child);
    // The root and invalid indexes have no parent item.
    if (node <= 0 || node >= int(m_parent.size())) return {};
    return indexOf(m_parent[size_t(node)]);
}

int BmkTreeModel::rowCount(const QModelIndex& parent) const {
    if (m_row.empty()) return 0;
    if (!parent.isValid()) return 1;
    const int node = nodeOf(parent);
    return node < int(m_childCount.size()) ? m_childCount[size_t(node)] : 0;
}

bool BmkTreeModel::hasChildren(const QModelIndex& parent) const {
    return rowCount(parent) > 0;
}

QVariant BmkTreeModel::data(const QModelIndex& index, int role) const {
    const int node = nodeOf(index);
    if (node < 0 || node > m_tree.count()) return {};
    switch (role) {
    case Qt::DisplayRole:
        return m_tree.text(node);
    case Qt::DecorationRole:
        return treeImage(m_tree.image(node));
    case Qt::BackgroundRole:
        // Selection colours come from the tree's selected flag because the view keeps no
        // selection.
        if (m_tree.node(node).selected) return QApplication::palette().brush(QPalette::Highlight);
        return {};
    case Qt::ForegroundRole:
        if (m_tree.node(node).selected)
            return QApplication::palette().brush(QPalette::HighlightedText);
        return {};
    default:
        return {};
    }
}

Qt::ItemFlags BmkTreeModel::flags(const QModelIndex& index) const {
    // Empty space accepts drops; items can be dragged and dropped onto but are never selectable.
    if (!index.isValid()) return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
}
