/*
 * Drives one browser widget, web, from the engine fixture: each test loads a page or starts a
 * navigation by Navigate, a link click or script run through js(), then polls with waitFor until
 * the event log holds the expected lines. Each logged event is one string of fields joined by "|",
 * such as "BeforeNavigate|address"; logged looks for a whole line and loggedPrefix for one that
 * starts with the given text. The cancelWhen hook decides inside BeforeNavigate whether a
 * navigation is refused, so command addresses can be stopped while the shown page stays. Small
 * servers built from a status line and a body answer as web sites, and log is cleared before the
 * action under test so earlier load events cannot satisfy the checks.
 */
#include "EngineFixture.h"
#include "common/BuiltinAddresses.h"
#include "support/LocalHttpServer.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTcpServer>
#include <QTimer>
#include <sys/stat.h>

namespace {

// --- built-in pages

TEST_F(EngineTest, BuiltinPagesLoadWithTheirAddressAndTitle) {
    // Each of the four built-in addresses must load, report exactly that address as its location,
    // end idle with ResponseReceived, and log no NavigateError.
    for (const QString& page : {BuiltinAddresses::DefaultHome, BuiltinAddresses::WebInfoPage,
                                BuiltinAddresses::WebInfoPage2, BuiltinAddresses::BlankPage}) {
        // The message carries the page and the whole event log, as the loop otherwise gives no
        // hint which page broke.
        ASSERT_TRUE(load(page)) << page.toStdString() << "\n" << log.join("\n").toStdString();
        EXPECT_EQ(web->LocationURL(), page);
        // The blank page has no title and no styled body, so only the other three are checked for
        // a title and for the zero body margin that shows their stylesheet loaded.
        if (page != BuiltinAddresses::BlankPage) {
            EXPECT_FALSE(web->LocationName().isEmpty());
            // The stylesheet and the pictures come from the same scheme.
            EXPECT_TRUE(js("getComputedStyle(document.body).margin === '0px'").toBool());
        }
        EXPECT_FALSE(loggedPrefix("NavigateError"));
        EXPECT_FALSE(web->Busy());
        EXPECT_EQ(web->ConnectionState(), PageConnection::ResponseReceived);
    }
    // The default home page is loaded again after the loop so its file name and pictures are
    // checked on a fresh load; LocationFile gives the last part of the path.
    ASSERT_TRUE(load(BuiltinAddresses::DefaultHome));
    EXPECT_EQ(web->LocationFile(), "gohome.htm");
    // Pictures arrive after the load report, so this polls; complete alone also holds for a broken
    // picture, and naturalWidth above zero shows it decoded.
    EXPECT_TRUE(waitFor([&] {
        return js("Array.from(document.images).every(i => i.complete && i.naturalWidth > 0)")
            .toBool();
    }));
}

TEST_F(EngineTest, UnknownBuiltinAddressIsANavigationError) {
    // An unknown name under the built-in scheme fails like a missing page; the prefix match leaves
    // the rest of the error line open.
    web->Navigate("res://kv30plus.dll/nothing.htm");
    EXPECT_TRUE(waitFor([&] { return loggedPrefix("NavigateError|res://kv30plus.dll/nothing"); }));
}

// --- command addresses

struct CommandLink {
    // Empty means the row is typed into Navigate with address instead of clicking an element.
    const char* element; // "" = typed into Navigate
    const char* address;
    // The address as BeforeNavigate reports it: the scheme comes back in lower case while the rest
    // keeps its case, so NIC:TEST becomes nic:TEST and NICMAIN:Foo becomes nicmain:Foo.
    const char* reported;
    // Whether cancelWhen refuses the address; with false the navigation is allowed, yet the shown
    // page must still stay and no NavigateComplete may appear.
    bool cancel;
};

// Joins the engine fixture with one CommandLink row from the table below.
class CommandLinks : public EngineTest, public ::testing::WithParamInterface<CommandLink> {};

TEST_P(CommandLinks, ReachBeforeNavigateAndTheShownPageStays) {
    const CommandLink& c = GetParam();
    const QString page = writeFile("page.htm", "<html><head><title>Links</title></head><body>"
                                               "<a id='a' href='nic:test'>test</a> "
                                               "<a id='b' href='NICMAIN:Foo'>main</a> "
                                               "<a id='c' href='nic:winfo.activate(2)'>history</a>"
                                               "</body></html>");
    ASSERT_TRUE(load(page));
    // The row is captured by reference and used only while the test runs; matching "nic" on the
    // lowered scheme covers both nic and nicmain.
    cancelWhen = [&](const QString& url) { return c.cancel && url.startsWith("nic"); };
    // Cleared after the load so LinkClick and BeforeNavigate must come from this click or Navigate
    // call.
    log.clear();
    // *c.element is non-zero for a non-empty id, which picks a click over Navigate.
    if (*c.element)
        js(QString("document.getElementById('%1').click()").arg(c.element));
    else
        web->Navigate(c.address);

    ASSERT_TRUE(waitFor([&] { return logged(QString("BeforeNavigate|") + c.reported); }))
        << log.join("\n").toStdString();
    // LinkClick is logged only for clicked links: the expected bool is true for rows with an
    // element and false for typed addresses.
    EXPECT_EQ(logged(QString("LinkClick|") + c.reported), *c.element != 0);
    // Let the engine finish whatever it does with the refused or dropped navigation.
    ASSERT_TRUE(engineDoneWith(c.reported)) << loadsEnded.join("\n").toStdString();
    // The shown page keeps its address and title whether the row cancelled or not.
    EXPECT_EQ(web->LocationURL(), QUrl::fromLocalFile(page).toString());
    EXPECT_EQ(web->LocationName(), "Links");
    EXPECT_FALSE(loggedPrefix("NavigateError")) << log.join("\n").toStdString();
    EXPECT_FALSE(loggedPrefix("NavigateComplete")) << log.join("\n").toStdString();
    EXPECT_FALSE(web->Busy());
}

// Rows cover a link for each spelling of the scheme, one link let through uncancelled, and two
// typed addresses, one in capitals.
INSTANTIATE_TEST_SUITE_P(Table, CommandLinks,
                         ::testing::Values(CommandLink{"a", "", "nic:test", true},
                                           CommandLink{"b", "", "nicmain:Foo", true},
                                           CommandLink{"c", "", "nic:winfo.activate(2)", true},
                                           CommandLink{"a", "", "nic:test", false},
                                           CommandLink{"", "nic:version", "nic:version", true},
                                           CommandLink{"", "NIC:TEST", "nic:TEST", true}));

// An ordinary file link is first refused, then followed on a second click.
TEST_F(EngineTest, CancelledOrdinaryLinkKeepsThePageWithoutError) {
    writeFile("next.htm", "<html><head><title>Next</title></head></html>");
    const QString page =
        writeFile("first.htm", "<html><head><title>First</title></head>"
                               "<body><a id='a' href='next.htm'>x</a></body></html>");
    ASSERT_TRUE(load(page));
    // Refuses only the link's target.
    cancelWhen = [](const QString& url) { return url.endsWith("next.htm"); };
    log.clear();
    js("document.getElementById('a').click()");
    ASSERT_TRUE(waitFor([&] { return logged("BeforeNavigate|" + fileUrl("next.htm")); }));
    // The engine must be done with the refused address before the title is checked, so a late load
    // cannot change it afterwards.
    ASSERT_TRUE(engineDoneWith(fileUrl("next.htm"))) << loadsEnded.join("\n").toStdString();
    EXPECT_EQ(web->LocationName(), "First");
    EXPECT_FALSE(loggedPrefix("NavigateError"));
    EXPECT_FALSE(loggedPrefix("NavigateComplete"));

    // With the hook cleared the same click goes through; log is not cleared, but no
    // NavigateComplete was logged before, so the one awaited here comes from this click.
    cancelWhen = nullptr;
    js("document.getElementById('a').click()");
    EXPECT_TRUE(waitFor([&] { return logged("NavigateComplete|" + fileUrl("next.htm")); }));
    EXPECT_TRUE(logged("DownloadBegin"));
}

// --- failures

// A port on 127.0.0.1 that nobody listens on.
quint16 closedPort() {
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    return server.serverPort();
}

TEST_F(EngineTest, RefusedConnectionGivesNavigateError) {
    const QString address = QString("http://127.0.0.1:%1/").arg(closedPort());
    web->Navigate(address);
    ASSERT_TRUE(waitFor([&] { return loggedPrefix("NavigateError|" + address); }))
        << log.join("\n").toStdString();
    // A refused connection leaves the error state and an idle engine, with no NavigateComplete.
    EXPECT_EQ(web->ConnectionState(), PageConnection::Error);
    EXPECT_FALSE(web->Busy());
    EXPECT_FALSE(loggedPrefix("NavigateComplete"));
}

TEST_F(EngineTest, HttpErrorStatusGivesNavigateError) {
    // The server answers 404 with a real page body; the status alone must still give the error.
    OneAnswerServer server("404 Not Found", "<html><title>Missing</title>gone</html>");
    web->Navigate(server.address());
    ASSERT_TRUE(waitFor([&] { return loggedPrefix("NavigateError|" + server.address()); }))
        << log.join("\n").toStdString();
    // The first error line has three fields: the event, the address, and "HTTP " followed by the
    // status line.
    EXPECT_EQ(log.filter("NavigateError").first(),
              "NavigateError|" + server.address() + "|HTTP 404 Not Found");
}

// A web site's page drives the browser as a local page does: its links and its own script
// reach BeforeNavigate, and the page stays.
TEST_F(EngineTest, CommandAddressesFromWebPagesReachBeforeNavigate) {
    OneAnswerServer server("200 OK", "<html><head><title>Site</title></head><body>"
                                     "<a id='a' href='nic:surf.to(http://example.com/)'>go</a>"
                                     "</body></html>");
    ASSERT_TRUE(load(server.address())) << log.join("\n").toStdString();
    // Every command address is refused so the site's page stays loaded through both cases.
    cancelWhen = [](const QString& url) { return url.startsWith("nic"); };
    // One case follows a link, the other sets location.href from the page's own script.
    const struct {
        const char* script;
        const char* reported;
    } cases[] = {{"document.getElementById('a').click()", "nic:surf.to(http://example.com/)"},
                 {"location.href = 'nic:do.websearch(rock)'", "nic:do.websearch(rock)"}};
    for (const auto& c : cases) {
        log.clear();
        js(c.script);
        ASSERT_TRUE(waitFor([&] { return logged(QString("BeforeNavigate|") + c.reported); }))
            << c.script << "\n"
            << log.join("\n").toStdString();
        // Each case must be finished before the next one clears the log and starts.
        ASSERT_TRUE(engineDoneWith(c.reported)) << loadsEnded.join("\n").toStdString();
    }
    EXPECT_EQ(web->LocationName(), "Site");
    EXPECT_FALSE(loggedPrefix("NavigateError")) << log.join("\n").toStdString();
}

// Who asked for a command address: the program's own Navigate, a web page's script, a frame
// in it, or a server's redirect (named by the address that redirected).
TEST_F(EngineTest, CommandAddressesKnowWhoSentThem) {
    // The page holds a frame whose content, given inline by srcdoc, has a link to a command
    // address.
    OneAnswerServer server("200 OK", "<html><body><iframe srcdoc=\"<a id=f href='nic:test'>f</a>\">"
                                     "</iframe></body></html>");
    // The status text carries a Location header after its CRLF, so this server answers with a
    // redirect to a command address and an empty body.
    OneAnswerServer redirect("302 Found\r\nLocation: nic:bookmarks.addnew.noprompt", "");
    QList<cBrowser::Sender> senders;
    // navigationSender is read inside the BeforeNavigate report, as only there does it describe
    // the current request.
    QObject::connect(web, &cBrowser::BeforeNavigate, [&](bool, const QString& url, bool&) {
        if (url.startsWith("nic")) senders << web->navigationSender();
    });
    cancelWhen = [](const QString& url) { return url.startsWith("nic"); };
    ASSERT_TRUE(load(server.address())) << log.join("\n").toStdString();
    // Clears the list, runs one trigger, waits for a command address to be reported and gives its
    // sender; if none comes, the failed wait is already reported and a placeholder sender is
    // returned instead of reading an empty list.
    const auto next = [&](const std::function<void()>& send) {
        senders.clear();
        send();
        EXPECT_TRUE(waitFor([&] { return !senders.isEmpty(); })) << log.join("\n").toStdString();
        return senders.isEmpty() ? cBrowser::Sender{true, true, "none"} : senders.first();
    };
    // The program's own Navigate does not count as sent by a page.
    cBrowser::Sender s = next([&] { web->Navigate("nic:test"); });
    EXPECT_FALSE(s.byPage);
    // Script on the page setting location: sent by the page itself, not by a frame, and named by
    // the page's address.
    s = next([&] { js("location.href = 'nic:test'"); });
    EXPECT_TRUE(s.byPage);
    EXPECT_FALSE(s.fromFrame);
    EXPECT_EQ(s.address, server.address());
    // A click inside the frame is marked as coming from a frame.
    s = next([&] {
        js("document.querySelector('iframe').contentDocument.getElementById('f').click()");
    });
    EXPECT_TRUE(s.byPage);
    EXPECT_TRUE(s.fromFrame);
    // The redirect's target counts as page-sent and is named by the redirecting server's address.
    s = next([&] { web->Navigate(redirect.address()); });
    EXPECT_TRUE(s.byPage);
    EXPECT_EQ(s.address, redirect.address());
    // Outside the report nobody is asking.
    EXPECT_FALSE(web->navigationSender().byPage);
}

// A page that follows a command address while it is still loading completes: the engine ends
// its load report with the refused address (and, as for any navigation, stops parsing the
// page there), but the document still finishes and is reported so.
TEST_F(EngineTest, PageFollowingACommandAddressWhileLoadingStillCompletes) {
    const QByteArray html = "<html><head><title>Early</title></head><body><p>before</p>"
                            "<script>location.href = 'nic:test';</script>"
                            "<p>after</p></body></html>";
    OneAnswerServer server("200 OK", html);
    const QString local = QUrl::fromLocalFile(writeFile("early.htm", html)).toString();
    // The same HTML is loaded from a file and over HTTP, and both must complete.
    for (const QString& page : {local, server.address()}) {
        log.clear();
        web->Navigate(page);
        // DocumentComplete for the page's own address is awaited, not anything for the command
        // address.
        ASSERT_TRUE(waitFor([&] { return logged("DocumentComplete|" + page); }))
            << log.join("\n").toStdString();
        EXPECT_TRUE(logged("BeforeNavigate|nic:test")) << log.join("\n").toStdString();
        EXPECT_FALSE(web->Busy());
        EXPECT_EQ(web->LocationURL(), page);
        // readyState "complete" and the first paragraph's text show the document finished and
        // still holds what came before the script.
        EXPECT_EQ(js("document.readyState + ' ' + document.body.firstChild.textContent").toString(),
                  "complete before");
        // Exactly one DownloadComplete: the refused address must neither add nor lose one.
        EXPECT_EQ(log.count("DownloadComplete"), 1) << log.join("\n").toStdString();
        EXPECT_FALSE(loggedPrefix("NavigateError")) << log.join("\n").toStdString();
    }
}

// A run that nobody watches refuses the page's own questions without showing a dialog.
TEST_F(EngineTest, UnattendedPageRefusesItsOwnQuestions) {
    // Set before the page loads, as its script asks at once.
    web->page()->setUnattended(true);
    bool dialogShown = false;
    QTimer guard; // a dialog would hold the test: close it, and fail
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            dialogShown = true;
            modal->close();
        }
    });
    // Looks for a modal widget every 200 ms.
    guard.start(200);
    // alert, confirm and prompt run in a row; the title records confirm's answer and whether
    // prompt gave null.
    const QString page = writeFile(
        "ask.htm", "<html><head><title>Ask</title></head><body><script>alert('hi');"
                   "document.title = (confirm('Run?') ? 'yes' : 'no') + "
                   "(prompt('Name?', 'x') === null ? '-none' : '-given');</script></body></html>");
    ASSERT_TRUE(load(page)) << log.join("\n").toStdString();
    // Waits for the script to replace the initial title.
    ASSERT_TRUE(waitFor([&] { return web->LocationName() != "Ask"; }));
    // "no-none" means confirm answered false and prompt returned null, and the guard saw no
    // dialog.
    EXPECT_EQ(web->LocationName(), "no-none");
    EXPECT_FALSE(dialogShown);
}

