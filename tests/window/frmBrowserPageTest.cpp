// The main window's address bar, page events and internal commands, over a fake page control.
#include "WindowFixture.h"
#include "bookmarks/BookmarkStore.h"
#include "commands/MainMenus.h"
#include "commands/cMenu.h"
#include "common/BuiltinAddresses.h"
#include "links/LinksBar.h"
#include "navigation/StatusPanels.h"
#include "panels/WebInfoPanel.h"
#include "support/WaitFor.h"
#include "toolbars/MainBars.h"
#include "toolbars/cToolbar.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QCompleter>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QTest>
#include <QToolButton>
#include <QUrl>

class frmBrowserPageTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        w = makeApp().openWindow();
        ASSERT_TRUE(w);
        web = page(w);
        web->navigations.clear();
    }
    void type(const QString& text) {
        w->cboAddress()->setEditText(text);
        w->cboAddress_KeyPress(Qt::Key_Return);
    }
    bool beforeNavigate(const QString& url) {
        bool cancel = false;
        emit web->BeforeNavigate(true, url, cancel);
        return cancel;
    }
    QString status() { return w->Status1()->text(StatusPanel::Status); }

    frmBrowser* w = nullptr;
    FakeBrowser* web = nullptr;
};

TEST_F(frmBrowserPageTest, TypedTextNavigatesOrSwitchesModes) {
    type("example.com/a?b=1");
    EXPECT_EQ(web->navigations, QStringList{"example.com/a?b=1"});
    EXPECT_EQ(status(), "Going to: example.com/a?b=1");
    EXPECT_EQ(w->addressLabel()->text(), "Going to:");

    web->navigations.clear();
    type("About this");
    EXPECT_TRUE(web->navigations.isEmpty());
    EXPECT_EQ(w->addressLabel()->text(), ">>Tell me");

    type("?");
    EXPECT_EQ(w->cboMode()->currentIndex(), 1);
    EXPECT_EQ(w->windowTitle(), "Kelvane Browser: ''Search mode activated''");
    EXPECT_TRUE(w->cboAddress()->currentText().isEmpty());
    type("rock & roll");
    ASSERT_EQ(web->navigations.size(), 1);
    // Out of the box the query goes to a public search service.
    EXPECT_EQ(web->navigations.first(), "https://duckduckgo.com/?q=rock%20%26%20roll");
    EXPECT_EQ(w->cboMode()->currentIndex(), 0);

    web->navigations.clear();
    type("");
    EXPECT_EQ(web->navigations, QStringList{BuiltinAddresses::DefaultHome});
    EXPECT_EQ(w->addressLabel()->text(), "Location:");
}

TEST_F(frmBrowserPageTest, CommandAddressesAreCancelledAndRun) {
    web->location = "http://here.example/";
    EXPECT_TRUE(beforeNavigate("nic:test"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return messages.lastText() == QString("test ok"); }));
    EXPECT_EQ(w->cboAddress()->currentText(), "http://here.example/");

    EXPECT_TRUE(beforeNavigate("NIC:SURF.TO(HTTP://There.Example/)"));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return web->navigations == QStringList{"http://there.example/"}; }));

    // Typed commands travel through the page control like any address.
    web->navigations.clear();
    type("nic:version");
    EXPECT_EQ(status(), "Executed internal command: nic:version");
    EXPECT_EQ(web->navigations, QStringList{"nic:version"});

    EXPECT_FALSE(beforeNavigate("http://ordinary.example/"));
    EXPECT_TRUE(w->buttonEnabled("Stop"));
    EXPECT_TRUE(w->buttonEnabled("Print"));
    EXPECT_TRUE(w->busy());
    EXPECT_FALSE(beforeNavigate("about:blank"));
    EXPECT_FALSE(w->buttonEnabled("Print"));
}

