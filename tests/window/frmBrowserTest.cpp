/*
 * Tests the browser window's start-up, closing and cross-copy behaviour through the WindowTest
 * fixture. Each test first writes user settings with setUser, then builds a BrowserApp with
 * makeApp and opens windows with openWindow, so the window reads those settings. The fixture
 * observes the outcome through several fakes: FakeBrowser page controls record navigations and
 * applied options, ui.commands records the splash calls, and messages records shown boxes and
 * replays queued answers. A ShellMessages started on runtimeDir() plays a second running copy.
 * Closed windows are only destroyed once posted DeferredDelete events are sent, so tests flush
 * them before checking what closing saved.
 */
#include "WindowFixture.h"
#include "bookmarks/BookmarkStore.h"
#include "commands/MainMenus.h"
#include "common/BuiltinAddresses.h"
#include "history/HistoryDate.h"
#include "history/HistoryFile.h"
#include "history/HistoryRecord.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QToolButton>
#include <functional>

// Adds user(), which reads a value of the Default user key as text; tests compare it with
// isEmpty() to see whether closing wrote the value at all.
class frmBrowserTest : public WindowTest {
protected:
    QString user(const QString& name) {
        return get("\\KelvaneBrowser\\Users\\Default", name).toString();
    }
};

// With no command line, the first window navigates exactly once, to the built-in home, and takes
// its user agent and other page options from the store.
TEST_F(frmBrowserTest, FirstWindowLoadsSettingsAndOpensTheStartPage) {
    // Written before makeApp, because only the first window's settings load reads these values.
    setUser("UserAgent", "Agent/1");
    setUser("Download Ctrl", 0);
    frmBrowser* w = makeApp().openWindow();
    ASSERT_TRUE(w);
    FakeBrowser* web = page(w);
    EXPECT_EQ(web->navigations, QStringList{BuiltinAddresses::DefaultHome});
    EXPECT_EQ(w->cboAddress()->currentText(), BuiltinAddresses::DefaultHome);
    EXPECT_EQ(w->windowTitle(), "Kelvane Browser");
    EXPECT_EQ(w->addressLabel()->text(), "Location:");
    EXPECT_EQ(web->userAgent, "Agent/1");
    EXPECT_EQ(web->zoom, 2);
    EXPECT_EQ(web->downloadCtrl(), 0);
    EXPECT_EQ(web->hostInfo(), 128);
    EXPECT_EQ(app->windowTable(), QList<frmBrowser*>{w});
    EXPECT_EQ(app->activeWindow(), w);
    // The whole list is compared, so any extra, missing or reordered splash call fails the test.
    EXPECT_EQ(ui.commands, QStringList({"Visible:0", "WindowState:1", "Show:0", "WindowState:0",
                                        "Refresh:0", "Visible:0", "Unload:0"}));
    EXPECT_FALSE(w->isLoading());
    // Streaming the last text puts an unexpected message box's wording into the failure output.
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.lastText().toStdString();
}

// The first window asks for its page as soon as the page control is set up, before the rest of
// the window is made and shown, so that the engine loads it meanwhile.
TEST_F(frmBrowserTest, FirstPageIsAskedForBeforeTheWindowShows) {
    setUser("UserAgent", "Agent/1");
    // Runs twice: an empty command line must lead to the default home, and a bare URL on the
    // command line must lead to that URL.
    for (const QString& commandLine : {QString(), QStringLiteral("http://given.example/")}) {
        SCOPED_TRACE(commandLine.toStdString());
        QStringList seen;
        // The hook runs for each page control the app makes. It records, at each navigation,
        // whether the window was already visible and which user agent was set. A single entry with
        // "shown:0" and the configured agent proves the agent was applied and the page requested
        // before the window showed.
        madePage = [&seen](FakeBrowser* made) {
            made->onNavigate = [made, &seen](const QString& url) {
                seen << QStringLiteral("%1 shown:%2 agent:%3")
                            .arg(url)
                            .arg(made->window()->isVisible())
                            .arg(made->userAgent);
            };
        };
        frmBrowser* w = makeApp(commandLine).openWindow();
        ASSERT_TRUE(w);
        const QString address =
            commandLine.isEmpty() ? QString(BuiltinAddresses::DefaultHome) : commandLine;
        EXPECT_EQ(seen, QStringList{address + " shown:0 agent:Agent/1"});
        EXPECT_TRUE(w->isVisible());
        // The address box is expected to show the address only in the default-home case; with a
        // command-line URL it stays empty.
        EXPECT_EQ(w->cboAddress()->currentText(), commandLine.isEmpty() ? address : QString());
        // Closing and processing events clears this window before the next pass opens another.
        w->close();
        QCoreApplication::processEvents();
    }
}

