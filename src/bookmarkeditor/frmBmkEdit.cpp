/*
 * Main window of the bookmark editor: a tree view over the editor's BookmarkTree, a read-only
 * comments panel under it, a status label and menus built from BmkEditorCommands. Each menu action
 * carries the tag "code + command"; triggering it goes to runCommand, which checks the item's
 * rules again, finds the command in kCommands by group and caption, and runs it with errors
 * reported under the group's location code. runCommand then ends the editor's change and calls
 * refresh, which brings the view in line with the tree by comparing the tree's revision and
 * expansions counters with the values last shown. Drags are accepted only when they carry this
 * window's random token, and shell messages are received from the first showEditor until close or
 * destruction.
 */
#include "bookmarkeditor/frmBmkEdit.h"

#include "bookmarkeditor/BmkEditorDialogs.h"
#include "bookmarkeditor/BmkEditorHost.h"
#include "bookmarkeditor/BmkFocusDelegate.h"
#include "bookmarkeditor/BmkMenuStyle.h"
#include "bookmarkeditor/BookmarkFileDialogs.h"
#include "bookmarks/BookmarkStore.h"
#include "common/ErrorReport.h"
#include "common/FileUtils.h"
#include "common/StartupState.h"
#include "platform/KVLibrary.h"
#include "platform/KvError.h"
#include "platform/MessageBox.h"
#include "platform/ScreenMetrics.h"
#include "platform/SettingsSchema.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QRandomGenerator>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QTextEdit>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// The drag format: dragData stores m_dragToken under it and acceptsDrag compares the stored bytes
// with the token.
const QString kDragFormat = QStringLiteral("application/x-kelvane-bookmark-move");
// Height of the comments panel in twips, converted to pixels with the window's vertical logical
// DPI.
constexpr int CommentsHeightTwips = 1000;
} // namespace

// m_editor is given *m_dialogs, which needs m_dialogs to be initialised first, that is, declared
// before m_editor.
frmBmkEdit::frmBmkEdit(BookmarkStore& store, std::unique_ptr<BmkEditorDialogs> dialogs,
                       QWidget* parent)
    : QMainWindow(parent), m_dialogs(std::move(dialogs)), m_editor(store, *m_dialogs) {
    setWindowTitle(QStringLiteral("Kelvane Bookmark Editor"));
    // A random 64-bit number as decimal text, new for each window, so a drag from another editor
    // window or another program carries different bytes and is refused.
    m_dragToken = QByteArray::number(QRandomGenerator::global()->generate64());

    TreeView1 = new BmkTreeView(*this);
    // The model reads the editor's tree directly; reload is needed only when the tree's revision
    // changes.
    m_model = new BmkTreeModel(m_editor.tree(), this);
    TreeView1->setModel(m_model);
    TreeView1->setItemDelegate(new BmkFocusDelegate(m_editor.tree(), *m_model, TreeView1));
    setTreeBackground();
    // The view's expand and collapse are copied into the tree. nodeOf is negative for an index
    // that names no node. When refresh sets the view, the tree already holds that state, so
    // setExpanded returns without counting a change.
    connect(TreeView1, &QTreeView::expanded, this, [this](const QModelIndex& index) {
        const int node = m_model->nodeOf(index);
        if (node >= 0) m_editor.tree().setExpanded(node, true);
    });
    connect(TreeView1, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
        const int node = m_model->nodeOf(index);
        if (node >= 0) m_editor.tree().setExpanded(node, false);
    });

    panelCmt = new QTextEdit(this);
    panelCmt->setReadOnly(true);
    panelCmt->setFixedHeight(Twips::ToPixelsCut(CommentsHeightTwips, logicalDpiY()));

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(TreeView1, 1);
    layout->addWidget(panelCmt);
    setCentralWidget(central);

    Status1 = new QLabel(this);
    statusBar()->addWidget(Status1, 1);
    statusBar()->setSizeGripEnabled(true);

    buildMenus();

    // From here on, every tree change the editor reports refreshes the view.
    m_editor.setOwner(this);
    m_editor.setTreeChanged([this] { refresh(); });
    m_editor.setSavesInBackground(true);
    m_editor.setOpenChooser(
        [this](const QString& title, const QString& filter, const QString& folder) {
            return QFileDialog::getOpenFileName(this, title, folder, QtFileFilter(filter));
        });

    // Three quarters of the primary screen's available area; without a screen the window keeps
    // Qt's default size.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        resize(area.width() * 3 / 4, area.height() * 3 / 4);
    }

    BookmarkServices& services = store.services();
    // The panel starts as the user's stored setting says, and the View Comments check follows it.
    setCommentsVisible(
        Settings::Switch(services.library, Settings::UserBmkComments, services.state.userKey));
}