TEST_F(EngineTest, OfflineBlocksNetworkButNotLocalPages) {
    OneAnswerServer server("200 OK", "<html><title>Served</title>hello</html>");
    web->setOffline(true);
    EXPECT_TRUE(web->Offline());
    web->Navigate(server.address());
    ASSERT_TRUE(waitFor([&] { return loggedPrefix("NavigateError|" + server.address()); }))
        << log.join("\n").toStdString();
    // connections stays zero: offline mode refuses before any socket reaches the server.
    EXPECT_EQ(server.connections, 0);
    // Built-in pages still load while offline.
    ASSERT_TRUE(load(BuiltinAddresses::WebInfoPage));

    web->setOffline(false);
    // Back online, the same server answers and its page loads.
    ASSERT_TRUE(load(server.address())) << log.join("\n").toStdString();
    EXPECT_EQ(web->LocationName(), "Served");
}

// --- page events

TEST_F(EngineTest, LoadReportsItsEventsInOrderAndTitleChangeCarriesTheTitle) {
    const QString page = writeFile("t.htm", "<html><head><title>First</title></head></html>");
    ASSERT_TRUE(load(page));
    const QString url = QUrl::fromLocalFile(page).toString();
    // at gives -1 for a missing line; the first check requires BeforeNavigate to be present, since
    // -1 would pass a less-than test.
    const auto at = [&](const QString& line) { return log.indexOf(line); };
    EXPECT_GE(at("BeforeNavigate|" + url), 0);
    EXPECT_LT(at("BeforeNavigate|" + url), at("DownloadBegin"));
    EXPECT_LT(at("DownloadBegin"), at("NavigateComplete|" + url));
    EXPECT_LT(at("NavigateComplete|" + url), at("DocumentComplete|" + url));
    EXPECT_GE(at("DownloadComplete"), 0);
    EXPECT_GE(at("ProgressDone"), 0);
    // TitleChange carries the title and the address; it is polled as it may come after the load
    // report.
    EXPECT_TRUE(waitFor([&] { return logged("TitleChange|First|" + url); }));

    // A script change of the title raises TitleChange again and updates LocationName, while
    // LocationFile keeps the file name.
    js("document.title = 'Second'");
    EXPECT_TRUE(waitFor([&] { return logged("TitleChange|Second|" + url); }));
    EXPECT_EQ(web->LocationName(), "Second");
    EXPECT_EQ(web->LocationFile(), "t.htm");
}