// The file holds a header and two records: one stamped with history date 1.0 and one stamped
// today. Ten days of expiry drop the old record and keep one; the largest int keeps both. In both
// cases the last live record is the new one.
TEST_F(frmBrowserTest, FirstWindowExpiresTheHistory) {
    const QString file = programDir() + "kvh_Default.dat";
    const double today = ToHistoryDate(QDateTime::currentDateTime());
    // The largest expiry the setting can hold keeps everything.
    for (const int days : {10, 2147483647}) {
        setUser("History Expiry", days);
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(HistoryHeaderRecord() + MakeHistoryRecord("http://old/", "Old", 1.0, 1.0, 1) +
                    MakeHistoryRecord("http://new/", "New", today, today, 1));
        }
        ASSERT_TRUE(makeApp().openWindow());
        QList<HistoryRecord> live;
        ASSERT_TRUE(HistoryFile(file).ReadLiveRecords(live));
        ASSERT_EQ(live.size(), days == 10 ? 1 : 2) << days;
        EXPECT_EQ(live.last().address, "http://new/");
    }
}

// The logo button carries an icon, and clicking it opens the about box with the product name and
// build as its caption.
TEST_F(frmBrowserTest, LogoShowsTheAboutBox) {
    frmBrowser* w = makeApp().openWindow();
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->logo()->icon().isNull());
    w->logo()->click();
    EXPECT_EQ(ui.aboutCaptions, QStringList{"Kelvane Browser build 3.00.0012"});
}

// Start page type 2 makes the first window navigate to the built-in blank page, and the address
// box shows its text.
TEST_F(frmBrowserTest, BlankStartPageShowsAboutBlank) {
    setUser("User StartPage Type", 2);
    frmBrowser* w = makeApp().openWindow();
    ASSERT_TRUE(w);
    EXPECT_EQ(page(w)->navigations, QStringList{BuiltinAddresses::BlankPage});
    EXPECT_EQ(w->cboAddress()->currentText(), "about:blank");
}

// Without "App Path" under the main key, openWindow yields no window and the app ends with a
// non-zero exit code after telling the user.
TEST_F(frmBrowserTest, NotInstalledEndsTheProgram) {
    store->remove(KVLibrary::MainKey, "App Path");
    BrowserApp& a = makeApp();
    EXPECT_EQ(a.openWindow(), nullptr);
    EXPECT_NE(a.exitCode(), 0);
    EXPECT_TRUE(messages.lastText().contains("was not properly installed."));
    EXPECT_TRUE(a.loadedWindows().isEmpty());
}

// "-u" gives the first address and "-t" gives a 24-character toolbar state; only the first window
// takes either of them.
TEST_F(frmBrowserTest, CommandLineIsTheFirstWindowsOnly) {
    const QString state24(24, QChar('1'));
    BrowserApp& a = makeApp("-u \"http://cmd.example/\" -t " + state24);
    frmBrowser* first = a.openWindow();
    ASSERT_TRUE(first);
    EXPECT_EQ(page(first)->navigations, QStringList{"http://cmd.example/"});
    EXPECT_EQ(first->toolbarState(), state24);

    // A window opened for a page: no settings load, no splash, no navigation of its own.
    setUser("User StartPage Type", 2);
    ui.commands.clear();
    frmBrowser* second = a.openWindow();
    ASSERT_TRUE(second);
    EXPECT_TRUE(page(second)->navigations.isEmpty());
    EXPECT_TRUE(ui.commands.isEmpty());
    EXPECT_EQ(a.state().startPage, BuiltinAddresses::DefaultHome);
    EXPECT_EQ(a.CountBrowserWindows(), 1);
    EXPECT_TRUE(second->toolbarState().isEmpty());
}

