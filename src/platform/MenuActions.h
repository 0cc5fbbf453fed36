#pragma once

#include <QList>

class QAction;
class QWidget;

// Appends actions that the widget does not hold yet to its actions, in order, as addAction
// would. QWidget::addAction looks through the widget's whole list for every action it adds,
// which makes a menu of a hundred thousand bookmarks take seconds to fill; this takes time in
// proportion to the number of actions. Without Qt's private headers it falls back to addAction.
void AppendNewActions(QWidget* widget, const QList<QAction*>& actions);

// Takes the actions out of the widget's actions, as removeAction would, in time in proportion to
// the widget's actions (removeAction looks through them all for each one).
void RemoveActions(QWidget* widget, const QList<QAction*>& actions);
