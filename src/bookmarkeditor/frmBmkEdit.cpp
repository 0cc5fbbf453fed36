#include "bookmarkeditor/frmBmkEdit.h"

#include "bookmarkeditor/BmkEditorDialogs.h"
#include "bookmarkeditor/BmkEditorHost.h"
#include "bookmarkeditor/BookmarkFileDialogs.h"
#include "bookmarks/BookmarkStore.h"
#include "common/ErrorReport.h"
#include "common/FileUtils.h"
#include "common/StartupState.h"
#include "platform/KVLibrary.h"
#include "platform/KvError.h"
#include "platform/MessageBox.h"
#include "platform/SettingsSchema.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDrag>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QRandomGenerator>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {
const QString kDragFormat = QStringLiteral("application/x-kelvane-bookmark-move");
const QString kCommentsSetting = Settings::Name(Settings::UserBmkComments);
constexpr int CommentsHeightTwips = 1000;

// Draws the focus rectangle around the current node.
class FocusDelegate : public QStyledItemDelegate {
public:
    FocusDelegate(const BookmarkTree& tree, BmkTreeModel& model, QObject* parent)
        : QStyledItemDelegate(parent), m_tree(tree), m_model(model) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem opt = option;
        opt.state &= ~QStyle::State_HasFocus;
        QStyledItemDelegate::paint(painter, opt, index);
        if (m_model.nodeOf(index) != m_tree.current()) return;
        QStyleOptionFocusRect focus;
        focus.rect = option.rect;
        focus.state = option.state | QStyle::State_KeyboardFocusChange;
        focus.backgroundColor = option.palette.color(QPalette::Base);
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }

private:
    const BookmarkTree& m_tree;
    BmkTreeModel& m_model;
};

// Menus whose disabled items can be highlighted too, so that their help text shows.
class MenuStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        if (hint == QStyle::SH_Menu_AllowActiveAndDisabled) return 1;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

QIcon treeImage(int image) {
    static const QIcon folder(QStringLiteral(":/pictures/fold.png"));
    static const QIcon open(QStringLiteral(":/pictures/open.png"));
    static const QIcon entry(QStringLiteral(":/pictures/list.png"));
    switch (image) {
    case BookmarkTree::FolderImage:
        return folder;
    case BookmarkTree::OpenImage:
        return open;
    default:
        return entry;
    }
}
} // namespace

// --- BmkTreeModel

void BmkTreeModel::reload() {
    beginResetModel();
    const int n = m_tree.count();
    m_children.assign(size_t(n) + 1, {});
    m_row.assign(size_t(n) + 1, 0);
    m_parent.assign(size_t(n) + 1, -1);
    for (int i = 1; i <= n; ++i) {
        const int p = m_tree.parentOf(i);
        m_parent[size_t(i)] = p;
        m_row[size_t(i)] = int(m_children[size_t(p)].size());
        m_children[size_t(p)].push_back(i);
    }
    endResetModel();
}

int BmkTreeModel::nodeOf(const QModelIndex& index) const {
    return index.isValid() ? int(index.internalId()) : -1;
}

QModelIndex BmkTreeModel::indexOf(int node) const {
    if (node < 0 || node >= int(m_row.size())) return {};
    return createIndex(m_row[size_t(node)], 0, quintptr(node));
}

QModelIndex BmkTreeModel::index(int row, int column, const QModelIndex& parent) const {
    if (column != 0 || row < 0 || m_row.empty()) return {};
    if (!parent.isValid()) return row == 0 ? createIndex(0, 0, quintptr(0)) : QModelIndex();
    const auto& kids = m_children[size_t(nodeOf(parent))];
    if (row >= int(kids.size())) return {};
    return createIndex(row, 0, quintptr(kids[size_t(row)]));
}

QModelIndex BmkTreeModel::parent(const QModelIndex& child) const {
    const int node = nodeOf(child);
    if (node <= 0 || node >= int(m_parent.size())) return {};
    return indexOf(m_parent[size_t(node)]);
}

int BmkTreeModel::rowCount(const QModelIndex& parent) const {
    if (m_row.empty()) return 0;
    if (!parent.isValid()) return 1;
    const int node = nodeOf(parent);
    return node < int(m_children.size()) ? int(m_children[size_t(node)].size()) : 0;
}