// Setting Connection Check to 1 lets the test see it reset to 0 on close. Of the two files in the
// program folder, only the one named like a temporary page should be deleted.
TEST_F(frmBrowserTest, ClosingTheOnlyWindowSavesTheUserState) {
    setUser("Connection Check", 1);
    const QString temp = writeFile("prog/kvt_hst00000.htm", "<html>");
    const QString kept = writeFile("prog/keep.htm", "<html>");
    frmBrowser* w = makeApp().openWindow();
    ASSERT_TRUE(w);
    page(w)->location = "http://last.example/page";
    QPointer<frmBrowser> guard(w);
    w->close();
    // close() only schedules deletion; sending the DeferredDelete events destroys the window,
    // which the QPointer then shows as null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
    EXPECT_EQ(user("User LastPage"), "http://last.example/page");
    EXPECT_EQ(get("\\KelvaneBrowser\\Users\\Default", "Connection Check").toInt(), 0);
    EXPECT_FALSE(user("WindowPos").isEmpty());
    EXPECT_FALSE(QFile::exists(temp));
    EXPECT_TRUE(QFile::exists(kept));
    EXPECT_TRUE(app->loadedWindows().isEmpty());
}

// The blank page and an engine error page must not replace the stored last page. A Connection
// Check of 2 is expected to survive closing, unlike the 1 that is reset to 0 elsewhere.
TEST_F(frmBrowserTest, BlankOrErrorPageLeavesTheLastPageAlone) {
    setUser("User LastPage", "http://before.example/");
    setUser("Connection Check", 2);
    for (const QString& shown :
         {BuiltinAddresses::BlankPage, QString("res://shdoclc.dll/dnserror.htm#http://x/")}) {
        frmBrowser* w = makeApp().openWindow();
        ASSERT_TRUE(w);
        page(w)->location = shown;
        w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(user("User LastPage"), "http://before.example/");
        EXPECT_EQ(get("\\KelvaneBrowser\\Users\\Default", "Connection Check").toInt(), 2);
    }
}

// send() is delivered before it returns, which is why the minimize and flag checks follow it
// directly. ExitAll closes windows through deferred events, so the last step waits.
TEST_F(frmBrowserTest, MessagesFromAnotherCopy) {
    ShellMessages other(runtimeDir());
    ASSERT_TRUE(other.start());
    BrowserApp& a = makeApp();
    frmBrowser* first = a.openWindow();
    frmBrowser* second = a.openWindow();
    ASSERT_TRUE(first && second);
    // Another copy runs: the splash was not shown.
    EXPECT_FALSE(ui.commands.contains("Show:0"));

    // Both windows react, so the notice reaches every window of this copy and not only the active
    // one.
    other.send(ShellMessage::General, GeneralNotice::MinimizeAll);
    EXPECT_TRUE(first->isMinimized());
    EXPECT_TRUE(second->isMinimized());

    setUser("Host Info", 4);
    other.send(ShellMessage::General, GeneralNotice::ReapplyFlags);
    EXPECT_EQ(page(first)->hostInfo(), 4);
    EXPECT_EQ(page(second)->hostInfo(), 4);

    other.send(ShellMessage::General, GeneralNotice::ExitAll);
    EXPECT_TRUE(QTest::qWaitFor([&] { return a.loadedWindows().isEmpty(); }, 5000));
}

