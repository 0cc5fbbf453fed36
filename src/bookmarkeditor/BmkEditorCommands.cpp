/*
 * Holds the bookmark editor's menus as static data. There are four menus (File, Edit, Item and an
 * untitled popup), whose items carry a caption, a command name and a help id from 101 to 124.
 * HelpText turns a help id into its status text, HelpIdOf finds the id of a command, and
 * BmkEditorItemEnabled decides from the editor's state whether a command can be used.
 */
#include "bookmarkeditor/BmkEditorCommands.h"

#include <QHash>

namespace BmkEditorCommands {

namespace {
BmkEditorItem item(const char* caption, const char* command, int help) {
    return {QString::fromLatin1(caption), QString::fromLatin1(command), help};
}
// A separator has no caption and help id 0; its command ("s0", "s1", ...) is unique only within
// one menu.
BmkEditorItem separator(const char* command) {
    return {QString(), QString::fromLatin1(command), 0};
}
} // namespace

const QList<BmkEditorMenu>& Menus() {
    // Built once, on the first call, and returned by reference. A command that appears in several
    // menus carries the same help id in each.
    static const QList<BmkEditorMenu> menus{
        {QStringLiteral("&File"),
         FileCode,
         {item("&Open...", "Open", 101), item("&Import...", "Import", 102),
          item("Save &As...", "Save As", 103), item("Save &Encrypted As...", "Save Enc", 104),
          item("Save As &HTML...", "HTML", 105), separator("s0"), item("&Print...", "Print", 106),
          separator("s1"), item("&Close", "Close", 107)}},
        {QStringLiteral("&Edit"),
         EditCode,
         {item("&Undo", "Undo", 108), item("&Redo", "Redo", 109), separator("s0"),
          item("Cut\tCtrl+X", "Cut", 110), item("Copy\tCtrl+C", "Copy", 111),
          item("Paste\tCtrl+V", "Paste", 112), item("Delete\tDel", "Delete", 113),
          item("Select All\tCtrl+A", "Select All", 114), separator("s1"),
          item("Find\tCtrl+F", "Find", 115), item("Find Again\tF3", "Find Again", 116),
          separator("s2"), item("View Comments", "View Comments", 124)}},
        {QStringLiteral("&Item"),
         ItemCode,
         {item("Properties", "Properties", 117), separator("s0"),
          item("Activate Bookmark", "Activate Bookmark", 118),
          item("Open Folder", "Open Folder", 119), item("Close Folder", "Close Folder", 120),
          separator("s1"), item("Insert Bookmark", "Insert Bookmark", 121),
          item("Insert Folder", "Insert Folder", 122),
          item("Insert Separator", "Insert Separator", 123)}},
        {QString(),
         PopupCode,
         {item("Activate Bookmark", "Activate Bookmark", 118), separator("s0"),
          item("Cut", "Cut", 110), item("Copy", "Copy", 111), item("Paste", "Paste", 112),
          item("Delete", "Delete", 113), separator("s1"),
          item("Insert Bookmark", "Insert Bookmark", 121),
          item("Insert Folder", "Insert Folder", 122),
          item("Insert Separator", "Insert Separator", 123), separator("s2"),
          item("Properties", "Properties", 117)}},
    };
    return menus;
}

QString HelpText(int id) {
    // Ordered by help id, not by menu position: texts[0] belongs to id 101, so id 124 ("View
    // Comments", shown in the Edit menu) reads texts[23].
    static const char* const texts[] = {
        "Select a Kelvane Bookmark file to open",
        "Select a Kelvane Bookmark file to merge with the present one",
        "Save this Bookmark file under a different name",
        "Save this Bookmark file Encrypted under a different name",
        "Save this Bookmark file as a HTML file",
        "Print out the Bookmark list",
        "Close the Bookmark Editor",
        "Undo the last Edit",
        "Redo the last Edit",
        "Cut the selected Bookmark(s) and place them on the Clipboard",
        "Copy the selected Bookmark(s) to the Clipboard",
        "Paste the contents of the Bookmark buffer at the cursor position",
        "Delete the selected Bookmark(s)",
        "Select all Bookmarks",
        "Search the Bookmarks for a string of text",
        "Find the next Search string",
        "Display the Bookmark's Properties for Editing",
        "Go to the Bookmarked Web Site",
        "Expand the Bookmark Folder",
        "Collapse the Bookmark Folder",
        "Insert a Bookmark at the cursor location",
        "Insert a Folder at the cursor location",
        "Insert a Separator at the cursor location",
        "Show or hide the Comments panel",
    };
    // Ids outside 101 to 124, including the 0 of separators, give an empty text instead of reading
    // outside the table.
    if (id < 101 || id > 124) return {};
    return QString::fromLatin1(texts[id - 101]);
}

// The first item in menu order wins; since repeated commands share their id, the order does not
// change the result. An unknown command gives 0.
int HelpIdOf(const QString& command) {
    for (const BmkEditorMenu& menu : Menus())
        for (const BmkEditorItem& i : menu.items)
            if (i.command == command && !i.separator()) return i.helpId;
    return 0;
}

} // namespace BmkEditorCommands

// Only the Insert rule depends on the menu code: in the popup, Insert commands are off for a
// multiple selection, while in the Item menu they stay on. Undo and Redo exclude each other,
// because after an undo only Redo is on. Any command not named here is always enabled.
bool BmkEditorItemEnabled(const QString& code, const QString& c, const BmkEditorState& s) {
    if (c == QLatin1String("Undo")) return s.hasUndo && !s.undone;
    if (c == QLatin1String("Redo")) return s.undone;
    if (c == QLatin1String("Cut") || c == QLatin1String("Copy") || c == QLatin1String("Delete"))
        return !s.root;
    if (c == QLatin1String("Paste")) return s.clipboard;
    if (c == QLatin1String("Activate Bookmark")) return !s.children && !s.multi;
    if (c == QLatin1String("Properties")) return !s.root && !s.multi;
    if (c == QLatin1String("Close Folder")) return s.children && s.expanded && !s.multi;
    if (c == QLatin1String("Open Folder")) return s.children && !s.expanded && !s.multi;
    if (c.startsWith(QLatin1String("Insert ")) && code == BmkEditorCommands::PopupCode)
        return !s.multi;
    if (c == QLatin1String("Find")) return s.hasNodes;
    if (c == QLatin1String("Find Again")) return s.hasSearchText;
    return true;
}

// Chooses the command that leads the popup: a folder with children toggles open or closed, so an
// expanded one gives "Close Folder"; anything else is activated.
QString BmkPopupFirstCommand(bool children, bool expanded) {
    if (children) return expanded ? QStringLiteral("Close Folder") : QStringLiteral("Open Folder");
    return QStringLiteral("Activate Bookmark");
}
