#pragma once

#include <QList>
#include <QString>

// The bookmark editor's menus: three menus of the menu bar and the right-click popup. An
// item's tag is its menu code + its command; separators have the commands "s0", "s1"...
struct BmkEditorItem {
    QString caption; // "" for a separator
    QString command;
    int helpId = 0; // 0 for a separator
    bool separator() const { return caption.isEmpty(); }
};
struct BmkEditorMenu {
    QString caption; // "" for the popup
    QString code;    // "00" File, "02" Edit, "38" Item, "3A" the popup
    QList<BmkEditorItem> items;
};

namespace BmkEditorCommands {
inline const QString FileCode = QStringLiteral("00");
inline const QString EditCode = QStringLiteral("02");
inline const QString ItemCode = QStringLiteral("38");
inline const QString PopupCode = QStringLiteral("3A");

// File, Edit, Item, then the popup "RightClick".
const QList<BmkEditorMenu>& Menus();
// The status bar text of an item (ids 101..124); "" for another id.
QString HelpText(int id);
// The help id of a command (the first item with that command), 0 when there is none.
int HelpIdOf(const QString& command);
} // namespace BmkEditorCommands

// What the editor's state allows; the menus' items are enabled from it when they open.
struct BmkEditorState {
    bool hasUndo = false;       // an undo table exists
    bool undone = false;        // the last step was an Undo
    bool multi = false;         // more than one node selected
    bool root = false;          // the current node is the root
    bool children = false;      // the current node has children
    bool expanded = false;      // the current node is open
    bool clipboard = false;     // the clipboard holds entries
    bool hasNodes = false;      // the tree has nodes
    bool hasSearchText = false; // a search text has been entered
};

// Whether the item `command` of the menu `code` is enabled in `state`; items without a rule
// always are.
bool BmkEditorItemEnabled(const QString& code, const QString& command, const BmkEditorState& state);

// The caption (and command) of the popup's first item for the node under the pointer:
// "Close Folder" for an open node with children, "Open Folder" for a closed one, else
// "Activate Bookmark".
QString BmkPopupFirstCommand(bool children, bool expanded);
