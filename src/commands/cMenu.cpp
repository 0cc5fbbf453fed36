/*
 * Keeps every menu item in one id-keyed table, each item with its own parentless QAction and, once
 * it is a popup, a parentless QMenu that this object deletes itself. Items come in through addItem
 * (captions parsed for separators and accelerators) or the data variants (captions shown
 * literally). All of these funnel into insert, which registers the item, wires its click and
 * places its action in the parent's menu. Qt menu events come back as signals carrying item ids,
 * and removal goes through destroy, which tears down an item's whole subtree. Ids only count up
 * from 1, so 0 stands for none or the top level.
 */
#include "commands/cMenu.h"

#include "common/FileUtils.h"
#include "platform/MenuActions.h"

#include <QAction>
#include <QMenu>

cMenu::cMenu(QObject* parent) : QObject(parent) {}

cMenu::~cMenu() {
    // Menus and actions have no parents (a QObject's parent looks through all its children for
    // each one deleted). Menus go first: each lets go of its actions in one sweep.
    for (Item& item : m_items)
        delete item.menu;
    for (Item& item : m_items)
        delete item.action;
}

const QString& cMenu::separatorMarker() {
    // A control character no caption of a page or a file can bring in.
    static const QString marker = QStringLiteral("\x1f-");
    return marker;
}

QKeySequence AcceleratorSequence(const QString& text) {
    QString t = text.trimmed();
    t.replace(QStringLiteral(" Arrow"), QString()); // "Alt+Left Arrow" -> "Alt+Left"
    if (t.isEmpty()) return {};
    // PortableText reads key names in English whatever the locale, the way the captions write
    // them.
    return QKeySequence::fromString(t, QKeySequence::PortableText);
}

int cMenu::addItem(const QString& caption, const QString& description, int parent, bool enabled,
                   const QString& key) {
    const QString& marker = separatorMarker();
    // A caption starting with the marker becomes a separator titled with whatever follows the
    // marker, while the stored caption keeps the marker.
    if (caption.startsWith(marker))
        return insert(caption, description, parent, enabled, key, true, caption.mid(marker.size()),
                      {});
    const qsizetype tab = caption.indexOf(u'\t');
    const QKeySequence keys = tab < 0 ? QKeySequence() : AcceleratorSequence(caption.mid(tab + 1));
    if (tab >= 0 && !keys.isEmpty())
        return insert(caption, description, parent, enabled, key, false, caption.left(tab), keys);
    // With no tab, or an accelerator that yields no key sequence, the whole caption is the shown
    // text.
    return insert(caption, description, parent, enabled, key, false, caption, {});
}

int cMenu::addDataItem(const QString& caption, const QString& description, int parent, bool enabled,
                       const QString& key, bool separator) {
    return insertData({caption, description, key, enabled, separator}, parent, nullptr);
}

int cMenu::insertData(const DataItem& item, int parent, QList<QAction*>* batch) {
    // A separator's title is drawn as plain text; an item's text would take "&" as a mnemonic.
    if (item.separator)
        return insert(separatorMarker() + item.caption, item.description, parent, item.enabled,
                      item.key, true, OneLineText(item.caption), {}, batch);
    // A data caption that is not a separator is stored unchanged, so itemCaption returns exactly
    // what was passed.
    return insert(item.caption, item.description, parent, item.enabled, item.key, false,
                  LiteralCaption(item.caption), {}, batch);
}

QList<int> cMenu::addDataItems(int parent, const QList<DataItem>& items) {
    QList<int> ids;
    if (items.isEmpty()) return ids;
    // An unknown parent is treated as 0, just as insert would treat it.
    if (parent != 0 && !m_items.contains(parent)) parent = 0;
    if (parent == 0) { // each a top-level popup of its own
        for (const DataItem& item : items)
            ids.append(insertData(item, 0, nullptr));
        return ids;
    }
    // The parent's menu is made before any item is added so AppendNewActions has a target; in this
    // loop insert only collects the actions into `actions`.
    QMenu* menu = makePopup(parent);
    QList<QAction*> actions;
    actions.reserve(items.size());
    ids.reserve(items.size());
    m_items[parent].children.reserve(m_items[parent].children.size() + items.size());
    for (const DataItem& item : items)
        ids.append(insertData(item, parent, &actions));
    // All collected actions enter the menu in one call, in the same order as the returned ids.
    AppendNewActions(menu, actions);
    return ids;
}

