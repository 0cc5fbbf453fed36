#pragma once

#include <QHash>
#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QString>
#include <functional>

class QAction;
class QMenu;

// The window's menu object: every menu item of the window (popups, commands, separators, the
// drop-down menus of toolbar buttons) lives here under an integer id, with a caption, a
// description (shown in the status bar; the address for address items), a key (two-character
// menu code + command name), an enabled flag and a check mark. Items are drawn by Qt menus:
// an item with children is a popup (a QMenu), a top-level item (parent 0) is always one.
//
// Captions of addItem: the text after a tab is the accelerator ("&New Window\tCtrl+N"); it
// becomes the item's shortcut. A caption equal to separatorMarker() is a separator; the marker
// followed by a text is a titled separator, drawn as a section header. Captions that come from
// data go through addDataItem, which reads nothing into them.
class cMenu : public QObject {
    Q_OBJECT
public:
    explicit cMenu(QObject* parent = nullptr);
    ~cMenu() override;

    // The separator marker (fixed for the life of the program).
    static const QString& separatorMarker();

    // Adds an item at the end of popup `parent` (0: a new top-level popup); returns its id.
    int addItem(const QString& caption, const QString& description, int parent, bool enabled,
                const QString& key);
    // The same for a caption that comes from data (a page title, a bookmark's title, a file
    // name): it is shown as it stands, with no mnemonic and no shortcut, on one line; a marker
    // at its start means nothing. With `separator` the item is a separator titled with it.
    // itemCaption() gives the caption as given (a separator's with the marker before it).
    int addDataItem(const QString& caption, const QString& description, int parent, bool enabled,
                    const QString& key, bool separator = false);
    // addDataItem for many items at the end of one popup, in order; their ids. The popup's menu
    // takes them all at once, in time in proportion to their number.
    struct DataItem {
        QString caption, description, key;
        bool enabled = true;
        bool separator = false;
    };
    QList<int> addDataItems(int parent, const QList<DataItem>& items);
    // Creates (once) the drop-down popup of the toolbar button with this key; returns its id.
    int addToolbarPopup(const QString& buttonKey);
    // The drop-down popup of a toolbar button, or null when none was created.
    QMenu* toolbarPopup(const QString& buttonKey) const;

    bool contains(int id) const { return m_items.contains(id); }
    QString itemKey(int id) const;
    void setItemKey(int id, const QString& key);
    QString itemCaption(int id) const; // as given, accelerator text included
    QString itemDescription(int id) const;
    int itemParent(int id) const;
    bool isSeparator(int id) const;
    bool itemChecked(int id) const;
    void setItemChecked(int id, bool checked);
    bool itemEnabled(int id) const;
    void setItemEnabled(int id, bool enabled);
    // The first item with this key (exact), or 0.
    int findItem(const QString& key) const;
    // The first item with this key below popup `parent` (direct children only), or 0.
    int findChild(int parent, const QString& key) const;
    QList<int> children(int popup) const;
    // Removes one item (with its own items).
    void removeItem(int id);
    // Removes every item of the popup (with their own items), or those `which` picks; the popup
    // itself stays. Takes time in proportion to the items, however many.
    void removeItems(int popup, const std::function<bool(int id)>& which = {});

    // Runs the item's command as if the user had clicked it.
    void click(int id) { emit Click(id); }

    // The Qt objects behind an item: its action, and its menu when it is a popup (made a popup
    // on demand).
    QAction* action(int id) const;
    QMenu* popup(int id);
    int itemOfAction(const QAction* action) const;
    // Every item action that carries a shortcut (for a window that must keep them working while
    // the menu bar is hidden).
    QList<QAction*> shortcutActions() const;

signals:
    void Click(int id);
    void InitPopupMenu(int popupId);
    void ItemHighlight(int id, bool enabled, bool isSeparator);
    void PopupHidden(int popupId);

private:
    struct Item {
        QString caption, description, key;
        int parent = 0;
        bool separator = false;
        QAction* action = nullptr;
        QMenu* menu = nullptr;
        QList<int> children;
    };
    // An item whose action shows `text` (with `keys` as its shortcut); a separator shows its
    // text as a title.
    // With `batch` the action is collected there instead of going into the parent's menu.
    int insert(const QString& caption, const QString& description, int parent, bool enabled,
               const QString& key, bool separator, const QString& text, const QKeySequence& keys,
               QList<QAction*>* batch = nullptr);
    int insertData(const DataItem& item, int parent, QList<QAction*>* batch);
    QMenu* makePopup(int id);
    // Deletes the item and its own items; `detach` takes it out of its parent's menu first.
    void destroy(int id, bool detach);

    QHash<int, Item> m_items;
    QHash<const QAction*, int> m_byAction;
    QHash<QString, int> m_toolbarPopups;
    int m_nextId = 1;
};

// The accelerator text of a caption ("Alt+Left Arrow") as a key sequence Qt understands; an
// empty sequence when the text is none.
QKeySequence AcceleratorSequence(const QString& text);