TEST_F(EngineTest, WindowOpenAndNewWindowNavigationGiveNewWindow) {
    QStringList otherLog;
    // A second browser with its own log receives the new window.
    std::unique_ptr<WebBrowser> other(makeBrowser(otherLog));
    int asked = 0;
    // The handler hands back the second browser's Application object, where the engine then loads
    // the page; asked counts each request.
    QObject::connect(web, &cBrowser::NewWindow, [&](QObject*& browser, bool&) {
        ++asked;
        browser = other->Application();
    });
    writeFile("two.htm", "<html><head><title>Two</title></head></html>");
    // The onclick handler opens two.htm in a new window and returns false, so the link's own href
    // is not followed in this window.
    const QString page = writeFile("one.htm", "<html><body><a id='a' href='two.htm' "
                                              "onclick=\"window.open('two.htm');return false\">"
                                              "x</a></body></html>");
    ASSERT_TRUE(load(page));
    js("document.getElementById('a').click()");
    const QString two = fileUrl("two.htm");
    ASSERT_TRUE(waitFor([&] { return otherLog.contains("NavigateComplete|" + two); }))
        << otherLog.join("\n").toStdString();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(other->LocationName(), "Two");

    otherLog.clear();
    // Navigate with the NewWindow target also goes through NewWindow, and this browser keeps its
    // own page.
    web->Navigate(BuiltinAddresses::WebInfoPage, NavigateTarget::NewWindow);
    EXPECT_TRUE(waitFor(
        [&] { return otherLog.contains("NavigateComplete|" + BuiltinAddresses::WebInfoPage); }));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(web->LocationURL(), QUrl::fromLocalFile(page).toString());
}