int cMenu::insert(const QString& caption, const QString& description, int parent, bool enabled,
                  const QString& key, bool separator, const QString& text, const QKeySequence& keys,
                  QList<QAction*>* batch) {
    // An unknown parent makes the item top-level instead of failing.
    if (parent != 0 && !m_items.contains(parent)) parent = 0;
    const int id = m_nextId++;
    Item item;
    item.caption = caption;
    item.description = description;
    item.key = key;
    item.parent = parent;
    item.separator = separator;
    // The action has no QObject parent; it lives until destroy or the destructor deletes it.
    auto* action = new QAction();
    item.action = action;
    action->setText(text);
    // A separator gets no shortcut, no enabled state and no click connection, so it never emits
    // Click.
    if (separator) {
        action->setSeparator(true);
    } else {
        action->setShortcut(keys);
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, [this, id, action](bool checked) {
            // The check mark is the command's business: undo Qt's own toggle.
            if (action->isCheckable()) action->setChecked(!checked);
            emit Click(id);
        });
    }
    m_items.insert(id, item);
    m_byAction.insert(action, id);
    // A top-level item gets its menu immediately.
    if (parent == 0) {
        makePopup(id);
    } else {
        Item& p = m_items[parent];
        p.children.append(id);
        if (batch) {
            batch->append(action);
        } else {
            // A parent without a menu becomes a popup here, when its first child arrives.
            QMenu* menu = p.menu ? p.menu : makePopup(parent);
            menu->addAction(action);
        }
    }
    return id;
}

QMenu* cMenu::makePopup(int id) {
    Item& item = m_items[id];
    // A second call returns the existing menu and connects no further signals.
    if (item.menu) return item.menu;
    auto* menu = new QMenu();
    menu->setTitle(item.action->text());
    // Non-collapsible separators keep leading or adjacent separators, titled ones included,
    // visible.
    menu->setSeparatorsCollapsible(false);
    menu->setToolTipsVisible(false);
    item.menu = menu;
    item.action->setMenu(menu);
    connect(menu, &QMenu::aboutToShow, this, [this, id] { emit InitPopupMenu(id); });
    connect(menu, &QMenu::aboutToHide, this, [this, id] { emit PopupHidden(id); });
    connect(menu, &QMenu::hovered, this, [this](QAction* a) {
        // itemOfAction gives 0 for an action missing from m_byAction, so hovering such an action
        // emits nothing.
        const int hovered = itemOfAction(a);
        if (hovered) emit ItemHighlight(hovered, a->isEnabled(), isSeparator(hovered));
    });
    return menu;
}

int cMenu::addToolbarPopup(const QString& buttonKey) {
    // Ids start at 1, so the value 0 for a missing key means no popup yet; repeated calls return
    // the same id.
    if (const int id = m_toolbarPopups.value(buttonKey)) return id;
    // The popup's caption is the button key and its item key is "TB" plus that key, e.g. "TBBack"
    // for "Back".
    const int id = addItem(buttonKey, QString(), 0, true, QStringLiteral("TB") + buttonKey);
    m_toolbarPopups.insert(buttonKey, id);
    return id;
}

QMenu* cMenu::toolbarPopup(const QString& buttonKey) const {
    const int id = m_toolbarPopups.value(buttonKey);
    return id ? m_items.value(id).menu : nullptr;
}

QString cMenu::itemKey(int id) const {
    return m_items.value(id).key;
}
void cMenu::setItemKey(int id, const QString& key) {
    if (m_items.contains(id)) m_items[id].key = key;
}
QString cMenu::itemCaption(int id) const {
    return m_items.value(id).caption;
}
QString cMenu::itemDescription(int id) const {
    return m_items.value(id).description;
}
int cMenu::itemParent(int id) const {
    return m_items.value(id).parent;
}
bool cMenu::isSeparator(int id) const {
    return m_items.value(id).separator;
}

