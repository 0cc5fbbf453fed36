#pragma once

#include "bookmarkeditor/BmkTreeModel.h"
#include "bookmarkeditor/BmkTreeView.h"
#include "bookmarkeditor/BookmarkEditor.h"
#include "platform/ShellMessages.h"

#include <QHash>
#include <QMainWindow>
#include <memory>
#include <unordered_map>
#include <vector>

class BmkEditorDialogs;
class BmkEditorHost;
class BookmarkStore;
class QAction;
class QLabel;
class QMenu;
class QMimeData;
class QTextEdit;
class frmBmkEdit;

// The bookmark editor window ("Kelvane Bookmark Editor"): the tree, the comments panel, the
// status bar, the menus and the right-click popup. One per process, hidden when closed.
class frmBmkEdit : public QMainWindow, public ShellMessageReceiver {
    Q_OBJECT
public:
    frmBmkEdit(BookmarkStore& store, std::unique_ptr<BmkEditorDialogs> dialogs,
               QWidget* parent = nullptr);
    ~frmBmkEdit() override;

    // The main window that opened the editor (activated bookmarks go there); null when it
    // went away.
    void init(BmkEditorHost* host);
    BmkEditorHost* host() const { return m_editor.host(); }
    // Shows the editor with the tree filled from the table.
    void showEditor();

    BookmarkEditor& editor() { return m_editor; }
    BmkTreeView* TreeView1 = nullptr;
    BmkTreeModel* model() { return m_model; }
    QTextEdit* panelCmt = nullptr;
    QLabel* Status1 = nullptr;
    QMenu* popup() { return m_menus.value(BmkEditorCommands::PopupCode); }
    // The menu of a code ("00", "02", "38", "3A") and its item of a command.
    QMenu* menu(const QString& code) { return m_menus.value(code); }
    QAction* item(const QString& code, const QString& command);

    // A menu item was chosen: tag = code + command.
    void runCommand(const QString& code, const QString& command);
    // Enables a menu's items from the editor's state (when it opens).
    void InitPopupMenu(QMenu* menu);
    // The status bar shows the item's help text.
    void ItemHighlight(QAction* action);
    // Prepares the popup for the node under the pointer; false when its first item is missing.
    bool preparePopup(int node);
    void showPopup(const QPoint& globalPos, int node);
    void setCommentsVisible(bool visible);

    // From the tree view.
    void nodePressed(int node, Qt::KeyboardModifiers modifiers);
    void nodeCtrlReleased(int node);
    void nodeDoubleClicked(int node);
    void startDrag();
    // A drop of `data` on `node`; false when it is refused (not our own drag, on a selected
    // node, nothing to move).
    bool dropData(const QMimeData* data, int node);
    bool acceptsDrag(const QMimeData* data) const;
    QMimeData* dragData() const;

    bool shellMessage(ShellMessage message, int param) override;

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void enableItems(QMenu* menu, const BmkEditorState& state);
    // The tree's background picture "rid_starmarble" (a message when it cannot be loaded).
    void setTreeBackground();
    void refresh();
    void showCurrentEntry();
    void guarded(const char* code, const std::function<void()>& body);

    std::unique_ptr<BmkEditorDialogs> m_dialogs;
    BookmarkEditor m_editor;
    BmkTreeModel* m_model = nullptr;
    QHash<QString, QMenu*> m_menus;
    QAction* m_viewComments = nullptr;
    QByteArray m_dragToken;
    bool m_listening = false;
    quint64 m_shownRevision = ~quint64(0);
    std::vector<int> m_viewExpanded; // the nodes the view shows open, in order
    quint64 m_shownExpansions = ~quint64(0);
};