TEST_F(EngineTest, CancelledNewWindowOpensNothing) {
    // The handler refuses every new window.
    QObject::connect(web, &cBrowser::NewWindow, [](QObject*&, bool& cancel) { cancel = true; });
    web->Navigate(BuiltinAddresses::WebInfoPage, NavigateTarget::NewWindow);
    // Checked right after Navigate: the refused request set no location.
    EXPECT_TRUE(web->LocationURL().isEmpty());
    // A load asked for after it ends after anything the cancelled one could have started here.
    const QString next =
        QUrl::fromLocalFile(writeFile("next.htm", "<title>Next</title>")).toString();
    web->Navigate(next);
    ASSERT_TRUE(waitFor([&] { return logged("NavigateComplete|" + next); }));
    // BeforeNavigate for next is the very first log line, so nothing of the cancelled request was
    // reported before it.
    EXPECT_EQ(log.first(), "BeforeNavigate|" + next) << log.join("\n").toStdString();
    EXPECT_FALSE(log.join("\n").contains(BuiltinAddresses::WebInfoPage));
    EXPECT_FALSE(loadsEnded.contains(BuiltinAddresses::WebInfoPage));
    EXPECT_FALSE(loggedPrefix("ControlError"));
}

TEST_F(EngineTest, PageScriptsReachTheHostThroughWindowExternal) {
    const QString page = writeFile("ext.htm", "<html><body>x</body></html>");
    ASSERT_TRUE(load(page));
    // AddFavorite is logged under the name addbookmark with address and title; the generic call
    // logs its name and arguments, with an empty last field when only one argument is passed.
    js("window.external.AddFavorite('http://a.example/', 'A page');"
       "window.external.call('other', 'x')");
    // Only the later call is awaited; the earlier one from the same script is then checked at
    // once.
    EXPECT_TRUE(waitFor([&] { return logged("ExternalCall|other|x|"); }))
        << log.join("\n").toStdString();
    EXPECT_TRUE(logged("ExternalCall|addbookmark|http://a.example/|A page"));
}