TEST_F(frmBrowserPageTest, CompletedPagesUpdateCaptionStatusAndRecentList) {
    EXPECT_FALSE(beforeNavigate("https://secure.example/"));
    EXPECT_EQ(w->Status1()->text(StatusPanel::Secure), "Entering secure server...");
    web->finishLoad("https://secure.example/", "Secure Page");
    EXPECT_FALSE(w->busy());
    EXPECT_EQ(w->windowTitle(), "Secure Page - Kelvane Browser");
    EXPECT_EQ(w->cboAddress()->currentText(), "https://secure.example/");
    EXPECT_EQ(w->Status1()->text(StatusPanel::Secure), ">>Secure<<");
    EXPECT_EQ(w->addressLabel()->text(), "Location:");
    EXPECT_FALSE(w->buttonEnabled("Stop"));
    ASSERT_EQ(w->recentAddresses().pages().size(), 1);
    EXPECT_EQ(w->recentAddresses().pages().first().title, "Secure Page");
    EXPECT_EQ(w->cboAddress()->count(), 1);

    web->finishLoad(BuiltinAddresses::BlankPage, "");
    EXPECT_EQ(w->recentAddresses().pages().size(), 1);
    EXPECT_EQ(w->cboAddress()->currentText(), "about:blank");

    web->finishLoad("http://x.example/", "cannot find server");
    EXPECT_EQ(w->windowTitle(), "Kelvane Browser");
    EXPECT_EQ(w->recentAddresses().pages().first().title, "cannot find server - http://x.example/");

    web->finishLoad(app->state().siteMain, "Maker");
    EXPECT_EQ(w->windowTitle(), "Kelvane Browser:  ''Hey, THis iS My --=Home Page=-- Welcome!'' ");
}

// The page control reports addresses with their escapes decoded; the address box shows a
// search's address as the engine has it, its spaces still "%20".
TEST_F(frmBrowserPageTest, AddressBoxKeepsEncodedSpaces) {
    web->finishLoad("https://duckduckgo.com/?q=rock music", "rock music at DuckDuckGo");
    EXPECT_EQ(w->cboAddress()->currentText(), "https://duckduckgo.com/?q=rock%20music");
    w->setAddressText("file:///home/me/My Pages/a.htm");
    EXPECT_EQ(w->cboAddress()->currentText(), "file:///home/me/My%20Pages/a.htm");
}

// The busy pictures turn while a page loads and come back to rest when it has loaded, load
// after load; the busy panel keeps one size throughout.
TEST_F(frmBrowserPageTest, BusyPicturesTurnDuringALoadAndRestAfterIt) {
    QLabel* cell = w->Status1()->panel(StatusPanel::Busy);
    auto logo = [&] {
        const QIcon icon = w->logo()->icon();
        return icon.pixmap(icon.availableSizes().value(0)).toImage();
    };
    const QImage cellAtRest = cell->pixmap().toImage();
    const QImage logoAtRest = logo();
    ASSERT_FALSE(cellAtRest.isNull());
    ASSERT_FALSE(logoAtRest.isNull());
    const QSize cellSize = cell->sizeHint();
    for (const char* url : {"http://one.example/", "http://two.example/"}) {
        EXPECT_FALSE(beforeNavigate(url));
        ASSERT_TRUE(waitFor([&] {
            return cell->pixmap().toImage() != cellAtRest && logo() != logoAtRest;
        })) << url;
        EXPECT_EQ(cell->minimumSize(), cellSize);
        EXPECT_EQ(cell->maximumSize(), cellSize);
        web->finishLoad(url, "Page");
        EXPECT_FALSE(w->busy());
        EXPECT_EQ(cell->pixmap().toImage(), cellAtRest) << url;
        EXPECT_EQ(logo(), logoAtRest) << url;
    }
}

TEST_F(frmBrowserPageTest, StatusTextsAndProgress) {
    struct Case {
        QString text, shown;
        bool headlines;
    } cases[] = {
        {"", "Kelvane Browser", true},
        {"Done", "Kelvane Browser", true},
        {"nic:winfo.activate(1)", "Kelvane ::: : : :  : . . .    .", true},
        {"http://link.example/", "http://link.example/", false},
        {"file:///tmp/x", "file:///tmp/x", false},
        {"Loading images", "Loading images", true},
    };
    for (const Case& c : cases) {
        emit web->StatusTextChange(c.text);
        EXPECT_EQ(status(), c.shown);
        EXPECT_EQ(w->Status1()->panel(StatusPanel::Status)->toolTip(), c.shown);
        EXPECT_EQ(w->headlinesOn(), c.headlines) << qPrintable(c.text);
    }
    emit web->ProgressChange(30, 100);
    EXPECT_EQ(w->Status1()->progressBar()->value(), 30);
    emit web->ProgressChange(0, 0);
    EXPECT_EQ(w->Status1()->progressBar()->value(), 30);
    emit web->ProgressChange(100, 100);
    EXPECT_EQ(w->Status1()->progressBar()->value(), 0);
}