// post() is queued rather than delivered at once, so the test waits until the second window has
// the new value. It then checks both page controls (web1 and webInfo) of both windows.
TEST_F(frmBrowserTest, ChangedOptionsReachEveryPageControlOfEveryWindow) {
    ShellMessages other(runtimeDir());
    ASSERT_TRUE(other.start());
    BrowserApp& a = makeApp();
    frmBrowser* first = a.openWindow();
    frmBrowser* second = a.openWindow();
    ASSERT_TRUE(first && second);

    setUser("Host Info", 4);
    setUser("Download Ctrl", 0x10);
    other.post(ShellMessage::General, GeneralNotice::ReapplyFlags);
    ASSERT_TRUE(QTest::qWaitFor([&] { return second->web1()->hostInfo() == 4; }, 5000));
    for (frmBrowser* w : {first, second}) {
        for (cBrowser* control : {w->web1(), w->webInfo()}) {
            SCOPED_TRACE(control->objectName().toStdString());
            EXPECT_EQ(control->hostInfo(), 4);
            EXPECT_EQ(control->downloadCtrl(), 0x10);
        }
    }
}

// A window of this copy that cannot follow a change: the user is told, and the bookmarks
// file keeps what it had.
TEST_F(frmBrowserTest, AWindowThatCannotFollowAChangeIsReported) {
    // A receiver that refuses every shell message and counts them. Once added to the shell, it
    // makes the app's change broadcast fail exactly once per command.
    struct Refusing : ShellMessageReceiver {
        int got = 0;
        bool shellMessage(ShellMessage, int) override {
            ++got;
            return false;
        }
    } refusing;
    frmBrowser* w = makeApp().openWindow();
    ASSERT_TRUE(w);
    page(w)->location = "http://page.example/";
    page(w)->title = "Page";
    const QString file = root() + "/mine.ndf3";
    shell->addReceiver(&refusing);

    // The in-memory bookmark table still grows by one entry, but the file on disk is not written.
    const int entries = app->bookmarks()->table().upperIndex();
    w->runMenuCommand("22Add to Bookmarks");
    EXPECT_EQ(refusing.got, 1);
    EXPECT_EQ(app->bookmarks()->table().upperIndex(), entries + 1);
    EXPECT_EQ(messages.lastText(), "An error occurred while attempting to update\n"
                                   "your Bookmarks. They will not be updated.");
    EXPECT_FALSE(QFile::exists(file));

    messages.clear();
    w->runMenuCommand("22Add to Links");
    EXPECT_EQ(refusing.got, 2);
    EXPECT_EQ(messages.lastText(), "An error occurred while attempting to Customize\n"
                                   "your Links. They will not be updated.");

    // Once every window follows, the change is saved.
    shell->removeReceiver(&refusing);
    messages.clear();
    w->runMenuCommand("22Add to Bookmarks");
    for (const auto& shown : messages.shown())
        EXPECT_NE(shown.title, "Kelvane III - Error") << shown.text.toStdString();
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().contains("http://page.example/"));
}

// The second window is added to the window table by hand, because windows opened after the first
// are not placed in it here. ExitAll called from the first window closes the second but leaves the
// first open with exitAllInProgress set. The flag clears only when the first window closes too.
TEST_F(frmBrowserTest, ExitAllClosesEveryWindowOfTheTable) {
    BrowserApp& a = makeApp();
    frmBrowser* first = a.openWindow();
    frmBrowser* second = a.openWindow();
    ASSERT_TRUE(first && second);
    a.windowTable().append(second);
    a.ExitAll(first);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(a.loadedWindows(), QList<frmBrowser*>{first});
    EXPECT_TRUE(a.flags().exitAllInProgress);
    first->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(a.loadedWindows().isEmpty());
    EXPECT_FALSE(a.flags().exitAllInProgress);
}

