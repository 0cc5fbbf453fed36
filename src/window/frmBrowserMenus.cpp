// The menus, the bookmark items and the links bar of frmBrowser (MenuHost).
#include "bookmarkeditor/frmBmkEdit.h"
#include "bookmarks/BookmarkMenuActions.h"
#include "bookmarks/BookmarkStore.h"
#include "bookmarks/BookmarksPage.h"
#include "bookmarks/cBmrks.h"
#include "commands/MainMenus.h"
#include "commands/MenuCommands.h"
#include "commands/cMenu.h"
#include "common/ErrorReport.h"
#include "links/LinksBar.h"
#include "links/LinksBarController.h"
#include "navigation/StatusPanels.h"
#include "navigation/UrlUtils.h"
#include "pagecontrol/cBrowser.h"
#include "panels/WebInfoPanel.h"
#include "platform/KVLibrary.h"
#include "platform/MessageBox.h"
#include "platform/ScreenMetrics.h"
#include "platform/ShellMessages.h"
#include "toolbars/MainBars.h"
#include "toolbars/cToolbar.h"
#include "window/BrowserApp.h"
#include "window/BrowserExtras.h"
#include "window/MenuFill.h"
#include "window/WindowEditorHost.h"
#include "window/WindowLinksHost.h"
#include "window/frmBrowser.h"

#include <QAction>
#include <QComboBox>
#include <QDesktopServices>
#include <QLineEdit>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

// Builds the main menus, then adds keys that work with the menus closed, then hooks popup opening
// to the deferred fills. The width measure handed to MainMenus turns a text's pixel advance into
// twips at the standard DPI. Every other method here that reaches m_menus needs this to have run
// first; bookmarksChanged checks for it.
void frmBrowser::buildMenus() {
    m_menus = std::make_unique<MainMenus>(*this, this, [this](const QString& text) {
        return Twips::FromPixels(fontMetrics().horizontalAdvance(text), Twips::StandardDpi);
    });
    // Actions take effect as shortcuts only once added to a widget, so the menus' shortcuts are
    // added to the window itself.
    addActions(m_menus->qvx().shortcutActions());
    // Keys a user expects beside the menus' own (none of them is a menu's): F6 and Alt+D go to
    // the address box with its text selected, Ctrl+W closes the window as File > Close does.
    auto* toAddress = new QAction(QStringLiteral("Go to the address box"), this);
    toAddress->setShortcuts({QKeySequence(Qt::Key_F6), QKeySequence(Qt::ALT | Qt::Key_D)});
    connect(toAddress, &QAction::triggered, this, [this] {
        // A hidden or disabled address box cannot take focus, so the key does nothing then.
        if (!cboAddress()->isVisible() || !cboAddress()->isEnabled()) return;
        cboAddress()->setFocus(Qt::ShortcutFocusReason);
        // Selecting the whole text lets the next keystrokes replace the address.
        cboAddress()->lineEdit()->selectAll();
    });
    auto* closeIt = new QAction(QStringLiteral("Close the window"), this);
    closeIt->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    connect(closeIt, &QAction::triggered, this,
            [this] { runMenuCommand(QStringLiteral("00Close")); });
    addActions({toAddress, closeIt});
    // Only popups with a pending entry are filled. take() removes the entry first, so each level
    // is built once, and fillMenu may add entries for deeper levels.
    connect(&m_menus->qvx(), &cMenu::InitPopupMenu, this, [this](int popupId) {
        if (!m_pendingSubmenus.contains(popupId)) return;
        const PendingSubmenu pending = m_pendingSubmenus.take(popupId);
        fillMenu(popupId, pending.source, pending.parentSpec, pending.from);
    });
}

// Worked example: with 1040 available pixels and a font 16 pixels high, a line is 24 and 1040/24 =
// 43, so 33 items. A line is never under 12 pixels and the result is never under 10.
int frmBrowser::menuItemsPerScreen() const {
    // A menu item is a line of text with a few pixels around it; the rest of the screen's
    // height goes to the menu's own items above a level's first screenful.
    const int height = AvailableScreenArea(ScreenOf(this)).height();
    const int line = std::max(fontMetrics().height() + 8, 12);
    return std::max(height / line - 10, 10);
}

// FillMenuLevel builds one level under popupId from parentSpec, starting at item from, and reports
// the popups it left unbuilt. Each is recorded under its popup id with the same shared source, so
// the model stays alive while any level is still pending.
void frmBrowser::fillMenu(int popupId, const std::shared_ptr<const MenuSource>& source,
                          int parentSpec, int from) {
    for (const PendingMenuFill& fill :
         FillMenuLevel(m_menus->qvx(), popupId, *source, parentSpec, from, menuItemsPerScreen()))
        m_pendingSubmenus.insert(fill.popupId, {source, fill.spec, fill.from});
}