QVariant BmkTreeModel::data(const QModelIndex& index, int role) const {
    const int node = nodeOf(index);
    if (node < 0 || node > m_tree.count()) return {};
    switch (role) {
    case Qt::DisplayRole:
        return m_tree.text(node);
    case Qt::DecorationRole:
        return treeImage(m_tree.image(node));
    case Qt::BackgroundRole:
        if (m_tree.node(node).selected) return QApplication::palette().brush(QPalette::Highlight);
        return {};
    case Qt::ForegroundRole:
        if (m_tree.node(node).selected)
            return QApplication::palette().brush(QPalette::HighlightedText);
        return {};
    default:
        return {};
    }
}

Qt::ItemFlags BmkTreeModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
}

// --- BmkTreeView

BmkTreeView::BmkTreeView(frmBmkEdit& form) : QTreeView(&form), m_form(form) {
    setHeaderHidden(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setUniformRowHeights(true);
    setExpandsOnDoubleClick(false);
}

int BmkTreeView::nodeAt(const QPoint& pos) const {
    return m_form.model()->nodeOf(indexAt(pos));
}

void BmkTreeView::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    m_mayDrag = false;
    if (!index.isValid()) return;
    if (pos.x() < visualRect(index).left()) {
        // The open/close sign in front of the node.
        QTreeView::mousePressEvent(event);
        return;
    }
    const int node = m_form.model()->nodeOf(index);
    if (event->button() == Qt::LeftButton) {
        m_form.nodePressed(node, event->modifiers());
        m_pressPos = pos;
        m_mayDrag = !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier));
    } else if (event->button() == Qt::RightButton) {
        m_form.nodePressed(node, Qt::NoModifier);
    }
}

void BmkTreeView::mouseReleaseEvent(QMouseEvent* event) {
    m_mayDrag = false;
    const QPoint pos = event->position().toPoint();
    const int node = nodeAt(pos);
    if (node < 0) return;
    if (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ControlModifier))
        m_form.nodeCtrlReleased(node);
    else if (event->button() == Qt::RightButton)
        m_form.showPopup(viewport()->mapToGlobal(pos), node);
}

void BmkTreeView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return; // right and middle double clicks: nothing
    const int node = nodeAt(event->position().toPoint());
    if (node >= 0) m_form.nodeDoubleClicked(node);
}

void BmkTreeView::mouseMoveEvent(QMouseEvent* event) {
    if (!m_mayDrag || !(event->buttons() & Qt::LeftButton)) return;
    if ((event->position().toPoint() - m_pressPos).manhattanLength() <
        QApplication::startDragDistance())
        return;
    m_mayDrag = false;
    m_form.startDrag();
    auto* drag = new QDrag(this);
    drag->setMimeData(m_form.dragData());
    drag->exec(Qt::MoveAction);
}

void BmkTreeView::keyPressEvent(QKeyEvent* event) {
    // Up and Down move the current node as a plain click would; Left and Right close and
    // open it; Enter acts as a double click.
    BookmarkTree& tree = m_form.editor().tree();
    const int current = tree.current();
    const QModelIndex index = m_form.model()->indexOf(current);
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down: {
        const QModelIndex next = event->key() == Qt::Key_Up ? indexAbove(index) : indexBelow(index);
        if (next.isValid()) m_form.nodePressed(m_form.model()->nodeOf(next), Qt::NoModifier);
        return;
    }
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (tree.hasChildren(current)) {
            tree.setExpanded(current, event->key() == Qt::Key_Right);
            setExpanded(index, event->key() == Qt::Key_Right);
        }
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_form.nodeDoubleClicked(current);
        return;
    default:
        QTreeView::keyPressEvent(event);
    }
}