// Stopping the shell makes the window's message setup fail. The user is told error 1002 in module
// h0041, answers Yes to go on, the window still opens, and the error is counted once.
TEST_F(frmBrowserTest, UnregisteredMessagesAreReportedAndTheUserMayGoOn) {
    shell->stop();
    messages.answer(MessageBox::AnswerYes);
    frmBrowser* w = makeApp().openWindow();
    ASSERT_TRUE(w);
    ASSERT_FALSE(messages.shown().isEmpty());
    EXPECT_TRUE(messages.shown().first().text.contains("The error number is 1002"));
    EXPECT_TRUE(messages.shown().first().text.contains("Module h0041"));
    EXPECT_EQ(app->errors().errorCount(), 1);
}

// A stored WindowState of 1 opens the first window maximized.
TEST_F(frmBrowserTest, StoredPlacementIsRestored) {
    setUser("WindowState", 1);
    frmBrowser* w = makeApp().openWindow();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isMaximized());
}

// Every way of closing all windows in one pass: the window that closes last is the last of its
// process, so it saves what only the last window saves (with another copy running, the last
// page and the side panel's state; without one, also the bars and the placement).
TEST_F(frmBrowserTest, ClosingEveryWindowInOnePassLetsTheLastOneSave) {
    struct Case {
        const char* name;
        bool anotherCopy;
        std::function<void(BrowserApp&, frmBrowser* active, ShellMessages& other)> close;
        QString lastPage; // the page of the window that closes last
    };
    const auto menu = [](const char* key) {
        return [key](BrowserApp&, frmBrowser* active, ShellMessages&) {
            active->menus()->runMenuCommand(key);
        };
    };
    const auto closeAll = [](BrowserApp& a, frmBrowser*, ShellMessages&) { a.closeAllWindows(); };
    const auto errorReport = [this](BrowserApp& a, frmBrowser*, ShellMessages&) {
        // Answers are used in the order the boxes appear; ReportError returns false because the
        // first answer declines to continue.
        messages.answer(MessageBox::AnswerNo);  // do not continue
        messages.answer(MessageBox::AnswerYes); // but save the settings
        EXPECT_FALSE(a.errors().ReportError("0000", 5, "Broken"));
    };
    const auto exitAllFromOtherCopy = [](BrowserApp&, frmBrowser*, ShellMessages& other) {
        other.send(ShellMessage::General, GeneralNotice::ExitAll);
    };
    // Each way of closing runs once without and once with another copy. The active window b closes
    // last, except when the other copy sends ExitAll: then the windows close in creation order and
    // c is last.
    const QList<Case> cases = {
        {"File > Exit", false, menu("00Exit"), "http://b.example/"},
        {"File > Exit", true, menu("00Exit"), "http://b.example/"},
        {"Exit All", false, menu("2EExit All"), "http://b.example/"},
        {"Exit All", true, menu("2EExit All"), "http://b.example/"},
        {"SIGTERM", false, closeAll, "http://b.example/"},
        {"SIGTERM", true, closeAll, "http://b.example/"},
        {"error report", false, errorReport, "http://b.example/"},
        {"error report", true, errorReport, "http://b.example/"},
        // The windows close in the order they were made.
        {"Exit All of another copy", true, exitAllFromOtherCopy, "http://c.example/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.anotherCopy ? ", another copy runs" : ""));
        const QString temp = writeFile("prog/kvt_bmk00001.htm", "<html>");
        messages.clear();

        ShellMessages other(runtimeDir());
        if (c.anotherCopy) {
            ASSERT_TRUE(other.start());
        }
        BrowserApp& a = makeApp();
        QList<frmBrowser*> windows;
        for (const char* address :
             {"http://a.example/", "http://b.example/", "http://c.example/"}) {
            frmBrowser* w = a.openWindow();
            ASSERT_TRUE(w);
            page(w)->location = address;
            // The first window is already in the table (as the first test shows); the later ones
            // are added by hand so that table-driven closing sees all three.
            if (!windows.isEmpty()) a.windowTable().append(w);
            windows << w;
        }
        frmBrowser* active = windows[1];
        a.setActiveWindow(active);
        // What the windows wrote while they opened does not count.
        for (const char* name : {"User LastPage", "ToolbarState", "WindowState", "WindowPos",
                                 "WebInfo Last Width", "WebInfo Visible"})
            store->remove("\\KelvaneBrowser\\Users\\Default", name);
        setUser("Connection Check", 1);

        c.close(a, active, other);
        // Some close paths go through queued events, so the test waits for every window to be gone
        // before reading the store.
        ASSERT_TRUE(QTest::qWaitFor([&] { return a.loadedWindows().isEmpty(); }, 5000));

        EXPECT_EQ(user("User LastPage"), c.lastPage);
        EXPECT_FALSE(user("WebInfo Last Width").isEmpty());
        EXPECT_FALSE(user("WebInfo Visible").isEmpty());
        EXPECT_EQ(get("\\KelvaneBrowser\\Users\\Default", "Connection Check").toInt(), 0);
        EXPECT_FALSE(QFile::exists(temp));
        // The bars and the placement belong to the last window of the only copy (a window
        // that moves saves its placement at any time, so only its presence is checked).
        EXPECT_EQ(!user("ToolbarState").isEmpty(), !c.anotherCopy);
        if (!c.anotherCopy) {
            EXPECT_FALSE(user("WindowState").isEmpty());
            EXPECT_FALSE(user("WindowPos").isEmpty());
        }
        // Destroying the app lets the next case build a fresh one with its own windows.
        app.reset();
    }
}

// The window of a second copy, started while one runs, lands where a second window of one copy
// would: away from the first, not on top of it.
TEST_F(frmBrowserTest, SecondCopysWindowCascadesLikeASecondWindow) {
    // The same placement is written before each run, because closing the first app's windows can
    // overwrite it.
    setUser("WindowState", 0);
    setUser("WindowPos", "1500,1200,9600,7200,");
    QPoint secondOfOneCopy;
    {
        BrowserApp& a = makeApp();
        frmBrowser* first = a.openWindow();
        frmBrowser* second = a.openWindow();
        ASSERT_TRUE(first && second);
        EXPECT_NE(second->pos(), first->pos());
        secondOfOneCopy = second->pos();
        app.reset();
    }
    setUser("WindowState", 0);
    setUser("WindowPos", "1500,1200,9600,7200,");
    // Started before makeApp, so the new app opens as a second copy alongside an already running
    // one.
    ShellMessages other(runtimeDir()); // the copy that already runs
    ASSERT_TRUE(other.start());
    frmBrowser* w = makeApp().openWindow();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->pos(), secondOfOneCopy);
}

