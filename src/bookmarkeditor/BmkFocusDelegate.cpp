/*
 * Paints each row without the view's own focus frame. It then draws the style's focus rectangle
 * only around the node that BookmarkTree reports as current, matched through the model's node ids.
 */
#include "bookmarkeditor/BmkFocusDelegate.h"

#include "bookmarkeditor/BmkTreeModel.h"

#include <QApplication>
#include <QPainter>

void BmkFocusDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    // Clearing State_HasFocus stops a second frame where the view's own current index happens to
    // be.
    opt.state &= ~QStyle::State_HasFocus;
    QStyledItemDelegate::paint(painter, opt, index);
    if (m_model.nodeOf(index) != m_tree.current()) return;
    QStyleOptionFocusRect focus;
    focus.rect = option.rect;
    // State_KeyboardFocusChange asks styles that hide focus after mouse use to draw the frame
    // anyway.
    focus.state = option.state | QStyle::State_KeyboardFocusChange;
    focus.backgroundColor = option.palette.color(QPalette::Base);
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
}