frmBmkEdit::~frmBmkEdit() {
    // The receiver is removed only when showEditor registered it and closeEvent has not removed it
    // yet.
    if (m_listening) {
        if (ShellMessages* shell = m_editor.store().services().shellMessages)
            shell->removeReceiver(this);
    }
}

void frmBmkEdit::setTreeBackground() {
    const QPixmap marble = LoadCustomPicture(QStringLiteral("rid_starmarble"));
    // When the picture cannot be loaded, a message is shown and the view keeps its default
    // palette.
    if (marble.isNull()) {
        m_editor.store().services().messages.show(
            QStringLiteral("Couldn't load Background Bitmap."), MessageBox::Exclamation,
            kTitleError);
        return;
    }
    QPalette palette = TreeView1->palette();
    palette.setBrush(QPalette::Base, QBrush(marble));
    TreeView1->setPalette(palette);
}

void frmBmkEdit::init(BmkEditorHost* host) {
    m_editor.init(host);
}

void frmBmkEdit::showEditor() {
    // Registers for shell messages at most once; m_listening stays false when there is no shell.
    if (!m_listening) {
        if (ShellMessages* shell = m_editor.store().services().shellMessages) {
            shell->addReceiver(this);
            m_listening = true;
        }
    }
    // The tree is filled only when the window is hidden, so showing an open editor again keeps its
    // nodes, selection and open folders.
    if (!isVisible()) m_editor.FillTree();
    // Modal: the main windows wait while the bookmarks are edited.
    if (!isVisible()) setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
}

// The action of menu `code` whose tag is code + command, or nullptr when either is unknown. For
// the popup's first item the tag changes with each preparePopup.
QAction* frmBmkEdit::item(const QString& code, const QString& command) {
    QMenu* m = m_menus.value(code);
    if (!m) return nullptr;
    for (QAction* a : m->actions())
        if (a->data().toString() == code + command) return a;
    return nullptr;
}

bool frmBmkEdit::event(QEvent* event) {
    // The status bar's panel shows the help texts itself (with " (Disabled)").
    if (event->type() == QEvent::StatusTip) return true;
    return QMainWindow::event(event);
}

