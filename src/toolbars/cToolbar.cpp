/*
 * Keeps a list of keyed buttons in bar order, each backed by a QAction owned by the toolbar, and
 * keeps the tool-button widget of each action in step with its style, menu and width. Every
 * per-key call goes through find, a linear search, so an unknown key makes a setter do nothing and
 * a getter return an empty or neutral value. Clicks leave through the notifier as buttonClicked,
 * carrying the key and the keyboard modifiers held at that moment. The event filter sits on the
 * button widgets and on Qt's chevron. It swallows tool tips when they are off, and it replaces the
 * chevron's own expansion with a popup of the buttons that do not fit.
 */
#include "toolbars/cToolbar.h"

#include "common/PlainToolTip.h"

#include <QAction>
#include <QActionEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>

namespace {
// Qt's own chevron button of a toolbar; we give it our popup instead of its expanded bar.
const char* const ChevronName = "qt_toolbar_ext_button";
} // namespace

cToolbar::cToolbar(const QString& title, QWidget* parent)
    : QToolBar(title, parent), m_signals(new ToolbarSignals(this)) {
    setMovable(false);
    setFloatable(false);
    setTextStyle(0);
    // The chevron may not exist yet, so actionEvent tries again each time an action is added.
    watchChevron();
}

// Searches in bar order; AddButton replaces an existing key instead of adding a second one, so the
// first match is the only one.
cToolbar::Button* cToolbar::find(const QString& key) {
    for (Button& b : m_buttons)
        if (b.key == key) return &b;
    return nullptr;
}

const cToolbar::Button* cToolbar::find(const QString& key) const {
    for (const Button& b : m_buttons)
        if (b.key == key) return &b;
    return nullptr;
}

// Null when the action's widget is not a QToolButton, as for a separator.
QToolButton* cToolbar::toolButton(const Button& b) const {
    return qobject_cast<QToolButton*>(widgetForAction(b.action));
}

void cToolbar::AddButton(const QString& key, const QString& caption, const QString& toolTip,
                         int style, const QIcon& picture) {
    // Out-of-range styles fall back to Plain, so a style of 7 or -1 gives a plain button.
    if (style < Plain || style > Separator) style = Plain;
    Button b;
    b.key = key;
    b.caption = caption;
    b.toolTip = toolTip;
    b.style = style;
    if (style == Separator) {
        b.action = new QAction(this);
        b.action->setSeparator(true);
    } else {
        b.action = new QAction(picture, caption, this);
        // An empty tool tip shows the caption instead.
        b.action->setToolTip(PlainToolTip(toolTip.isEmpty() ? caption : toolTip));
        b.action->setCheckable(style == Check);
        // The key is captured by value, so the lambda still reports its own key after the Button
        // entry is copied or overwritten.
        connect(b.action, &QAction::triggered, this, [this, key] {
            emit m_signals->buttonClicked(key, QGuiApplication::keyboardModifiers());
        });
    }
    b.action->setObjectName(key);
    // Replacing keeps the button's place: the new action goes in front of the old one before the
    // old action is deleted. The entry is then overwritten, which drops any menu or overflow
    // submenu it had.
    if (Button* old = find(key)) {
        insertAction(old->action, b.action);
        delete old->action;
        *old = b;
        setUpButtonWidget(*old);
    } else {
        addAction(b.action);
        m_buttons << b;
        setUpButtonWidget(m_buttons.last());
    }
    // Any new button can change the widest size hint, so widths are worked out again on every add.
    equaliseWidths();
}

// Needs the widget that QToolBar makes for an added action, so this runs only after insertAction
// or addAction.
void cToolbar::setUpButtonWidget(Button& b) {
    QToolButton* w = toolButton(b);
    if (!w) return;
    w->installEventFilter(this);
    // With MenuButtonPopup, the main part of the button triggers the action and the arrow opens
    // the menu.
    if (b.style == DropDown) {
        w->setPopupMode(QToolButton::MenuButtonPopup);
        w->setMenu(b.menu);
    }
}