// --- commands

TEST_F(EngineTest, ZoomTakesTextSizesAndRejectsOthers) {
    ASSERT_TRUE(load(BuiltinAddresses::BlankPage));
    // Sizes 0 to 4 are accepted, each setting the page zoom to zoomFactor of that size.
    for (int size : {0, 1, 2, 3, 4}) {
        web->ExecWB(PageCommand::Zoom, CommandPrompt::DontPromptUser, size);
        EXPECT_DOUBLE_EQ(web->page()->zoomFactor(), WebBrowser::zoomFactor(size));
    }
    // Size 2 is the normal 1.0 and the scale grows from 0 to 4.
    EXPECT_DOUBLE_EQ(WebBrowser::zoomFactor(2), 1.0);
    EXPECT_LT(WebBrowser::zoomFactor(0), WebBrowser::zoomFactor(4));
    // Cleared so the log must equal exactly the four errors below.
    log.clear();
    // Zoom size 5, an unknown page command and an unknown document command each log
    // ControlError|ExecWB, the last even though it goes through ExecCommand; an empty Navigate
    // logs ControlError|Navigate.
    web->ExecWB(PageCommand::Zoom, CommandPrompt::DontPromptUser, 5);
    web->ExecWB(static_cast<PageCommand>(12345), CommandPrompt::Default);
    web->ExecCommand(static_cast<DocumentCommand>(12345), CommandPrompt::Default);
    web->Navigate("");
    EXPECT_EQ(log, QStringList({"ControlError|ExecWB", "ControlError|ExecWB", "ControlError|ExecWB",
                                "ControlError|Navigate"}));
}