void frmBmkEdit::buildMenus() {
    // One style object, owned by the window, serves every menu.
    auto* menuStyle = new BmkMenuStyle;
    menuStyle->setParent(this);
    static const QHash<QString, QKeySequence> keys{
        {QStringLiteral("Cut"), QKeySequence(Qt::CTRL | Qt::Key_X)},
        {QStringLiteral("Copy"), QKeySequence(Qt::CTRL | Qt::Key_C)},
        {QStringLiteral("Paste"), QKeySequence(Qt::CTRL | Qt::Key_V)},
        {QStringLiteral("Delete"), QKeySequence(Qt::Key_Delete)},
        {QStringLiteral("Select All"), QKeySequence(Qt::CTRL | Qt::Key_A)},
        {QStringLiteral("Find"), QKeySequence(Qt::CTRL | Qt::Key_F)},
        {QStringLiteral("Find Again"), QKeySequence(Qt::Key_F3)},
    };
    for (const BmkEditorMenu& spec : BmkEditorCommands::Menus()) {
        const bool popup = spec.code == BmkEditorCommands::PopupCode;
        // The popup is a free menu kept only in m_menus, and every other menu goes on the menu
        // bar.
        QMenu* menu = popup ? new QMenu(this) : menuBar()->addMenu(spec.caption);
        menu->setObjectName(popup ? QStringLiteral("RightClick") : spec.caption);
        menu->setStyle(menuStyle);
        m_menus.insert(spec.code, menu);
        for (const BmkEditorItem& i : spec.items) {
            QAction* action = i.separator() ? menu->addSeparator() : menu->addAction(i.caption);
            // runCommand and enableItems take the first two characters as the code, so tags split
            // correctly only for two-character codes.
            action->setData(spec.code + i.command);
            if (i.separator()) continue;
            action->setStatusTip(BmkEditorCommands::HelpText(i.helpId));
            // Shortcuts go only on menu bar items. Adding the action to the window lets the key
            // fire while the tree has the focus.
            if (!popup && keys.contains(i.command)) {
                // The caption shows the key; the window takes it while the tree has the focus.
                action->setShortcut(keys.value(i.command));
                action->setShortcutContext(Qt::WindowShortcut);
                addAction(action);
            }
            if (i.command == QLatin1String("View Comments")) {
                action->setCheckable(true);
                m_viewComments = action;
            }
            connect(action, &QAction::triggered, this, [this, action] {
                const QString tag = action->data().toString();
                runCommand(tag.left(2), tag.mid(2));
            });
        }
        // Opening a menu sets its items' states, hovering shows an item's help, and closing puts
        // the current entry's text back in the status bar.
        connect(menu, &QMenu::aboutToShow, this, [this, menu] { InitPopupMenu(menu); });
        connect(menu, &QMenu::hovered, this, [this](QAction* a) { ItemHighlight(a); });
        connect(menu, &QMenu::aboutToHide, this, [this] { showCurrentEntry(); });
    }
}

void frmBmkEdit::InitPopupMenu(QMenu* menu) {
    enableItems(menu, m_editor.menuState());
}

void frmBmkEdit::enableItems(QMenu* menu, const BmkEditorState& state) {
    for (QAction* a : menu->actions()) {
        const QString tag = a->data().toString();
        // Separators and tags too short to hold a code are left as they are.
        if (a->isSeparator() || tag.size() < 2) continue;
        a->setEnabled(BmkEditorItemEnabled(tag.left(2), tag.mid(2), state));
    }
}

void frmBmkEdit::ItemHighlight(QAction* action) {
    if (!action || action->isSeparator()) return;
    QString text = action->statusTip();
    if (!action->isEnabled()) text += QStringLiteral(" (Disabled)");
    Status1->setText(text);
}

// Node 0, the root, is allowed. The first popup item is renamed to the command
// BmkPopupFirstCommand picks from whether the node has children and is open, and its tag and help
// follow. False when there is no popup or the node is outside 0..count().
bool frmBmkEdit::preparePopup(int node) {
    QMenu* popup = m_menus.value(BmkEditorCommands::PopupCode);
    const QList<QAction*> actions = popup ? popup->actions() : QList<QAction*>();
    if (actions.isEmpty() || node < 0 || node > m_editor.tree().count()) return false;
    QAction* first = actions.first();
    const BookmarkTree& tree = m_editor.tree();
    const QString command = BmkPopupFirstCommand(tree.hasChildren(node), tree.isExpanded(node));
    first->setText(command);
    first->setData(BmkEditorCommands::PopupCode + command);
    first->setStatusTip(BmkEditorCommands::HelpText(BmkEditorCommands::HelpIdOf(command)));
    return true;
}

void frmBmkEdit::showPopup(const QPoint& globalPos, int node) {
    QMenu* popup = m_menus.value(BmkEditorCommands::PopupCode);
    // A failed preparation is reported as an internal error with code 0200, and no menu is shown.
    if (!popup || !preparePopup(node)) {
        if (ErrorReporter* errors = m_editor.store().services().errors)
            errors->ReportError(QStringLiteral("0200"), KvErrors::InvalidProcedureCall,
                                QStringLiteral("Found Bug in tvRightClick()"));
        return;
    }
    popup->popup(globalPos);
}