// The list is emptied before the actions are deleted, so find never returns an entry whose action
// has already been deleted.
void cToolbar::RemoveAllButtons() {
    const QList<Button> buttons = m_buttons;
    m_buttons.clear();
    for (const Button& b : buttons)
        delete b.action;
}

QStringList cToolbar::ButtonKeys() const {
    QStringList keys;
    for (const Button& b : m_buttons)
        keys << b.key;
    return keys;
}

QString cToolbar::ButtonCaption(const QString& key) const {
    const Button* b = find(key);
    return b ? b->caption : QString();
}

QString cToolbar::ButtonToolTip(const QString& key) const {
    const Button* b = find(key);
    return b ? b->toolTip : QString();
}

int cToolbar::ButtonStyle(const QString& key) const {
    const Button* b = find(key);
    return b ? b->style : -1;
}

QAction* cToolbar::ButtonAction(const QString& key) const {
    const Button* b = find(key);
    return b ? b->action : nullptr;
}

void cToolbar::setButtonEnabled(const QString& key, bool enabled) {
    if (Button* b = find(key)) b->action->setEnabled(enabled);
}

bool cToolbar::ButtonEnabled(const QString& key) const {
    const Button* b = find(key);
    return b && b->action->isEnabled();
}

void cToolbar::setButtonChecked(const QString& key, bool checked) {
    Button* b = find(key);
    // Only check buttons take a checked state; for other styles the call does nothing.
    if (b && b->style == Check) b->action->setChecked(checked);
}

bool cToolbar::ButtonChecked(const QString& key) const {
    const Button* b = find(key);
    return b && b->action->isChecked();
}

void cToolbar::setButtonToolTip(const QString& key, const QString& toolTip) {
    Button* b = find(key);
    // Separators carry no tool tip.
    if (!b || b->style == Separator) return;
    b->toolTip = toolTip;
    b->action->setToolTip(PlainToolTip(toolTip.isEmpty() ? b->caption : toolTip));
}

void cToolbar::setButtonMenu(const QString& key, QMenu* menu) {
    Button* b = find(key);
    if (!b || b->style != DropDown) return;
    b->menu = menu;
    if (QToolButton* w = toolButton(*b)) w->setMenu(menu);
}

QMenu* cToolbar::ButtonMenu(const QString& key) const {
    const Button* b = find(key);
    return b ? b->menu.data() : nullptr;
}