// The bookmark items are handled by replaceBookmarkItems. The "2C" and "2A" popups are emptied and
// left to fill on opening; a key with no item (findItem gives 0) is skipped.
void frmBrowser::applyBookmarkMenus(const BookmarkMenus& menus) {
    cMenu& qvx = m_menus->qvx();
    replaceBookmarkItems(menus.bookmarks);
    for (const auto& [key, model] : {std::pair{QStringLiteral("2C"), &menus.favorites},
                                     std::pair{QStringLiteral("2A"), &menus.netscape}}) {
        const int popup = qvx.findItem(key);
        if (!popup) continue;
        qvx.removeItems(popup);
        // The copy into a shared_ptr makes the pending fill own its model, independent of the
        // menus argument.
        m_pendingSubmenus.insert(popup, {std::make_shared<MenuModel>(*model), -1});
    }
}

// Only the Bookmarks popup's items whose key starts with "28" are replaced; its other items stay.
void frmBrowser::replaceBookmarkItems(const std::shared_ptr<const BookmarkMenuModel>& model) {
    cMenu& qvx = m_menus->qvx();
    const int bookmarksPopup = m_menus->popupId(QStringLiteral("22"));
    // Each removed item's pending entry goes with it, so no fill is left waiting on a removed
    // item.
    qvx.removeItems(bookmarksPopup, [&](int id) {
        if (!qvx.itemKey(id).startsWith(QLatin1String("28"))) return false;
        m_pendingSubmenus.remove(id);
        return true;
    });
    // Made when the Bookmarks menu next opens: a large table must not hold up the window
    // (at start-up, or in every window whenever a bookmark is added). A Bookmarks menu open
    // right now shows the new entries at once.
    if (!model) {
        // With no model, the popup's own pending entry is dropped too, so an older model is not
        // filled when the menu opens.
        m_pendingSubmenus.remove(bookmarksPopup);
        return;
    }
    const QMenu* shown = qvx.popup(bookmarksPopup);
    if (shown && shown->isVisible()) {
        // The entry is removed before filling so the popup handler cannot fill it a second time.
        m_pendingSubmenus.remove(bookmarksPopup);
        fillMenu(bookmarksPopup, model, -1, 0);
    } else {
        // A later call replaces an earlier pending model for this popup.
        m_pendingSubmenus.insert(bookmarksPopup, {model, -1});
    }
}

// initDataStores runs first because the bookmark store is read right after it. The store is
// dereferenced without a check, so it must exist by then. Any earlier links controller is
// replaced.
void frmBrowser::loadBookmarksAndLinks(bool first) {
    m_app.initDataStores();
    BookmarkStore* store = m_app.bookmarks();
    if (first) {
        applyBookmarkMenus(LoadBookmarkMenus(*store, [] {}));
    } else {
        BookmarkMenus menus;
        // kvLoadBookmarks writes its item count into menus.count.
        menus.bookmarks = cBmrks(*store).kvLoadBookmarks(RebuildMenu, QString(), menus.count);
        cBmrks importer(*store);
        menus.favorites = importer.ieLoadBookmarks();
        // With the import off (or switched off by a failure) this is "(Empty)", quietly.
        menus.netscape = importer.nnLoadBookmarks(menus.netscapeCount);
        applyBookmarkMenus(menus);
    }
    m_linksController = std::make_unique<LinksBarController>(
        *m_linksBar, m_app.links(), *m_app.linksFiles(), m_app.messages(), *m_linksHost);
    m_linksController->RebuildLinksBar(true);
}

// Does nothing until the menus are built and a store exists. Only the Bookmarks items are rebuilt;
// the other two imported menus stay as they are. The count filled in is not used.
void frmBrowser::bookmarksChanged() {
    if (!m_menus || !m_app.bookmarks()) return;
    int count = 0;
    replaceBookmarkItems(cBmrks(*m_app.bookmarks()).kvLoadBookmarks(RebuildMenu, QString(), count));
}

// --- MenuHost

QLineEdit* frmBrowser::addressEdit() {
    return cboAddress()->lineEdit();
}

bool frmBrowser::addressHasFocus() {
    // Either the combo or its line edit may hold focus while an address is typed.
    return cboAddress()->hasFocus() || cboAddress()->lineEdit()->hasFocus();
}

void frmBrowser::setStatusText(const QString& text) {
    m_status->setText(StatusPanel::Status, text);
}

void frmBrowser::closeOtherWindows() {
    m_app.closeOtherWindows(this);
}

void frmBrowser::broadcastGeneral(int notice) {
    // ExitAll is handled in this process. Every other notice is posted as a General shell message.
    if (notice == GeneralNotice::ExitAll) {
        m_app.ExitAll(this);
        return;
    }
    m_app.shellMessages().post(ShellMessage::General, notice);
}