void frmBmkEdit::guarded(const char* code, const std::function<void()>& body) {
    // Errors that Guarded catches from body are reported with the given location code; with no
    // reporter they are dropped.
    Guarded(body, [&](const CaughtError& error) {
        if (ErrorReporter* errors = m_editor.store().services().errors)
            errors->ReportError(QString::fromLatin1(code), error);
    });
}

namespace {
// The menus' commands by caption. A command belongs to the file menu, the edit commands (the
// Edit menu, and the popup's Cut, Copy, Paste and Delete) or the entry commands (the rest of
// the popup); its errors are reported with its group's location code.
enum class CommandGroup { File, Edit, Entry };
// One command: the group it belongs to, its menu caption and the function that runs it on the
// window.
struct EditorCommand {
    CommandGroup group;
    const char* caption;
    void (*run)(frmBmkEdit& form);
};

void CloseEditor(frmBmkEdit& form) {
    // The host refreshes first. The close is queued so it runs after runCommand has ended the
    // change and refreshed the still-open window.
    if (BmkEditorHost* host = form.host()) host->refreshAfterEditor();
    QMetaObject::invokeMethod(&form, &QWidget::close, Qt::QueuedConnection);
}

void ToggleComments(frmBmkEdit& form) {
    // The new state is the opposite of what the panel shows now, and it is stored as 1 or 0 for
    // the user.
    const bool show = !form.panelCmt->isVisible();
    form.setCommentsVisible(show);
    BookmarkServices& services = form.editor().store().services();
    Settings::Write(services.library, Settings::UserBmkComments, services.state.userKey,
                    show ? 1 : 0);
}

void ActivateCurrent(frmBmkEdit& form) {
    // The window closes only when the editor reports that the bookmark was activated.
    if (!form.editor().ActivateBookmark()) return;
    form.hide();
    form.close();
}

// Looked up by group and caption. A caption missing from its group runs nothing, though runCommand
// still ends the change and refreshes.
const EditorCommand kCommands[] = {
    {CommandGroup::File, "Open", [](frmBmkEdit& f) { f.editor().Open(); }},
    {CommandGroup::File, "Import", [](frmBmkEdit& f) { f.editor().Import(); }},
    {CommandGroup::File, "Save As", [](frmBmkEdit& f) { f.editor().SaveAs(); }},
    {CommandGroup::File, "Save Enc", [](frmBmkEdit& f) { f.editor().SaveEncrypted(); }},
    {CommandGroup::File, "HTML", [](frmBmkEdit& f) { f.editor().SaveHtml(); }},
    {CommandGroup::File, "Print", [](frmBmkEdit& f) { f.editor().Print(); }},
    {CommandGroup::File, "Close", CloseEditor},
    {CommandGroup::Edit, "Undo", [](frmBmkEdit& f) { f.editor().UndoRedo(false); }},
    {CommandGroup::Edit, "Redo", [](frmBmkEdit& f) { f.editor().UndoRedo(true); }},
    {CommandGroup::Edit, "Cut", [](frmBmkEdit& f) { f.editor().CopySelection(CopyMode::Cut); }},
    {CommandGroup::Edit, "Copy", [](frmBmkEdit& f) { f.editor().CopySelection(CopyMode::Copy); }},
    {CommandGroup::Edit, "Delete",
     [](frmBmkEdit& f) { f.editor().CopySelection(CopyMode::Delete); }},
    {CommandGroup::Edit, "Paste", [](frmBmkEdit& f) { f.editor().Paste(); }},
    {CommandGroup::Edit, "Select All", [](frmBmkEdit& f) { f.editor().SelectAll(); }},
    {CommandGroup::Edit, "Find", [](frmBmkEdit& f) { f.editor().Find(); }},
    {CommandGroup::Edit, "Find Again", [](frmBmkEdit& f) { f.editor().tvFind(); }},
    {CommandGroup::Edit, "View Comments", ToggleComments},
    {CommandGroup::Entry, "Activate Bookmark", ActivateCurrent},
    {CommandGroup::Entry, "Open Folder", [](frmBmkEdit& f) { f.editor().OpenFolder(true); }},
    {CommandGroup::Entry, "Close Folder", [](frmBmkEdit& f) { f.editor().OpenFolder(false); }},
    {CommandGroup::Entry, "Insert Bookmark",
     [](frmBmkEdit& f) { f.editor().InsertNew(QStringLiteral("Bookmark")); }},
    {CommandGroup::Entry, "Insert Folder",
     [](frmBmkEdit& f) { f.editor().InsertNew(QStringLiteral("Folder")); }},
    {CommandGroup::Entry, "Insert Separator",
     [](frmBmkEdit& f) { f.editor().InsertNew(QStringLiteral("Separator")); }},
    {CommandGroup::Entry, "Properties",
     [](frmBmkEdit& f) { f.editor().EditProperties(f.editor().tree().current(), false); }},
};

// For example, the popup's "Copy" maps to Edit and shares the Edit menu's entry, while the popup's
// "Properties" maps to Entry. Any code that is neither the file code, the edit code nor a popup
// edit item also maps to Entry.
CommandGroup GroupOf(const QString& code, const QString& command) {
    if (code == BmkEditorCommands::FileCode) return CommandGroup::File;
    const bool popupEdit =
        code == BmkEditorCommands::PopupCode &&
        (command == QLatin1String("Cut") || command == QLatin1String("Copy") ||
         command == QLatin1String("Paste") || command == QLatin1String("Delete"));
    if (code == BmkEditorCommands::EditCode || popupEdit) return CommandGroup::Edit;
    return CommandGroup::Entry;
}

// The location code under which a group's errors are reported. Entry, and any value not listed,
// gives "020F".
const char* LocationCodeOf(CommandGroup group) {
    switch (group) {
    case CommandGroup::File:
        return "020D";
    case CommandGroup::Edit:
        return "020E";
    case CommandGroup::Entry:
        break;
    }
    return "020F";
}
} // namespace