QRect cToolbar::ButtonRect(const QString& key) const {
    const Button* b = find(key);
    // Empty for an unknown key or for a button not wholly inside the bar; otherwise the widget's
    // rectangle in global screen coordinates.
    if (!b || !ButtonShown(key)) return {};
    const QWidget* w = widgetForAction(b->action);
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

void cToolbar::setTextStyle(int style) {
    // For example, style 2 gives text beside a 16-pixel icon, and style 5 is treated as 0, text
    // under a 24-pixel icon.
    if (style < 0 || style > 2) style = 0;
    m_textStyle = style;
    static const Qt::ToolButtonStyle styles[] = {
        Qt::ToolButtonTextUnderIcon, Qt::ToolButtonIconOnly, Qt::ToolButtonTextBesideIcon};
    setToolButtonStyle(styles[style]);
    setIconSize(style == 2 ? QSize(16, 16) : QSize(24, 24));
    equaliseWidths();
}

void cToolbar::setEqualWidth(bool on) {
    m_equalWidth = on;
    equaliseWidths();
}

// Minimum widths are cleared before the size hints are read. Every non-separator button then gets
// the widest hint, or 0 when equal width is off. Hints of 40, 56 and 48 give every button a
// minimum of 56.
void cToolbar::equaliseWidths() {
    QList<QToolButton*> widgets;
    int widest = 0;
    for (const Button& b : m_buttons) {
        if (b.style == Separator) continue;
        if (QToolButton* w = toolButton(b)) {
            w->setMinimumWidth(0);
            widgets << w;
            widest = qMax(widest, w->sizeHint().width());
        }
    }
    for (QToolButton* w : widgets)
        w->setMinimumWidth(m_equalWidth ? widest : 0);
}

// A button counts as shown only when the bar is visible and its widget is visible and lies fully
// inside the bar; a button cut by the edge counts as hidden.
bool cToolbar::ButtonShown(const QString& key) const {
    const Button* b = find(key);
    if (!b || !isVisible()) return false;
    const QWidget* w = widgetForAction(b->action);
    return w && w->isVisible() && rect().contains(w->geometry());
}

QStringList cToolbar::HiddenButtons() const {
    QStringList hidden;
    for (const Button& b : m_buttons)
        if (b.style != Separator && !ButtonShown(b.key)) hidden << b.key;
    return hidden;
}

void cToolbar::setOverflowSubmenu(const QString& key, QMenu* menu) {
    if (Button* b = find(key)) b->overflowSubmenu = menu;
}

// A hidden button with an overflow submenu contributes that submenu's own action, renamed to the
// caption, so choosing it opens the submenu. Any other hidden button gets a new item copying its
// icon and check state. '&' is doubled so that "A&B" shows the ampersand instead of making a
// mnemonic. The data "TC" plus the key lets ShowOverflowMenu map the choice back.
QMenu* cToolbar::BuildOverflowMenu(QWidget* parent) const {
    auto* menu = new QMenu(parent);
    for (const QString& key : HiddenButtons()) {
        const Button* b = find(key);
        QAction* item;
        if (b->overflowSubmenu) {
            item = b->overflowSubmenu->menuAction();
            item->setText(QString(b->caption).replace(u'&', QStringLiteral("&&")));
            menu->addAction(item);
        } else {
            item = menu->addAction(b->action->icon(),
                                   QString(b->caption).replace(u'&', QStringLiteral("&&")));
            item->setCheckable(b->style == Check);
            item->setChecked(b->action->isChecked());
        }
        item->setEnabled(b->action->isEnabled());
        item->setData(QStringLiteral("TC") + key);
    }
    return menu;
}

void cToolbar::ShowOverflowMenu(const QPoint& pos) {
    QMenu* menu = BuildOverflowMenu(this);
    // Modal: returns the chosen item, or null when the popup is dismissed.
    const QAction* chosen = menu->exec(pos);
    const QString code = chosen ? chosen->data().toString() : QString();
    // A submenu's action is not ours: take it back out before the popup goes.
    for (QAction* a : menu->actions())
        if (a->parent() != menu) menu->removeAction(a);
    delete menu;
    // The data "TCfoo" finds key "foo". Data that does not start with "TC" presses nothing, and
    // neither does a button that has an overflow submenu.
    const Button* b = code.startsWith(u"TC") ? find(code.mid(2)) : nullptr;
    if (b && !b->overflowSubmenu) PressButton(b->key);
}

// Goes through QAction::trigger, so a check button toggles and buttonClicked is emitted just as
// for a mouse click; separators and disabled buttons are ignored.
void cToolbar::PressButton(const QString& key) {
    Button* b = find(key);
    if (b && b->style != Separator && b->action->isEnabled()) b->action->trigger();
}

void cToolbar::watchChevron() {
    if (auto* chevron = findChild<QToolButton*>(ChevronName, Qt::FindDirectChildrenOnly))
        chevron->installEventFilter(this);
}

void cToolbar::actionEvent(QActionEvent* event) {
    QToolBar::actionEvent(event);
    if (event->type() == QEvent::ActionAdded) watchChevron();
}

bool cToolbar::eventFilter(QObject* watched, QEvent* event) {
    // Tool-tip events of every watched widget are swallowed while tips are off.
    if (event->type() == QEvent::ToolTip && !m_showTips) return true;
    if (watched->objectName() == QLatin1String(ChevronName)) {
        // A press opens the overflow popup below the chevron's bottom-left corner. Release and
        // double-click are eaten too, so the chevron never runs its own expansion.
        if (event->type() == QEvent::MouseButtonPress) {
            auto* chevron = static_cast<QWidget*>(watched);
            ShowOverflowMenu(chevron->mapToGlobal(QPoint(0, chevron->height())));
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease ||
            event->type() == QEvent::MouseButtonDblClick)
            return true;
    }
    return QToolBar::eventFilter(watched, event);
}
