// The main window's menus and bars over a fake page control: captions that come from data, the
// Bookmarks menu, the Back and Forward buttons, the address bar's buttons, Print and Refresh.
#include "WindowFixture.h"
#include "bookmarks/BookmarkMenuActions.h"
#include "bookmarks/BookmarkStore.h"
#include "commands/InstalledPrograms.h"
#include "commands/MainMenus.h"
#include "commands/cMenu.h"
#include "toolbars/MainBars.h"
#include "toolbars/cToolbar.h"
#include "window/MenuFill.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTest>
#include <QToolButton>

namespace {
// Every action of a menu and its submenus, each menu opened first (submenus are filled then).
void collect(QMenu* menu, QList<QAction*>& out) {
    emit menu->aboutToShow();
    for (QAction* a : menu->actions()) {
        out << a;
        if (a->menu()) collect(a->menu(), out);
    }
}

// A page control whose Print command can be switched off.
class PrintPage : public FakeBrowser {
public:
    using FakeBrowser::FakeBrowser;
    bool printable = true;
    CommandStates QueryCommand(DocumentCommand command) override {
        return command == DocumentCommand::Print && !printable ? CommandStates()
                                                               : FakeBrowser::QueryCommand(command);
    }
};
} // namespace

class frmBrowserMenusTest : public WindowTest {
protected:
    frmBrowser* open() {
        frmBrowser* w = app ? app->openWindow() : makeApp().openWindow();
        if (w) {
            page(w)->navigations.clear();
            page(w)->calls.clear();
        }
        return w;
    }
    static cMenu& qvx(frmBrowser* w) { return w->menus()->qvx(); }
    // The items of a popup as "caption" ("-" before a separator's, "(off)" after a disabled one).
    static QStringList items(frmBrowser* w, const QString& popupKey) {
        cMenu& m = qvx(w);
        const int popup = w->menus()->popupId(popupKey);
        emit m.popup(popup)->aboutToShow();
        QStringList out;
        for (int id : m.children(popup))
            out << (m.isSeparator(id) ? "-" : "") + m.itemCaption(id) +
                       (m.itemEnabled(id) ? "" : " (off)");
        return out;
    }
};

TEST_F(frmBrowserMenusTest, CaptionsFromDataShowAsTheyStandInEveryMenu) {
    const QString nasty = "Q&A\tCtrl+W";
    setUser("User Bookmarks File",
            writeFile("mine.ndf3", "Q\r\nformat=ndf3\r\n\r\nlev=1\r\nttl=" + nasty.toUtf8() +
                                       "\r\nurl=http://bm.example/\r\nlev=1\r\nttl=S&ep\r\n"
                                       "url=<separator>\r\nlev=1\r\nttl=F&older\r\nurl=<folder>\r\n"
                                       "lev=2\r\nttl=Inner " +
                                       nasty.toUtf8() + "\r\nurl=http://in.example/\r\n"));
    writeFile("Fav/" + nasty + ".url", "[InternetShortcut]\r\nURL=http://fav.example/\r\n");
    setUser("Favorites Path", root() + "/Fav");
    setUser("Netscape Bmk Path",
            writeFile("ns.html", "<DL><p>\r\n<DT><A HREF=\"http://ns.example/\">Q&amp;A</A>\r\n"
                                 "</DL><p>\r\n"));
    set(InstalledPrograms::Key, nasty, writeFile("tools/qa", "x"));
    frmBrowser* w = open();
    ASSERT_TRUE(w);
    page(w)->finishLoad("http://qa.example/", nasty); // recent pages and the Back list
    page(w)->finishLoad("http://next.example/", "Next");

    QList<QAction*> actions;
    for (QAction* top : w->menus()->tbrMenu()->actions())
        collect(top->menu(), actions);
    collect(w->menus()->backMenu(), actions);

    QSet<QString> codes; // the menu codes of the items that showed the title
    for (QAction* a : actions) {
        EXPECT_NE(a->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_W)) << qPrintable(a->text());
        const int id = qvx(w).itemOfAction(a);
        const QString caption = qvx(w).itemCaption(id);
        if (caption.contains("S&ep")) {
            EXPECT_TRUE(a->isSeparator());
            EXPECT_EQ(a->text(), "S&ep"); // a separator's title is drawn as plain text
        }
        if (!caption.contains("Q&A") && !caption.contains("F&older")) continue;
        codes << qvx(w).itemKey(id).left(2);
        EXPECT_FALSE(a->text().contains('\t')) << qPrintable(a->text());
        EXPECT_TRUE(a->text().contains("Q&&A") || a->text().contains("F&&older"))
            << qPrintable(a->text());
        EXPECT_TRUE(QKeySequence::mnemonic(a->text()).isEmpty()) << qPrintable(a->text());
        EXPECT_TRUE(a->shortcut().isEmpty()) << qPrintable(a->text());
    }
    // Bookmarks (with a folder and what is in it), favourites, Netscape, recent pages, the Back
    // drop-down and the installed programs.
    EXPECT_EQ(codes, QSet<QString>({"28", "2C", "2A", "3C", "TB", "2E"}));
    // A bookmark still opens its page.
    for (QAction* a : actions)
        if (qvx(w).itemKey(qvx(w).itemOfAction(a)) == "28" && a->text().startsWith("Q&&A"))
            a->trigger();
    EXPECT_EQ(page(w)->navigations, QStringList{"http://bm.example/"});
}