void frmBmkEdit::runCommand(const QString& code, const QString& c) {
    // Menu states are set when a menu opens; a key reaches a command without that, so the
    // rules are checked here too.
    if (!BmkEditorItemEnabled(code, c, m_editor.menuState())) return;
    const CommandGroup group = GroupOf(code, c);
    for (const EditorCommand& command : kCommands) {
        if (command.group != group || c != QLatin1String(command.caption)) continue;
        guarded(LocationCodeOf(group), [&] { command.run(*this); });
        break;
    }
    // Runs after every enabled command, whether it matched, threw or did nothing.
    m_editor.endChange();
    refresh();
}

void frmBmkEdit::setCommentsVisible(bool visible) {
    panelCmt->setVisible(visible);
    if (m_viewComments) m_viewComments->setChecked(visible);
}

void frmBmkEdit::nodePressed(int node, Qt::KeyboardModifiers modifiers) {
    // Shift takes precedence over Ctrl. A Ctrl press does nothing here: the toggle happens on
    // release, in nodeCtrlReleased.
    if (modifiers & Qt::ShiftModifier)
        m_editor.nodeShiftClicked(node);
    else if (!(modifiers & Qt::ControlModifier))
        m_editor.nodeClicked(node);
}

void frmBmkEdit::nodeCtrlReleased(int node) {
    m_editor.nodeCtrlClicked(node);
}

void frmBmkEdit::nodeDoubleClicked(int node) {
    // Closes the window only when the editor reports that the double click activated a bookmark.
    if (m_editor.nodeDoubleClicked(node)) {
        hide();
        close();
    }
}

void frmBmkEdit::startDrag() {
    m_editor.startDrag();
}