bool frmBrowser::toolbarButtonEnabled(const QString& key) {
    return buttonEnabled(key);
}

void frmBrowser::pressToolbarButton(const QString& key) {
    // Uses the same enabled test as toolbarButtonEnabled, so a disabled button is never pressed.
    if (buttonEnabled(key)) m_bars->mainToolbar()->PressButton(key);
}

void frmBrowser::setTrailButton(const QString& key, bool enabled, const QString& toolTip) {
    m_bars->setTrailButton(key, enabled, toolTip);
}

bool frmBrowser::barVisible(const QString& name) {
    // "WebInfo" is the side panel, not a bar held by m_bars, in both the getter and the setter.
    if (name == QLatin1String("WebInfo")) return m_webInfoPanel->isVisible();
    return m_bars->BarVisible(name);
}

void frmBrowser::setBarVisible(const QString& name, bool visible) {
    if (name == QLatin1String("WebInfo"))
        setWebInfoVisible(visible);
    else
        m_bars->ToggleBar(name, visible);
}

void frmBrowser::customizeToolbar() {
    m_bars->Customize(this);
}

void frmBrowser::customizeLinks() {
    if (m_linksController) m_linksController->CustomizeLinks(this);
}

void frmBrowser::setWebInfoVisible(bool visible) {
    // Showing a panel that holds no page goes through mode 0, which loads a page and shows it;
    // otherwise only visibility changes.
    if (visible && webInfo()->LocationURL().isEmpty())
        WebInfoCombo_Click(0);
    else
        SetPanelVisible(visible);
}

void frmBrowser::showWebInfoView(int index) {
    QComboBox* modes = m_webInfoPanel->WebInfoCombo();
    // A QComboBox ignores setting its current index again, so it is cleared first. Choosing the
    // mode already shown then still counts as a change.
    if (m_webInfoPanel->isVisible() && modes->currentIndex() == index) modes->setCurrentIndex(-1);
    modes->setCurrentIndex(index);
    if (index == 1) {
        // The bookmarks page in the side panel.
        BookmarkStore* store = m_app.bookmarks();
        QString page;
        // When Guarded reports a failure under "0042", the panel is left untouched.
        if (!Guarded(m_app.errors(), "0042",
                     [&] { page = store ? BuildBookmarksPage(*store, QString()) : QString(); }))
            return;
        // With no page built, a visible panel that holds nothing falls back to mode 0.
        if (!page.isEmpty())
            ShowInPanel(QStringLiteral("BookMarks"),
                        "Bookmarks for: " + m_app.library().GetProfileUserName(),
                        QUrl::fromLocalFile(page).toString(), QStringLiteral("normal"), true);
        else if (m_webInfoPanel->isVisible() && webInfo()->LocationURL().isEmpty())
            modes->setCurrentIndex(0);
        return;
    }
    WebInfoCombo_Click(index);
}

bool frmBrowser::addBookmark(const QString& address, const QString& title) {
    BookmarkStore* store = m_app.bookmarks();
    // Fails without a store. The main page's current address and name go along with the new entry.
    return store &&
           store->AddToBookmarks(address, title, m_web1->LocationURL(), m_web1->LocationName());
}

bool frmBrowser::bookmarksHaveEntries() {
    // True only when a store exists and its table's upper index is above 0.
    return m_app.bookmarks() && m_app.bookmarks()->table().upperIndex() > 0;
}

void frmBrowser::editBookmarks() {
    frmBmkEdit* editor = m_app.bookmarkEditor();
    // The editor is given this window's host before each showing.
    if (!editor) return;
    editor->init(m_editorHost.get());
    editor->showEditor();
}

void frmBrowser::addToLinks() {
    if (m_linksController) m_linksController->AddToLinks();
}

void frmBrowser::openFavorite(const QString& path) {
    const QString address = BookmarkMenu::OpenFavorite(path, m_app.messages());
    // An empty address from OpenFavorite means nothing to open, so no navigation follows.
    if (!address.isEmpty()) m_web1->Navigate(address);
}

void frmBrowser::enterFullScreen() {
    // false picks full screen; enterTheaterMode passes true for theater.
    m_extras->switchScreenMode(false);
}

void frmBrowser::enterTheaterMode() {
    m_extras->switchScreenMode(true);
}

// True only when a full-screen or theater mode was actually left; with no extras, false.
bool frmBrowser::leaveScreenMode() {
    if (!m_extras) return false;
    const ScreenMode::Mode mode = m_extras->currentMode();
    if (mode != ScreenMode::FullScreen && mode != ScreenMode::Theater) return false;
    m_extras->leaveFullScreen();
    return true;
}

bool frmBrowser::inTheaterMode() const {
    return m_extras && m_extras->screenModes().theater();
}

bool frmBrowser::openWithShell(const QString& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