TEST_F(frmBrowserMenusTest, BookmarksMenuHasItsFixedPartInOrder) {
    frmBrowser* w = open();
    ASSERT_TRUE(w);
    QStringList expected;
    for (const MenuItemSpec& spec : BookmarkMenu::FixedItems())
        expected << (spec.separator ? "-" : "") + spec.key;
    QStringList keys;
    cMenu& m = qvx(w);
    for (int id : m.children(w->menus()->popupId("22")).mid(0, int(expected.size())))
        keys << (m.isSeparator(id) ? "-" : "") + m.itemKey(id);
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(keys, QStringList({"22Add to Bookmarks", "24", "22Add to Links", "-22s0", "2C", "2A",
                                 "-22s1", "-22s2", "-22s3"}));
    // The bookmark items follow the last separator.
    const QStringList all = items(w, "22");
    ASSERT_GT(all.size(), 9);
    EXPECT_EQ(all.at(8), "-" + cMenu::separatorMarker());
    EXPECT_EQ(all.at(9), "Kelvane Browser");
}

// A level longer than a screen shows a screenful, then "More (N)" with the next screenful, and
// so on: every bookmark is there once, in order, and opens its page; nothing past what was
// opened is made.
TEST_F(frmBrowserMenusTest, ALongLevelShowsAScreenfulAtATime) {
    const int count = 1000;
    QByteArray body = "Q\r\nformat=ndf3\r\n\r\n";
    for (int i = 0; i < count; ++i)
        body += "lev=1\r\nttl=Page " + QByteArray::number(i) + "\r\nurl=http://p" +
                QByteArray::number(i) + ".example/\r\n";
    setUser("User Bookmarks File", writeFile("long.ndf3", body));
    frmBrowser* w = open();
    ASSERT_TRUE(w);
    cMenu& m = qvx(w);
    int popup = w->menus()->popupId("22");
    emit m.popup(popup)->aboutToShow();
    const int fixed = int(BookmarkMenu::FixedItems().size());
    QList<int> pages = m.children(popup).mid(fixed);
    const int screenful = int(pages.size()) - 1;
    ASSERT_GE(screenful, 10);
    ASSERT_LT(screenful, 200);
    QStringList captions;
    while (true) {
        const int last = pages.last();
        const bool more = m.itemCaption(last).startsWith("More (");
        for (int id : more ? pages.mid(0, pages.size() - 1) : pages)
            captions << m.itemCaption(id);
        if (!more) break;
        EXPECT_EQ(m.itemCaption(last), MoreItemsCaption(count - int(captions.size())));
        EXPECT_TRUE(m.children(last).isEmpty()); // made when it opens
        emit m.popup(last)->aboutToShow();
        pages = m.children(last);
        ASSERT_LE(pages.size(), screenful + 1);
    }
    ASSERT_EQ(captions.size(), count);
    for (int i = 0; i < count; ++i)
        ASSERT_EQ(captions[i], "Page " + QString::number(i));
    // A bookmark deep in the level opens its page.
    m.action(pages.last())->trigger();
    EXPECT_EQ(page(w)->navigations, QStringList{"http://p999.example/"});
}