QMimeData* frmBmkEdit::dragData() const {
    // Only moves inside this editor: the data names this editor, so nothing another program
    // or another copy drops is taken for ours.
    auto* data = new QMimeData;
    data->setData(kDragFormat, m_dragToken);
    return data;
}

bool frmBmkEdit::acceptsDrag(const QMimeData* data) const {
    return data && data->data(kDragFormat) == m_dragToken;
}

bool frmBmkEdit::dropData(const QMimeData* data, int node) {
    if (!acceptsDrag(data)) return false;
    bool dropped = false;
    // The view is refreshed even when the drop failed or threw, since the tree may have changed
    // partway.
    guarded("0212", [&] { dropped = m_editor.drop(node); });
    refresh();
    return dropped;
}

bool frmBmkEdit::shellMessage(ShellMessage message, int) {
    // Changes made elsewhere matter only while the window is shown. The message is always reported
    // as handled.
    if (message == ShellMessage::Bookmarks && isVisible()) m_editor.tableChangedElsewhere();
    return true;
}

void frmBmkEdit::refresh() {
    // The view follows the tree: its items, which nodes are open, the current node; the list
    // stays scrolled where it was.
    const BookmarkTree& tree = m_editor.tree();
    // Read before the model reloads and set back afterwards, so the list stays where it was
    // scrolled.
    const int scrolled = TreeView1->verticalScrollBar()->value();
    const bool reloaded = m_shownRevision != tree.revision();
    if (reloaded) {
        m_model->reload();
        m_shownRevision = tree.revision();
    }
    // Only nodes whose state differs are told: a large tree has many closed folders.
    if (reloaded || m_shownExpansions != tree.expansions()) {
        // Built in ascending node order, and m_viewExpanded is the previous such list, so
        // binary_search works on both. Childless nodes are left out, since the view has nothing to
        // open for them.
        std::vector<int> expanded;
        for (int i = 0; i <= tree.count(); ++i)
            if (tree.isExpanded(i) && tree.hasChildren(i)) expanded.push_back(i);
        // After a reload the old list no longer names the view's items, so every open node is told
        // again.
        if (reloaded) m_viewExpanded.clear();
        for (const int i : m_viewExpanded)
            if (i <= tree.count() && !std::binary_search(expanded.begin(), expanded.end(), i))
                TreeView1->setExpanded(m_model->indexOf(i), false);
        for (const int i : expanded)
            if (!std::binary_search(m_viewExpanded.begin(), m_viewExpanded.end(), i))
                TreeView1->setExpanded(m_model->indexOf(i), true);
        m_viewExpanded = std::move(expanded);
        m_shownExpansions = tree.expansions();
    }
    // The scroll position is restored first, and scrollTo then moves only as far as needed to show
    // the current node.
    TreeView1->verticalScrollBar()->setValue(scrolled);
    const QModelIndex current = m_model->indexOf(tree.current());
    if (current.isValid()) TreeView1->scrollTo(current);
    TreeView1->viewport()->update();
    showCurrentEntry();
    // The keys of the menus' items act as the items do: they follow the state at once, not
    // only once a menu has been opened.
    const BmkEditorState state = m_editor.menuState();
    // Every menu is updated, so each shortcut follows the same rules as its item.
    for (QMenu* menu : std::as_const(m_menus))
        enableItems(menu, state);
}

void frmBmkEdit::showCurrentEntry() {
    Status1->setText(m_editor.currentEntryText());
    panelCmt->setPlainText(m_editor.currentComment());
}

void frmBmkEdit::closeEvent(QCloseEvent* event) {
    // Unregisters here so the destructor does not unregister again, and the next showEditor
    // registers anew.
    if (m_listening) {
        if (ShellMessages* shell = m_editor.store().services().shellMessages)
            shell->removeReceiver(this);
        m_listening = false;
    }
    // The editor is told before the window closes.
    m_editor.closing();
    QMainWindow::closeEvent(event);
}
