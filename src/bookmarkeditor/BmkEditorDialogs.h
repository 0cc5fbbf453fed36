#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class BookmarkTable;
class KVLibrary;
class MessageBox;
class QWidget;

// The texts of one entry in the properties dialog.
struct BmkPropertiesEntry {
    QString title, url, comment;
    bool urlEditable = true;
};

// One step of the find walk: the node found (1 = the root, 0 = none) and the message to show.
struct BmkFindOutcome {
    int found = 0;
    QString message;
};

// The dialogs and outputs the bookmark editor uses but does not own: the properties and find
// dialogs, the HTML export and printing. Tests give a fake.
class BmkEditorDialogs {
public:
    virtual ~BmkEditorDialogs() = default;

    // Shows the properties dialog owned by `owner` ("Properties for " + title); true when the
    // user confirmed with OK, and then `entry` holds the new texts.
    virtual bool editProperties(QWidget* owner, BmkPropertiesEntry& entry) = 0;
    // Shows the modeless find dialog owned by `owner`; its "Find Next" calls `findNext`.
    virtual void showFind(QWidget* owner, std::function<void()> findNext) = 0;
    // One find step over the nodes' texts in display order (nodeTexts[0] is node 1, the root)
    // from `currentNode` (1 = the root).
    virtual BmkFindOutcome findNext(const QStringList& nodeTexts, int currentNode) = 0;
    // A search text has been entered.
    virtual bool hasSearchText() const = 0;
    // Closes the find dialog and forgets the running search (the editor is closing).
    virtual void closeFind() = 0;
    // Writes the table as an HTML bookmark page; false with the reason in `error`.
    virtual bool exportHtml(const BookmarkTable& table, const QString& path, QString* error) = 0;
    // Prints the table; false with the reason in `error`.
    virtual bool print(const BookmarkTable& table, QString* error) = 0;
};

// The program's dialogs: frmProp, frmBmkFind over the process's search state, the HTML page
// and the printed list (signed with the profile's user name).
std::unique_ptr<BmkEditorDialogs> MakeBmkEditorDialogs(MessageBox& messages, KVLibrary& library);