TEST_F(frmBrowserPageTest, PopupsFollowTheSetting) {
    QObject* browser = nullptr;
    bool cancel = false;
    emit web->NewWindow(browser, cancel);
    EXPECT_FALSE(cancel);
    ASSERT_TRUE(browser);
    EXPECT_EQ(app->loadedWindows().size(), 2);
    EXPECT_EQ(app->windowTable().size(), 2);
    auto* opened = static_cast<FakeBrowser*>(browser);
    EXPECT_TRUE(opened->openedByPage());
    EXPECT_TRUE(opened->navigations.isEmpty());

    app->state().allowPopups = false;
    browser = nullptr;
    emit web->NewWindow(browser, cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(app->loadedWindows().size(), 2);
    // File > New Window still opens one.
    w->setUserAskedForNewWindow(true);
    cancel = false;
    emit web->NewWindow(browser, cancel);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(app->loadedWindows().size(), 3);
}

TEST_F(frmBrowserPageTest, ControlErrorsAndScriptedClosing) {
    bool cancel = false;
    emit web->ControlError(PageOperation::Navigate, static_cast<PageError>(5), cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(messages.lastText(), "A WebBrowser error occurred while attempting to\nnavigate to "
                                   "this url.\n\nYou should be able to continue normally.");
    messages.clear();
    emit web->ControlError(PageOperation::GoBack, static_cast<PageError>(5), cancel);
    EXPECT_TRUE(messages.shown().isEmpty());

    web->busy = true;
    messages.answer(MessageBox::AnswerNo);
    cancel = false;
    emit web->WindowClosing(false, cancel);
    EXPECT_TRUE(cancel);
    QCoreApplication::processEvents();
    EXPECT_EQ(app->loadedWindows().size(), 1);
    EXPECT_EQ(messages.lastText(), "Are you sure you want to close the current window?");
    emit web->WindowClosing(false, cancel);
    ASSERT_TRUE(QTest::qWaitFor([&] { return app->loadedWindows().isEmpty(); }));
}

TEST_F(frmBrowserPageTest, SidePanelShowsHidesAndRemembers) {
    auto* info = static_cast<FakeBrowser*>(w->webInfo());
    EXPECT_FALSE(w->WebInfoPanel()->isVisible());
    EXPECT_TRUE(beforeNavigate("nicsurfto:http://help.example/"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w->WebInfoPanel()->isVisible(); }));
    EXPECT_EQ(info->navigations.last(), "http://help.example/");
    EXPECT_EQ(w->webInfoWidth() / 15, 7600 / 15);
    EXPECT_EQ(get("\\KelvaneBrowser\\Users\\Default", "WebInfo Visible").toInt(), 1);

    // Links in the panel: another page opens in the main page, an anchor stays.
    info->location = "http://help.example/";
    bool cancel = false;
    emit info->LinkClick("http://help.example/#part2", cancel);
    EXPECT_FALSE(cancel);
    emit info->LinkClick("http://elsewhere.example/", cancel);
    EXPECT_TRUE(cancel);
    EXPECT_EQ(web->navigations.last(), "http://elsewhere.example/");

    EXPECT_TRUE(beforeNavigate("nic:hide.side"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w->WebInfoPanel()->isVisible(); }));
    EXPECT_EQ(get("\\KelvaneBrowser\\Users\\Default", "WebInfo Visible").toInt(), 0);
}

TEST_F(frmBrowserPageTest, NavigationErrorBorrowsThePanelUntilTheNextPage) {
    bool cancel = false;
    emit web->NavigateError("http://down.example/", "net::ERR_CONNECTION_REFUSED", cancel);
    EXPECT_TRUE(w->WebInfoPanel()->isVisible());
    EXPECT_FALSE(w->busy());
    EXPECT_FALSE(beforeNavigate("http://up.example/"));
    // The panel was hidden before the error: it gets its start page back.
    auto* info = static_cast<FakeBrowser*>(w->webInfo());
    EXPECT_TRUE(info->navigations.last().startsWith("res://kv30plus.dll/kvwinfo"));
}