TEST_F(EngineTest, QueryCommandAnswersForDocumentCommands) {
    // With no document loaded, Print is not enabled.
    EXPECT_FALSE(web->QueryCommand(DocumentCommand::Print).testFlag(CommandState::Enabled));
    ASSERT_TRUE(load(BuiltinAddresses::DefaultHome));
    for (DocumentCommand id :
         {DocumentCommand::Print, DocumentCommand::SaveAs, DocumentCommand::PrintPreview,
          DocumentCommand::PageSetup, DocumentCommand::SelectAll})
        EXPECT_TRUE(web->QueryCommand(id).testFlag(CommandState::Enabled)) << static_cast<int>(id);
    // An unknown command answers with no flags at all.
    EXPECT_EQ(web->QueryCommand(static_cast<DocumentCommand>(12345)), CommandStates());
}

TEST_F(EngineTest, FindBarSearchesThePageAndFindsAgain) {
    const QString page =
        writeFile("find.htm", "<html><body>apple pear apple plum apple</body></html>");
    ASSERT_TRUE(load(page));
    EXPECT_TRUE(web->CanFind());
    // The find bar may sit under the browser or under its window, so both are searched.
    web->ShowFind(nullptr);
    auto* bar = web->findChild<FindBar*>();
    if (!bar) bar = web->window()->findChild<FindBar*>();
    ASSERT_NE(bar, nullptr);
    bar->setText("apple");
    bar->findNext();
    // "apple" occurs three times; the first findNext selects the first.
    ASSERT_TRUE(waitFor([&] { return bar->status() == "1 of 3"; })) << bar->status().toStdString();
    // ShowFind with true finds again from the current match, moving to the second.
    web->ShowFind(nullptr, true);
    EXPECT_TRUE(waitFor([&] { return bar->status() == "2 of 3"; })) << bar->status().toStdString();
    // A word not in the page reports Not found.
    bar->setText("cherry");
    bar->findNext();
    EXPECT_TRUE(waitFor([&] { return bar->status() == "Not found"; }));
}

