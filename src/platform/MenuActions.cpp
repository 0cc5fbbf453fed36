/*
 * Adds and removes many actions on a widget in one pass each. When the private headers are
 * available it edits Qt's private action list directly; otherwise it calls the public per-action
 * methods. Both paths send the ActionAdded and ActionRemoved events the widget relies on to update
 * itself.
 */
#include "platform/MenuActions.h"

#include <QAction>
#include <QActionEvent>
#include <QCoreApplication>
#include <QSet>
#include <QWidget>

#if defined(KELVANE_QT_PRIVATE) && __has_include(<QtWidgets/private/qwidget_p.h>)
#include <QtGui/private/qaction_p.h>
#include <QtWidgets/private/qwidget_p.h>
#define KELVANE_APPEND_DIRECTLY 1
#endif

void AppendNewActions(QWidget* widget, const QList<QAction*>& actions) {
#ifdef KELVANE_APPEND_DIRECTLY
    // What QWidget::insertAction(nullptr, action) does for an action not in the list yet, minus
    // its two searches of the list.
    QList<QAction*>& list = QWidgetPrivate::get(widget)->actions;
    // A set of the held actions turns each membership test into a lookup. New actions are added to
    // the set, so an action listed twice in `actions` is appended once and then moved to the end.
    QSet<QAction*> held(list.cbegin(), list.cend());
    list.reserve(list.size() + actions.size());
    for (QAction* action : actions) {
        if (!action) continue;
        if (held.contains(action)) {
            widget->addAction(action); // moves it to the end, as addAction does
            continue;
        }
        held.insert(action);
        list.append(action);
        // Records the widget on the action, as the public path does.
        QActionPrivate::get(action)->associatedObjects.append(widget);
        // A null before-action marks the action as appended at the end.
        QActionEvent added(QEvent::ActionAdded, action, nullptr);
        QCoreApplication::sendEvent(widget, &added);
    }
#else
    for (QAction* action : actions)
        if (action) widget->addAction(action);
#endif
}

void RemoveActions(QWidget* widget, const QList<QAction*>& actions) {
#ifdef KELVANE_APPEND_DIRECTLY
    const QSet<QAction*> gone(actions.cbegin(), actions.cend());
    QList<QAction*>& list = QWidgetPrivate::get(widget)->actions;
    QList<QAction*> removed;
    list.removeIf([&](QAction* action) {
        if (!gone.contains(action)) return false;
        removed.append(action);
        return true;
    });
    for (QAction* action : actions)
        QActionPrivate::get(action)->associatedObjects.removeAll(widget);
    // Events go out only once the list is final, only for actions the widget held, and in the
    // widget's own order.
    for (QAction* action : std::as_const(removed)) {
        QActionEvent event(QEvent::ActionRemoved, action);
        QCoreApplication::sendEvent(widget, &event);
    }
#else
    for (QAction* action : actions)
        widget->removeAction(action);
#endif
}
