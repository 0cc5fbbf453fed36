/*
 * Declares the focus-drawing delegate, which holds references to the tree and the model; both must
 * outlive it.
 */
#pragma once

#include <QStyledItemDelegate>

class BmkTreeModel;
class BookmarkTree;

// Draws the focus rectangle around the current node.
class BmkFocusDelegate : public QStyledItemDelegate {
public:
    BmkFocusDelegate(const BookmarkTree& tree, BmkTreeModel& model, QObject* parent)
        : QStyledItemDelegate(parent), m_tree(tree), m_model(model) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    const BookmarkTree& m_tree;
    BmkTreeModel& m_model;
};