// --- profile

TEST_F(EngineTest, ProfileStorageLivesBesideTheSettingsStore) {
    // The settings file named by this variable decides the storage folder: "engine" beside it.
    qputenv("KELVANE_CONFIG", (root() + "/cfg/registry.db").toUtf8());
    EXPECT_EQ(WebProfile::defaultStoragePath(), root() + "/cfg/engine");
    // Without it, the path falls back under XDG_CONFIG_HOME.
    qunsetenv("KELVANE_CONFIG");
    qputenv("XDG_CONFIG_HOME", (root() + "/xdg").toUtf8());
    EXPECT_EQ(WebProfile::defaultStoragePath(), root() + "/xdg/kelvane/engine");
    // The browser's profile keeps its storage inside the folder of the fixture's profile and is
    // not off the record, so cookies and cache go to disk.
    EXPECT_TRUE(web->page()->profile()->persistentStoragePath().startsWith(
        QFileInfo(profile()->persistentStoragePath()).path()));
    EXPECT_FALSE(web->page()->profile()->isOffTheRecord());
    // Cookies and the cache are the user's alone.
    const QString storage = QFileInfo(profile()->persistentStoragePath()).path();
    EXPECT_TRUE(storage.endsWith("/engine"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(storage).constData(), &st), 0);
    // Masking with 07777 keeps the permission and special bits and drops the file type, so the
    // folder must be owner-only with no special bits.
    EXPECT_EQ(st.st_mode & 07777, 0700u);
}

TEST_F(EngineTest, UserAgentGoesToTheProfile) {
    // The old agent is kept so the shared profile can be set back at the end.
    const QString old = profile()->httpUserAgent();
    web->setUserAgent("KelvaneTest/1.0");
    EXPECT_EQ(profile()->httpUserAgent(), "KelvaneTest/1.0");
    ASSERT_TRUE(load(BuiltinAddresses::BlankPage));
    // The page's script sees the same agent as the profile sends.
    EXPECT_EQ(js("navigator.userAgent").toString(), "KelvaneTest/1.0");
    web->setUserAgent(old);
}

} // namespace

namespace {

// Changing only the fragment still reports NavigateComplete, with the fragment appended, and the
// engine ends idle.
TEST_F(EngineTest, SameDocumentNavigationCompletes) {
    const QString page = writeFile("hash.htm", "<html><head><title>H</title></head></html>");
    ASSERT_TRUE(load(page));
    log.clear();
    js("location.hash = 'part'");
    EXPECT_TRUE(waitFor([&] {
        return logged("NavigateComplete|" + fileUrl("hash.htm") + "#part");
    })) << log.join("\n").toStdString();
    EXPECT_FALSE(web->Busy());
}

TEST_F(EngineTest, PropertiesShowTitleAndAddress) {
    ASSERT_TRUE(load(BuiltinAddresses::DefaultHome));
    // Properties opens a dialog as a child of the browser; its labels must include the default
    // page's title and address.
    web->ExecWB(PageCommand::Properties, CommandPrompt::Default);
    auto* dialog = web->findChild<QDialog*>();
    ASSERT_NE(dialog, nullptr);
    QStringList texts;
    for (QLabel* label : dialog->findChildren<QLabel*>())
        texts << label->text();
    EXPECT_TRUE(texts.contains("Welcome to Kelvane Browser"));
    EXPECT_TRUE(texts.contains(BuiltinAddresses::DefaultHome));
    // Closed so no dialog stays open for later tests.
    dialog->close();
}

} // namespace