TEST_F(frmBrowserPageTest, CompletedPagesAreRecordedAndTheHistoryPageFollows) {
    web->finishLoad("http://visited.example/", "Visited");
    ASSERT_TRUE(QFile::exists(app->state().historyFile));
    EXPECT_TRUE(QFile(app->state().historyFile).size() >= 2 * 371);

    w->WebInfoCombo_Click(2);
    auto* info = static_cast<FakeBrowser*>(w->webInfo());
    // The page is written off the window's thread and shown when it is ready.
    ASSERT_TRUE(waitFor([&] {
        return !info->navigations.isEmpty() && info->navigations.last().contains("kvt_hst");
    }));
    EXPECT_TRUE(w->HistoryShown());
    const int pages = info->navigations.size();

    // Another visit rebuilds the page shown in the panel.
    web->finishLoad("http://second.example/", "Second");
    ASSERT_TRUE(waitFor([&] { return info->navigations.size() == pages + 1; }));
    QFile page(QUrl(info->navigations.last()).toLocalFile());
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_TRUE(page.readAll().contains("second.example"));
}

TEST_F(frmBrowserPageTest, MenusDriveThePageAndFollowIt) {
    EXPECT_EQ(w->menus()->tbrMenu()->actions().size(), 7);

    // The Back/Forward trail follows completed pages.
    web->finishLoad("http://one.example/", "One");
    web->finishLoad("http://two.example/", "Two");
    EXPECT_TRUE(w->buttonEnabled("Back"));
    EXPECT_EQ(w->bars()->mainToolbar()->ButtonToolTip("Back"), "Back to: One");
    EXPECT_FALSE(w->buttonEnabled("Forward"));

    // Fonts: the zoom changes and the size is kept.
    w->runMenuCommand("0CSize4");
    EXPECT_EQ(web->zoom, 4);
    EXPECT_EQ(get("\\KelvaneBrowser\\Users\\Default", "FontSize").toInt(), 4);

    // Add to Bookmarks puts the page into the Bookmarks menu of every window and the file.
    frmBrowser* other = app->openWindow();
    ASSERT_TRUE(other);
    const int before = app->bookmarks()->table().upperIndex();
    w->runMenuCommand("22Add to Bookmarks");
    EXPECT_EQ(app->bookmarks()->table().upperIndex(), before + 1);
    for (frmBrowser* window : {w, other}) {
        cMenu& menu = window->menus()->qvx();
        const int bookmarks = window->menus()->popupId("22");
        emit menu.popup(bookmarks)->aboutToShow(); // its bookmark items are made when it opens
        bool found = false;
        for (int id : menu.children(bookmarks))
            found = found || (menu.itemKey(id).startsWith("28") &&
                              menu.itemDescription(id) == "http://two.example/");
        EXPECT_TRUE(found);
    }
    // The built-in file is never written over: the bookmarks went to the file chosen instead.
    QFile file(root() + "/mine.ndf3");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("http://two.example/"));

    // The links bar shows the default links.
    EXPECT_GE(w->linksBar()->ButtonCount(), 3);
}

// The busy display, Stop and the secure panel follow the main page's own load, and every way
// that load ends ends them.
TEST_F(frmBrowserPageTest, OnlyThePageItselfDrivesTheBusyDisplay) {
    auto* info = static_cast<FakeBrowser*>(w->webInfo());
    web->finishLoad("http://page.example/", "Page");
    ASSERT_FALSE(w->busy());

    // A frame the page adds, a command and the side panel's work start nothing.
    bool cancel = false;
    emit web->BeforeNavigate(false, "https://frame.example/", cancel);
    EXPECT_FALSE(cancel);
    emit web->BeforeNavigate(false, "nic:test", cancel);
    EXPECT_TRUE(cancel);
    ASSERT_TRUE(QTest::qWaitFor([&] { return messages.lastText() == QString("test ok"); }));
    EXPECT_TRUE(beforeNavigate("nic:version"));
    emit info->BeforeNavigate(true, "nic:test", cancel);
    info->busy = true;
    emit info->StatusTextChange("Loading");
    EXPECT_FALSE(w->busy());
    EXPECT_FALSE(w->buttonEnabled("Stop"));
    EXPECT_FALSE(w->Status1()->panelVisible(StatusPanel::Secure));
    QCoreApplication::processEvents();

    // A stopped load: only DownloadComplete follows.
    EXPECT_FALSE(beforeNavigate("https://slow.example/"));
    EXPECT_TRUE(w->busy());
    EXPECT_TRUE(w->buttonEnabled("Stop"));
    emit web->DownloadComplete();
    EXPECT_FALSE(w->busy());
    EXPECT_FALSE(w->buttonEnabled("Stop"));
}