bool cMenu::itemChecked(int id) const {
    const QAction* a = action(id);
    return a && a->isChecked();
}

void cMenu::setItemChecked(int id, bool checked) {
    QAction* a = action(id);
    if (!a || isSeparator(id)) return;
    // Checking makes the action checkable first; unchecking leaves an action that was never
    // checkable as it was.
    if (checked) a->setCheckable(true);
    a->setChecked(checked);
}

bool cMenu::itemEnabled(int id) const {
    const QAction* a = action(id);
    return a && a->isEnabled();
}

void cMenu::setItemEnabled(int id, bool enabled) {
    if (QAction* a = action(id); a && !isSeparator(id)) a->setEnabled(enabled);
}

int cMenu::findItem(const QString& key) const {
    int found = 0;
    // QHash order is unspecified, so the smallest matching id is kept, which is the
    // earliest-created item with that key.
    for (auto it = m_items.cbegin(); it != m_items.cend(); ++it)
        if (it->key == key && (found == 0 || it.key() < found)) found = it.key();
    return found;
}

int cMenu::findChild(int parent, const QString& key) const {
    // Children are scanned in insertion order, so the first match added wins; an unknown parent
    // has no children and gives 0.
    for (int id : m_items.value(parent).children)
        if (m_items.value(id).key == key) return id;
    return 0;
}

QList<int> cMenu::children(int popup) const {
    return m_items.value(popup).children;
}

void cMenu::removeItems(int popup, const std::function<bool(int id)>& which) {
    if (!m_items.contains(popup)) return;
    QList<int> kept, gone;
    for (int id : m_items.value(popup).children)
        (which && !which(id) ? kept : gone).append(id);
    if (gone.isEmpty()) return;
    if (QMenu* menu = m_items.value(popup).menu) {
        QList<QAction*> actions;
        actions.reserve(gone.size());
        for (int id : gone)
            actions.append(m_items.value(id).action);
        // The removed actions leave the popup's menu in one call before their items are destroyed,
        // so destroy need not detach them one by one.
        RemoveActions(menu, actions);
    }
    m_items[popup].children = kept;
    for (int id : gone)
        destroy(id, false);
    // Toolbar popup entries whose ids were destroyed in this sweep are dropped, so toolbarPopup
    // and addToolbarPopup never hand out a dead id.
    m_toolbarPopups.removeIf(
        [this](QHash<QString, int>::iterator it) { return !m_items.contains(it.value()); });
}

void cMenu::removeItem(int id) {
    if (!m_items.contains(id)) return;
    // The parent is read before destroy takes the item out of m_items.
    const int parent = m_items.value(id).parent;
    destroy(id, true);
    if (m_items.contains(parent)) m_items[parent].children.removeOne(id);
    m_toolbarPopups.removeIf([id](QHash<QString, int>::iterator it) { return it.value() == id; });
}

void cMenu::destroy(int id, bool detach) {
    // take removes the entry first, so recursive calls and later lookups no longer see this item.
    Item item = m_items.take(id);
    m_byAction.remove(item.action);
    // Only a detaching call takes the action out of the parent's menu.
    if (detach && item.parent && m_items.contains(item.parent))
        if (QMenu* parentMenu = m_items[item.parent].menu) parentMenu->removeAction(item.action);
    // The submenu first: its actions leave it in one sweep, not one search each.
    delete item.menu;
    // Children skip detaching because their parent's menu is already deleted.
    for (int child : item.children)
        destroy(child, false);
    delete item.action;
}

QAction* cMenu::action(int id) const {
    return m_items.value(id).action;
}

// Any known id, even a plain command, becomes a popup through this call.
QMenu* cMenu::popup(int id) {
    return m_items.contains(id) ? makePopup(id) : nullptr;
}

int cMenu::itemOfAction(const QAction* action) const {
    return m_byAction.value(action);
}

QList<QAction*> cMenu::shortcutActions() const {
    QList<QAction*> list;
    // Separators never get a shortcut, so they are never listed.
    for (const Item& item : m_items)
        if (!item.action->shortcut().isEmpty()) list.append(item.action);
    return list;
}