TEST_F(frmBrowserMenusTest, NetscapeSubmenuShowsEmptyInEveryWindow) {
    struct Case {
        const char* name;
        std::function<void()> setUp;
    } cases[] = {
        {"import off", [&] { setUser("Use Netscape Bmks", 0); }},
        {"import failed",
         [&] {
             setUser("Use Netscape Bmks", 1);
             QDir().mkpath(root() + "/notafile");
             setUser("Netscape Bmk Path", root() + "/notafile"); // cannot be read
         }},
    };
    for (const Case& c : cases) {
        app.reset();
        c.setUp();
        frmBrowser* first = open();
        frmBrowser* second = open();
        frmBrowser* third = open();
        ASSERT_TRUE(first && second && third) << c.name;
        for (frmBrowser* w : {first, second, third})
            EXPECT_EQ(items(w, "2A"), QStringList({"(Empty) (off)"})) << c.name;
    }
    // The failure was told once, by the first window.
    EXPECT_EQ(messages.shown().size(), 2);
}

TEST_F(frmBrowserMenusTest, BackAndForwardFollowTheTrail) {
    frmBrowser* w = open();
    ASSERT_TRUE(w);
    FakeBrowser* web = page(w);
    // A, B, C, B again (by a link), D.
    for (const char* p : {"http://a.example/", "http://b.example/", "http://c.example/",
                          "http://b.example/", "http://d.example/"})
        web->finishLoad(p, QString(p).mid(7, 1).toUpper());
    cToolbar* bar = w->bars()->mainToolbar();
    EXPECT_EQ(bar->ButtonToolTip("Back"), "Back to: C");
    EXPECT_TRUE(w->buttonEnabled("Back"));
    EXPECT_FALSE(w->buttonEnabled("Forward"));

    // The toolbar button, the GoNet menu and the full-screen toolbar all go where the tip says.
    const std::function<void()> presses[] = {
        [&] { bar->PressButton("Back"); },
        [&] { w->runMenuCommand("0EBack"); },
        [&] { w->bars()->fullScreenToolbar()->PressButton("Back"); },
    };
    for (const auto& press : presses) {
        web->navigations.clear();
        press();
        EXPECT_EQ(web->navigations, QStringList{"http://c.example/"});
    }
    EXPECT_FALSE(web->calls.contains("GoBack"));

    web->finishLoad("http://c.example/", "C");
    EXPECT_EQ(bar->ButtonToolTip("Back"), "Back to: B");
    EXPECT_EQ(bar->ButtonToolTip("Forward"), "Forward to: D");
    web->navigations.clear();
    bar->PressButton("Forward");
    w->runMenuCommand("0EForward");
    EXPECT_EQ(web->navigations, QStringList({"http://d.example/", "http://d.example/"}));
    EXPECT_FALSE(web->calls.contains("GoForward"));
}

TEST_F(frmBrowserMenusTest, AddressBarButtons) {
    frmBrowser* w = open();
    ASSERT_TRUE(w);
    struct Case {
        const char* name;
        const char* text;
        const char* toolTip;
    } cases[] = {
        {"GoNet", "GoNet", "Go Kelvaning!"},
        {"Browse", "Browse", "Opens a file - local or on the net"},
    };
    for (const Case& c : cases) {
        auto* button = w->findChild<QToolButton*>(c.name);
        ASSERT_TRUE(button) << c.name;
        EXPECT_EQ(button->text(), c.text);
        EXPECT_EQ(button->toolTip(), c.toolTip);
    }
}

