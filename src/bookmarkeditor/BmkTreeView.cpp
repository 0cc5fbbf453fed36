/*
 * Turns mouse, key and drag events on the tree view into calls on frmBmkEdit, which owns the model
 * and the BookmarkTree. A left press goes to nodePressed and arms a drag that starts once the
 * pointer passes the start distance. Ctrl releases, right releases and double clicks each go to
 * their own frmBmkEdit handler. Drags and drops are accepted or refused by frmBmkEdit for the node
 * under the pointer.
 */
#include "bookmarkeditor/BmkTreeView.h"

#include "bookmarkeditor/frmBmkEdit.h"

#include <QApplication>
#include <QDrag>
#include <QMouseEvent>

BmkTreeView::BmkTreeView(frmBmkEdit& form) : QTreeView(&form), m_form(form) {
    setHeaderHidden(true);
    // Selection lives in BookmarkTree and is painted by the model, so the view must not keep one
    // of its own.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setUniformRowHeights(true);
    // Double clicks reach nodeDoubleClicked, which decides whether to open a folder or activate an
    // entry.
    setExpandsOnDoubleClick(false);
}

int BmkTreeView::nodeAt(const QPoint& pos) const {
    return m_form.model()->nodeOf(indexAt(pos));
}

void BmkTreeView::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    m_mayDrag = false;
    if (!index.isValid()) return;
    // A press left of the item's rectangle lands on the branch sign; only there does the base
    // class handle the press and toggle the row.
    if (pos.x() < visualRect(index).left()) {
        // The open/close sign in front of the node.
        QTreeView::mousePressEvent(event);
        return;
    }
    const int node = m_form.model()->nodeOf(index);
    if (event->button() == Qt::LeftButton) {
        m_form.nodePressed(node, event->modifiers());
        m_pressPos = pos;
        // Only a press without Shift or Ctrl may start a drag.
        m_mayDrag = !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier));
    } else if (event->button() == Qt::RightButton) {
        // A right press is passed on as a plain press; the popup opens on release for that node.
        m_form.nodePressed(node, Qt::NoModifier);
    }
}

void BmkTreeView::mouseReleaseEvent(QMouseEvent* event) {
    m_mayDrag = false;
    const QPoint pos = event->position().toPoint();
    const int node = nodeAt(pos);
    if (node < 0) return;
    if (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ControlModifier))
        m_form.nodeCtrlReleased(node);
    else if (event->button() == Qt::RightButton)
        m_form.showPopup(viewport()->mapToGlobal(pos), node);
}

void BmkTreeView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return; // right and middle double clicks: nothing
    const int node = nodeAt(event->position().toPoint());
    if (node >= 0) m_form.nodeDoubleClicked(node);
}

void BmkTreeView::mouseMoveEvent(QMouseEvent* event) {
    if (!m_mayDrag || !(event->buttons() & Qt::LeftButton)) return;
    // Movement is measured from the press, so small jitters below the platform's start distance
    // never start a drag.
    if ((event->position().toPoint() - m_pressPos).manhattanLength() <
        QApplication::startDragDistance())
        return;
    // Clearing the flag first means one press starts at most one drag; exec blocks until the drop
    // ends.
    m_mayDrag = false;
    // The editor is told before dragData is asked for the data to carry.
    m_form.startDrag();
    auto* drag = new QDrag(this);
    drag->setMimeData(m_form.dragData());
    drag->exec(Qt::MoveAction);
}

void BmkTreeView::keyPressEvent(QKeyEvent* event) {
    // Up and Down move the current node as a plain click would; Left and Right close and
    // open it; Enter acts as a double click.
    BookmarkTree& tree = m_form.editor().tree();
    const int current = tree.current();
    const QModelIndex index = m_form.model()->indexOf(current);
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down: {
        // indexAbove and indexBelow follow visible rows, so the children of closed folders are
        // skipped.
        const QModelIndex next = event->key() == Qt::Key_Up ? indexAbove(index) : indexBelow(index);
        if (next.isValid()) m_form.nodePressed(m_form.model()->nodeOf(next), Qt::NoModifier);
        return;
    }
    case Qt::Key_Left:
    case Qt::Key_Right:
        // The tree's flag and the view are set together so they agree; Left and Right do nothing
        // on a node without children.
        if (tree.hasChildren(current)) {
            tree.setExpanded(current, event->key() == Qt::Key_Right);
            setExpanded(index, event->key() == Qt::Key_Right);
        }
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_form.nodeDoubleClicked(current);
        return;
    default:
        QTreeView::keyPressEvent(event);
    }
}

void BmkTreeView::dragEnterEvent(QDragEnterEvent* event) {
    if (m_form.acceptsDrag(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void BmkTreeView::dragMoveEvent(QDragMoveEvent* event) {
    // A move over empty space is refused, since a drop needs a target node.
    if (m_form.acceptsDrag(event->mimeData()) && nodeAt(event->position().toPoint()) >= 0)
        event->acceptProposedAction();
    else
        event->ignore();
}

void BmkTreeView::dropEvent(QDropEvent* event) {
    const int node = nodeAt(event->position().toPoint());
    // A drop that dropData refuses is ignored, so exec returns no move action.
    if (node >= 0 && m_form.dropData(event->mimeData(), node))
        event->acceptProposedAction();
    else
        event->ignore();
}