TEST_F(frmBrowserPageTest, FailedLoadEndsTheLoadAndIsNeverTheLastPage) {
    setUser("User LastPage", "http://before.example/");
    EXPECT_FALSE(beforeNavigate("https://down.example/"));
    EXPECT_EQ(w->Status1()->text(StatusPanel::Secure), "Entering secure server...");
    bool cancel = false;
    emit web->NavigateError("https://down.example/", "Connection refused", cancel);
    // The engine shows its own error page at the failed address, with a title of its own.
    web->location = "https://down.example/";
    emit web->TitleChange("down.example", web->location);
    emit web->DownloadComplete();
    EXPECT_FALSE(w->busy());
    EXPECT_FALSE(w->buttonEnabled("Stop"));
    EXPECT_FALSE(w->Status1()->panelVisible(StatusPanel::Secure));
    EXPECT_EQ(w->windowTitle(), "Kelvane Browser");
    EXPECT_EQ(w->cboAddress()->currentText(), "https://down.example/");

    // The next page's title may come before its load completes, while the error page is
    // still the one shown: the caption follows the page all the same.
    EXPECT_FALSE(beforeNavigate("https://up.example/"));
    web->location = "https://up.example/";
    web->title = "Up Again";
    emit web->TitleChange("Up Again", web->location);
    emit web->NavigateComplete(true, web->location);
    emit web->DownloadComplete();
    EXPECT_EQ(w->windowTitle(), "Up Again - Kelvane Browser");
    EXPECT_EQ(w->cboAddress()->currentText(), "https://up.example/");
    emit web->NavigateError("https://down.example/", "Connection refused", cancel);
    web->location = "https://down.example/";
    emit web->TitleChange("down.example", web->location);
    emit web->DownloadComplete();
    EXPECT_EQ(w->windowTitle(), "Kelvane Browser");

    // Reload tries the failed address again.
    web->calls.clear();
    w->bars()->mainToolbar()->ButtonAction("Reload")->trigger();
    EXPECT_EQ(web->calls, QStringList{"Refresh2:0"});
    EXPECT_TRUE(web->navigations.isEmpty());

    w->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(get("\\KelvaneBrowser\\Users\\Default", "User LastPage").toString(),
              "http://before.example/");
}

TEST_F(frmBrowserPageTest, PageAsksBeforeItsBookmarkIsAdded) {
    web->finishLoad("http://shown.example/", "Shown");
    const int before = app->bookmarks()->table().upperIndex();
    messages.answer(MessageBox::AnswerNo);
    emit web->ExternalCall("AddBookmark", "http://asked.example/", "<b>Asked</b>");
    EXPECT_EQ(app->bookmarks()->table().upperIndex(), before);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(messages.lastText().contains("<b>Asked</b>\nhttp://asked.example/"));

    messages.answer(MessageBox::AnswerYes);
    emit web->ExternalCall("addbookmark", "http://asked.example/", "<b>Asked</b>");
    ASSERT_EQ(app->bookmarks()->table().upperIndex(), before + 1);
    const auto& added = app->bookmarks()->table().at(before + 1);
    EXPECT_EQ(added.Url, "http://asked.example/");
    EXPECT_EQ(added.Title, "<b>Asked</b>");
}

// What is typed is what loads: the box suggests the visited addresses in its drop-down, but
// never completes the typed text in place.
TEST_F(frmBrowserPageTest, TypedAddressIsNotCompletedInPlace) {
    web->finishLoad("http://127.0.0.1:8777/a.html", "A");
    web->navigations.clear();
    QLineEdit* edit = w->cboAddress()->lineEdit();
    w->activateWindow();
    edit->setFocus();
    edit->clear();
    // Keys reach the box as they do from a keyboard: the box passes them to its text box.
    QComboBox* box = w->cboAddress();
    QTest::keyClicks(box, "http://127.0.0.1:8777/");
    EXPECT_EQ(edit->text(), "http://127.0.0.1:8777/");
    QCompleter* suggestions = edit->completer();
    ASSERT_TRUE(suggestions);
    EXPECT_TRUE(suggestions->popup()->isVisible());
    EXPECT_EQ(suggestions->currentCompletion(), "http://127.0.0.1:8777/a.html");
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(web->navigations, QStringList{"http://127.0.0.1:8777/"});
    EXPECT_EQ(status(), "Going to: http://127.0.0.1:8777/");

    // A suggestion chosen in the list is gone to, once.
    web->navigations.clear();
    edit->clear();
    QTest::keyClicks(box, "8777/A");
    QAbstractItemView* list = suggestions->popup();
    ASSERT_TRUE(list->isVisible());
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(web->navigations, QStringList{"http://127.0.0.1:8777/a.html"});
    // ... or clicked.
    web->navigations.clear();
    edit->clear();
    QTest::keyClicks(box, "a.htm");
    ASSERT_TRUE(list->isVisible());
    const QModelIndex first = list->model()->index(0, 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(first).center());
    EXPECT_EQ(web->navigations, QStringList{"http://127.0.0.1:8777/a.html"});
}