// The callback is read each time a window closes, so changing `running` later alters the answer
// without rebuilding the app.
TEST_F(frmBrowserTest, ClosingTheLastWindowWhileDownloadsRunAsksFirst) {
    int running = 2;
    BrowserApp& a = makeApp();
    a.setRunningDownloads([&running] { return running; });
    frmBrowser* first = a.openWindow();
    frmBrowser* second = a.openWindow();
    ASSERT_TRUE(first && second);
    // Another window stays open: no question.
    second->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(messages.shown().isEmpty());

    // The last one asks, No being the default; No keeps it open.
    QPointer<frmBrowser> guard(first);
    // The answer is queued before close() so that the question can take it.
    messages.answer(MessageBox::AnswerNo);
    first->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.lastText(), "2 downloads are still running. Close the window and cancel "
                                   "them?");
    // The second button (No) is the default, so a dismissed question keeps the window open.
    EXPECT_EQ(messages.shown().last().defaultButton, MessageBox::DefaultSecond);
    ASSERT_FALSE(guard.isNull());
    EXPECT_EQ(a.CountBrowserWindows(), 0);

    // Yes closes it.
    messages.answer(MessageBox::AnswerYes);
    first->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());

    // Without downloads nothing is asked.
    messages.clear();
    // The lambda captures `running` by reference, so setting it to zero now means no downloads at
    // the next close.
    running = 0;
    frmBrowser* third = a.openWindow();
    ASSERT_TRUE(third);
    guard = third;
    third->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
    EXPECT_TRUE(messages.shown().isEmpty());
}