void BmkTreeView::dragEnterEvent(QDragEnterEvent* event) {
    if (m_form.acceptsDrag(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void BmkTreeView::dragMoveEvent(QDragMoveEvent* event) {
    if (m_form.acceptsDrag(event->mimeData()) && nodeAt(event->position().toPoint()) >= 0)
        event->acceptProposedAction();
    else
        event->ignore();
}

void BmkTreeView::dropEvent(QDropEvent* event) {
    const int node = nodeAt(event->position().toPoint());
    if (node >= 0 && m_form.dropData(event->mimeData(), node))
        event->acceptProposedAction();
    else
        event->ignore();
}

// --- frmBmkEdit

frmBmkEdit::frmBmkEdit(BookmarkStore& store, std::unique_ptr<BmkEditorDialogs> dialogs,
                       QWidget* parent)
    : QMainWindow(parent), m_dialogs(std::move(dialogs)), m_editor(store, *m_dialogs) {
    setWindowTitle(QStringLiteral("Kelvane Bookmark Editor"));
    m_dragToken = QByteArray::number(QRandomGenerator::global()->generate64());

    TreeView1 = new BmkTreeView(*this);
    m_model = new BmkTreeModel(m_editor.tree(), this);
    TreeView1->setModel(m_model);
    TreeView1->setItemDelegate(new FocusDelegate(m_editor.tree(), *m_model, TreeView1));
    setTreeBackground();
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
    const int dpi = logicalDpiY() > 0 ? logicalDpiY() : 96;
    panelCmt->setFixedHeight(CommentsHeightTwips * dpi / 1440);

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

    m_editor.setOwner(this);
    m_editor.setTreeChanged([this] { refresh(); });
    m_editor.setOpenChooser(
        [this](const QString& title, const QString& filter, const QString& folder) {
            return QFileDialog::getOpenFileName(this, title, folder, QtFileFilter(filter));
        });

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        resize(area.width() * 3 / 4, area.height() * 3 / 4);
    }

    BookmarkServices& services = store.services();
    const QVariant shown = services.library.ReadSetting(services.state.userKey, kCommentsSetting);
    setCommentsVisible(shown.toInt() != 0);
}

frmBmkEdit::~frmBmkEdit() {
    if (m_listening) {
        if (ShellMessages* shell = m_editor.store().services().shellMessages)
            shell->removeReceiver(this);
    }
}

void frmBmkEdit::setTreeBackground() {
    const QPixmap marble = LoadCustomPicture(QStringLiteral("rid_starmarble"));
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
    if (!m_listening) {
        if (ShellMessages* shell = m_editor.store().services().shellMessages) {
            shell->addReceiver(this);
            m_listening = true;
        }
    }
    if (!isVisible()) m_editor.FillTree();
    // Modal: the main windows wait while the bookmarks are edited.
    if (!isVisible()) setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
}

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
    auto* menuStyle = new MenuStyle;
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
        QMenu* menu = popup ? new QMenu(this) : menuBar()->addMenu(spec.caption);
        menu->setObjectName(popup ? QStringLiteral("RightClick") : spec.caption);
        menu->setStyle(menuStyle);
        m_menus.insert(spec.code, menu);
        for (const BmkEditorItem& i : spec.items) {
            QAction* action = i.separator() ? menu->addSeparator() : menu->addAction(i.caption);
            action->setData(spec.code + i.command);
            if (i.separator()) continue;
            action->setStatusTip(BmkEditorCommands::HelpText(i.helpId));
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
    if (!popup || !preparePopup(node)) {
        try {
            throw KvError(5, QStringLiteral("Found Bug in tvRightClick()"));
        } catch (const KvError& e) {
            if (ErrorReporter* errors = m_editor.store().services().errors)
                errors->ReportError(QStringLiteral("0200"), e.number(), e.description());
        }
        return;
    }
    popup->popup(globalPos);
}

void frmBmkEdit::guarded(const char* code, const std::function<void()>& body) {
    try {
        body();
    } catch (const KvError& e) {
        if (ErrorReporter* errors = m_editor.store().services().errors)
            errors->ReportError(QString::fromLatin1(code), e.number(), e.description());
    } catch (const std::exception& e) {
        if (ErrorReporter* errors = m_editor.store().services().errors)
            errors->ReportError(QString::fromLatin1(code), 51, QString::fromLocal8Bit(e.what()));
    }
}

void frmBmkEdit::runCommand(const QString& code, const QString& c) {
    // Menu states are set when a menu opens; a key reaches a command without that, so the
    // rules are checked here too.
    if (!BmkEditorItemEnabled(code, c, m_editor.menuState())) return;
    const bool edit = code == BmkEditorCommands::EditCode ||
                      (code == BmkEditorCommands::PopupCode &&
                       (c == QLatin1String("Cut") || c == QLatin1String("Copy") ||
                        c == QLatin1String("Paste") || c == QLatin1String("Delete")));
    if (code == BmkEditorCommands::FileCode) {
        guarded("020D", [&] {
            if (c == QLatin1String("Open")) m_editor.Open();
            if (c == QLatin1String("Import")) m_editor.Import();
            if (c == QLatin1String("Save As")) m_editor.SaveAs();
            if (c == QLatin1String("Save Enc")) m_editor.SaveEncrypted();
            if (c == QLatin1String("HTML")) m_editor.SaveHtml();
            if (c == QLatin1String("Print")) m_editor.Print();
            if (c == QLatin1String("Close")) {
                if (BmkEditorHost* h = m_editor.host()) h->refreshAfterEditor();
                QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
            }
        });
    } else if (edit) {
        guarded("020E", [&] {
            if (c == QLatin1String("Undo")) m_editor.UndoRedo(false);
            if (c == QLatin1String("Redo")) m_editor.UndoRedo(true);
            if (c == QLatin1String("Cut")) m_editor.CopySelection(0);
            if (c == QLatin1String("Copy")) m_editor.CopySelection(1);
            if (c == QLatin1String("Delete")) m_editor.CopySelection(2);
            if (c == QLatin1String("Paste")) m_editor.Paste();
            if (c == QLatin1String("Select All")) m_editor.SelectAll();
            if (c == QLatin1String("Find")) m_editor.Find();
            if (c == QLatin1String("Find Again")) m_editor.tvFind();
            if (c == QLatin1String("View Comments")) {
                const bool show = !panelCmt->isVisible();
                setCommentsVisible(show);
                BookmarkServices& services = m_editor.store().services();
                services.library.WriteSetting(services.state.userKey, kCommentsSetting,
                                              show ? 1 : 0, SettingsStore::Number);
            }
        });
    } else {
        guarded("020F", [&] {
            if (c == QLatin1String("Activate Bookmark")) {
                if (m_editor.ActivateBookmark()) {
                    hide();
                    close();
                }
            }
            if (c == QLatin1String("Open Folder")) m_editor.OpenFolder(true);
            if (c == QLatin1String("Close Folder")) m_editor.OpenFolder(false);
            if (c == QLatin1String("Insert Bookmark"))
                m_editor.InsertNew(QStringLiteral("Bookmark"));
            if (c == QLatin1String("Insert Folder")) m_editor.InsertNew(QStringLiteral("Folder"));
            if (c == QLatin1String("Insert Separator"))
                m_editor.InsertNew(QStringLiteral("Separator"));
            if (c == QLatin1String("Properties"))
                m_editor.EditProperties(m_editor.tree().current(), false);
        });
    }
    m_editor.endChange();
    refresh();
}

void frmBmkEdit::setCommentsVisible(bool visible) {
    panelCmt->setVisible(visible);
    if (m_viewComments) m_viewComments->setChecked(visible);
}

void frmBmkEdit::nodePressed(int node, Qt::KeyboardModifiers modifiers) {
    if (modifiers & Qt::ShiftModifier)
        m_editor.nodeShiftClicked(node);
    else if (!(modifiers & Qt::ControlModifier))
        m_editor.nodeClicked(node);
}

void frmBmkEdit::nodeCtrlReleased(int node) {
    m_editor.nodeCtrlClicked(node);
}

void frmBmkEdit::nodeDoubleClicked(int node) {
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
    guarded("0212", [&] { dropped = m_editor.drop(node); });
    refresh();
    return dropped;
}

bool frmBmkEdit::shellMessage(ShellMessage message, int) {
    if (message == ShellMessage::Bookmarks && isVisible()) m_editor.tableChangedElsewhere();
    return true;
}

void frmBmkEdit::refresh() {
    // The view follows the tree: its items, which nodes are open, the current node; the list
    // stays scrolled where it was.
    const BookmarkTree& tree = m_editor.tree();
    const int scrolled = TreeView1->verticalScrollBar()->value();
    if (m_shownRevision != tree.revision()) {
        m_model->reload();
        m_shownRevision = tree.revision();
    }
    for (int i = 0; i <= tree.count(); ++i)
        if (tree.hasChildren(i)) TreeView1->setExpanded(m_model->indexOf(i), tree.isExpanded(i));
    TreeView1->verticalScrollBar()->setValue(scrolled);
    const QModelIndex current = m_model->indexOf(tree.current());
    if (current.isValid()) TreeView1->scrollTo(current);
    TreeView1->viewport()->update();
    showCurrentEntry();
    // The keys of the menus' items act as the items do: they follow the state at once, not
    // only once a menu has been opened.
    const BmkEditorState state = m_editor.menuState();
    for (QMenu* menu : std::as_const(m_menus))
        enableItems(menu, state);
}

void frmBmkEdit::showCurrentEntry() {
    Status1->setText(m_editor.currentEntryText());
    panelCmt->setPlainText(m_editor.currentComment());
}

void frmBmkEdit::closeEvent(QCloseEvent* event) {
    if (m_listening) {
        if (ShellMessages* shell = m_editor.store().services().shellMessages)
            shell->removeReceiver(this);
        m_listening = false;
    }
    m_editor.closing();
    QMainWindow::closeEvent(event);
}