// F6 and Alt+D put the focus in the address box with its text selected; Ctrl+W closes the
// window as File > Close does. Ctrl+L stays the menus' "Add to Links".
TEST_F(frmBrowserPageTest, KeysForTheAddressBoxAndClosing) {
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    web->finishLoad("http://keys.example/", "Keys");
    QLineEdit* edit = w->cboAddress()->lineEdit();
    for (const QKeySequence& key : {QKeySequence(Qt::Key_F6), QKeySequence(Qt::ALT | Qt::Key_D)}) {
        SCOPED_TRACE(key.toString().toStdString());
        web->setFocusPolicy(Qt::StrongFocus);
        web->setFocus();
        edit->deselect();
        ASSERT_FALSE(edit->hasFocus());
        QTest::keySequence(w, key);
        EXPECT_TRUE(edit->hasFocus());
        EXPECT_EQ(edit->selectedText(), "http://keys.example/");
    }
    QStringList addToLinks;
    for (QAction* a : w->actions())
        if (a->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_L)) addToLinks << a->text();
    EXPECT_EQ(addToLinks, QStringList{"Add to Links"});

    QPointer<frmBrowser> window(w);
    QTest::keySequence(w, QKeySequence(Qt::CTRL | Qt::Key_W));
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.isNull(); }, 5000));
    w = nullptr;
}

// After Add to Bookmarks the status bar says what was added.
TEST_F(frmBrowserPageTest, AddToBookmarksSaysWhatWasAdded) {
    web->finishLoad("http://stored.example/", "A Page%20Worth Keeping");
    w->runMenuCommand("22Add to Bookmarks");
    EXPECT_EQ(status(), "Added to Bookmarks: A Page Worth Keeping");
    const BookmarkTable& table = app->bookmarks()->table();
    EXPECT_EQ(table.at(table.upperIndex()).Url, "http://stored.example/");
}

// The bar between the side panel and the page can be seen and grabbed, and the panel cannot
// be squeezed below a readable width, neither by a stored width nor by dragging the bar.
TEST_F(frmBrowserPageTest, SplitterIsVisibleAndThePanelStaysReadable) {
    w->resize(1000, 700);
    w->showInWebInfo("WebInfo", "x", "http://panel.example/", "normal");
    auto* bar = w->findChild<QWidget*>("picSplit");
    ASSERT_TRUE(bar);
    ASSERT_TRUE(bar->isVisible());
    EXPECT_GE(bar->width(), 6);
    EXPECT_EQ(bar->x(), w->WebInfoPanel()->geometry().right() + 1);
    // A picture of the bar is not one flat colour: it has edges and a grip.
    const QImage picture = bar->grab().toImage();
    QSet<QRgb> colours;
    for (int x = 0; x < picture.width(); ++x)
        for (int y = 0; y < picture.height(); ++y)
            colours << picture.pixel(x, y);
    EXPECT_GE(colours.size(), 2);

    // Dragged all the way to the left edge: the panel keeps a readable width.
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(3, 100));
    QTest::mouseMove(bar, QPoint(-400, 100));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(-400, 100));
    QCoreApplication::processEvents();
    EXPECT_EQ(w->WebInfoPanel()->width(), 220);
    // So does a tiny stored width.
    w->showInWebInfo("WebInfo", "x", "http://panel.example/", "");
    setUser("WebInfo Last Width", 200);
    frmBrowser* second = app->openWindow();
    ASSERT_TRUE(second);
    second->showInWebInfo("WebInfo", "x", "http://panel.example/", "");
    EXPECT_GE(second->WebInfoPanel()->width(), 220);
}