TEST_F(frmBrowserMenusTest, KelvaneLogoItemGoesWithTheNavigationToolbar) {
    frmBrowser* w = open();
    ASSERT_TRUE(w);
    cMenu& m = qvx(w);
    const int logo = m.findItem("06Kelvane Logo");
    emit w->menus()->popup("04")->aboutToShow();
    EXPECT_TRUE(m.itemEnabled(logo));
    EXPECT_TRUE(m.itemChecked(logo));
    w->runMenuCommand("06Navigation Toolbar");
    EXPECT_FALSE(w->bars()->BarVisible("Navigation Toolbar"));
    EXPECT_FALSE(m.itemEnabled(logo));
    EXPECT_FALSE(m.itemChecked(logo));
    emit w->menus()->popup("04")->aboutToHide();
    emit w->menus()->popup("04")->aboutToShow();
    EXPECT_FALSE(m.itemEnabled(logo));
    w->runMenuCommand("06Navigation Toolbar");
    EXPECT_TRUE(m.itemEnabled(logo));
    EXPECT_TRUE(m.itemChecked(logo));
}

TEST_F(frmBrowserMenusTest, PrintButtonRunsFilePrint) {
    StartupEnvironment env{programDir(), "kelvane", {}, "1.00"};
    app = std::make_unique<BrowserApp>(
        *library, messages, *shell, [](QWidget* p) { return new PrintPage(p); }, env);
    frmBrowser* w = open();
    ASSERT_TRUE(w);
    auto* web = static_cast<PrintPage*>(w->web1());
    w->setButtonEnabled("Print", true);

    web->printable = false;
    w->bars()->mainToolbar()->PressButton("Print");
    EXPECT_TRUE(web->calls.isEmpty());
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.lastText(),
              "This action is cannot be executed at this time.\nPlease try again later.'");

    web->printable = true;
    w->bars()->mainToolbar()->PressButton("Print");
    EXPECT_EQ(web->calls, QStringList{"ExecCommand:27:1"});
    EXPECT_EQ(messages.shown().size(), 1);
}

TEST_F(frmBrowserMenusTest, RefreshIfExpiredGoesToATypedAddressFirst) {
    frmBrowser* w = open();
    ASSERT_TRUE(w);
    FakeBrowser* web = page(w);
    web->finishLoad("http://shown.example/", "Shown");
    QAction* expired = nullptr;
    for (QAction* a : w->menus()->qvx().toolbarPopup("tbReloadButton")->actions())
        if (a->text() == "Refresh if Expired") expired = a;
    ASSERT_TRUE(expired);

    w->cboAddress()->setEditText("typed.example");
    expired->trigger();
    EXPECT_EQ(web->navigations, QStringList{"typed.example"});
    EXPECT_TRUE(web->calls.isEmpty());
    // Gone to once: now the page is refreshed, by the item and by the Reload button alike.
    expired->trigger();
    w->bars()->mainToolbar()->PressButton("Reload");
    EXPECT_EQ(web->navigations, QStringList{"typed.example"});
    EXPECT_EQ(web->calls, QStringList({"Refresh2:1", "Refresh2:0"}));
}

// A change of the bookmarks while the Bookmarks menu is open shows in the open menu at once; a
// closed one makes its items when it next opens.
TEST_F(frmBrowserMenusTest, AnOpenBookmarksMenuShowsAChangeAtOnce) {
    frmBrowser* w = open();
    ASSERT_TRUE(w);
    cMenu& m = qvx(w);
    const int popup = w->menus()->popupId("22");
    QMenu* menu = m.popup(popup);
    emit menu->aboutToShow();
    menu->popup(QPoint(0, 0));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    const auto captions = [&] {
        QStringList out;
        for (int id : m.children(popup))
            out << m.itemCaption(id);
        return out;
    };
    ASSERT_FALSE(captions().contains("Added while open"));
    ASSERT_TRUE(app->bookmarks()->AddToBookmarks("http://open.example/", "Added while open",
                                                 "http://open.example/", "Added while open"));
    EXPECT_TRUE(captions().contains("Added while open"));
    menu->hide();
    ASSERT_TRUE(app->bookmarks()->AddToBookmarks("http://closed.example/", "Added while closed",
                                                 "http://closed.example/", "Added while closed"));
    EXPECT_FALSE(captions().contains("Added while closed")); // made when it opens
    emit menu->aboutToShow();
    EXPECT_TRUE(captions().contains("Added while closed"));
    EXPECT_TRUE(captions().contains("Added while open"));
}
