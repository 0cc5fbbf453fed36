/*
 * A toolbar that keeps its link buttons as actions in m_buttons, in bar order, and maps the
 * 1-based button indices of its callers onto that list. Each action carries the link's address as
 * its data, and the raw caption and tool tip as properties, because the shown text is the literal
 * form of the caption. Clicks and hovers turn into signals carrying the address or the 1-based
 * index. The toolbar's chevron is watched through an event filter, so that a press opens a popup
 * of the buttons that do not fit, built from HiddenButtons.
 */
#include "links/LinksBar.h"

#include "common/FileUtils.h"
#include "common/PlainToolTip.h"

#include <QAction>
#include <QActionEvent>
#include <QMenu>
#include <QToolButton>

namespace {
// Qt's own chevron button of a toolbar; it opens our popup instead of Qt's.
const char* const ChevronName = "qt_toolbar_ext_button";
} // namespace

LinksBar::LinksBar(QWidget* parent) : QToolBar(parent) {
    setObjectName(QStringLiteral("tbrLinks"));
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setIconSize(QSize(16, 16));
    setMovable(false);
    watchChevron();
}

QAction* LinksBar::button(int index) const {
    // Index 1 is m_buttons[0]; 0, negatives and indices past the count give null, so the getters
    // below then return an empty string.
    return (index >= 1 && index <= m_buttons.size()) ? m_buttons[index - 1] : nullptr;
}

QString LinksBar::ButtonCaption(int index) const {
    const QAction* b = button(index);
    return b ? b->property("kvCaption").toString() : QString();
}

QString LinksBar::ButtonKey(int index) const {
    const QAction* b = button(index);
    return b ? b->data().toString() : QString();
}

QString LinksBar::ButtonToolTip(int index) const {
    const QAction* b = button(index);
    return b ? b->property("kvToolTip").toString() : QString();
}

void LinksBar::RemoveAllButtons() {
    // clear() only takes the actions off the bar; they are children of the bar, so they are
    // deleted here as well.
    clear();
    qDeleteAll(m_buttons);
    m_buttons.clear();
}

void LinksBar::AddButton(const QString& key, int index, const QString& caption,
                         const QString& toolTip, int /*style*/, const QIcon& picture) {
    // The name is shown as it stands, on the button and in any menu that lists the button: a
    // "&" marks no mnemonic and a tab brings in no shortcut text.
    auto* action = new QAction(picture, LiteralCaption(caption), this);
    // The icon text is set too, because with text beside the icon the button shows the icon text.
    action->setIconText(LiteralCaption(caption));
    action->setProperty("kvCaption", caption);
    action->setData(key);
    action->setProperty("kvToolTip", toolTip);
    action->setToolTip(PlainToolTip(toolTip.isEmpty() ? caption : toolTip));
    connect(action, &QAction::triggered, this,
            [this, action] { emit buttonClicked(action->data().toString()); });
    connect(action, &QAction::hovered, this, [this, action] {
        // The index is looked up at hover time because later inserts move the button.
        const qsizetype i = m_buttons.indexOf(action);
        if (i >= 0) emit pointerOverButton(int(i) + 1);
    });
    // For example, with 3 buttons, index 0 gives slot 0 (front) and index 10 gives slot 3, with a
    // null `before`, so the action is appended.
    const int at = qBound(0, index - 1, int(m_buttons.size()));
    QAction* before = at < m_buttons.size() ? m_buttons[at] : nullptr;
    m_buttons.insert(at, action);
    insertAction(before, action);
}

void LinksBar::RedrawBar() {
    update();
}

bool LinksBar::ButtonShown(int index) const {
    QAction* b = button(index);
    if (!b || !isVisible()) return false;
    const QWidget* w = widgetForAction(b);
    // A button that is only partly inside the bar counts as not shown, so it is also offered in
    // the overflow popup.
    return w && w->isVisible() && rect().contains(w->geometry());
}

void LinksBar::PressButton(int index) {
    if (QAction* b = button(index)) b->trigger();
}

QList<int> LinksBar::HiddenButtons() const {
    QList<int> hidden;
    // Disabled buttons are never offered, even when they do not fit.
    for (int i = 1; i <= ButtonCount(); ++i)
        if (!ButtonShown(i) && button(i)->isEnabled()) hidden << i;
    return hidden;
}

QMenu* LinksBar::BuildOverflowMenu(QWidget* parent) const {
    auto* menu = new QMenu(parent);
    for (int i : HiddenButtons()) {
        QAction* item = menu->addAction(LiteralCaption(ButtonCaption(i)));
        // The item stores the 1-based button index that ShowOverflowMenu reads back.
        item->setData(i);
    }
    return menu;
}

void LinksBar::ShowOverflowMenu(const QPoint& pos) {
    QMenu* menu = BuildOverflowMenu(this);
    const QAction* chosen = menu->exec(pos);
    // Closing the popup without a choice gives 0, and nothing is pressed.
    const int index = chosen ? chosen->data().toInt() : 0;
    delete menu;
    // The button is pressed only once the popup has been deleted, so its handler never runs while
    // the menu still exists.
    if (index > 0) PressButton(index);
}

void LinksBar::leaveEvent(QEvent* event) {
    QToolBar::leaveEvent(event);
    emit pointerLeftBar();
}

// The chevron is looked for again after each added action, since it may not exist yet when the bar
// is built.
void LinksBar::watchChevron() {
    if (auto* chevron = findChild<QToolButton*>(ChevronName, Qt::FindDirectChildrenOnly))
        chevron->installEventFilter(this);
}

void LinksBar::actionEvent(QActionEvent* event) {
    QToolBar::actionEvent(event);
    if (event->type() == QEvent::ActionAdded) watchChevron();
}

bool LinksBar::eventFilter(QObject* watched, QEvent* event) {
    // Only the chevron's events are taken over; everything else goes to QToolBar as before.
    if (watched->objectName() == QLatin1String(ChevronName)) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* chevron = static_cast<QWidget*>(watched);
            // The popup opens just below the chevron, at its bottom-left corner.
            ShowOverflowMenu(chevron->mapToGlobal(QPoint(0, chevron->height())));
            return true;
        }
        // Release and double-click are swallowed as well, so the chevron's own popup never opens.
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            return true;
        default:
            break;
        }
    }
    return QToolBar::eventFilter(watched, event);
}
