#pragma once

#include "bookmarkeditor/BookmarkTree.h"

#include <QAbstractItemModel>
#include <unordered_map>
#include <vector>

// The tree as the view sees it: node indexes of BookmarkTree as item ids, the root the only
// top-level item. The editor's own selection and the node images come from the tree.
class BmkTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    explicit BmkTreeModel(const BookmarkTree& tree, QObject* parent = nullptr)
        : QAbstractItemModel(parent), m_tree(tree) {}

    // The tree changed: the view shows it again.
    void reload();
    int nodeOf(const QModelIndex& index) const;
    QModelIndex indexOf(int node) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& = {}) const override { return 1; }
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    // The children of a node, made the first time the view asks for one of them.
    const std::vector<int>& children(int node) const;

    const BookmarkTree& m_tree;
    std::vector<int> m_row;        // a node's row under its parent
    std::vector<int> m_parent;     // -1 for the root
    std::vector<int> m_childCount; // per node
    mutable std::unordered_map<int, std::vector<int>> m_children;
};
