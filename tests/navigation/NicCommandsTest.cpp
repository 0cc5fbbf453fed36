/*
 * Tests for ExecuteNicCommand, which reads an internal command address and acts on a host: it
 * navigates the host's main page, shows panels, asks questions through a MessageBox and starts
 * programs. FakeNicHost logs each host call as a string and owns a FakeBrowser as the main page.
 * Before each command, run() clears the log and the page's navigations, so the returned log holds
 * that command only. A normal run is bracketed by "busy" and "idle" and ends by writing the page's
 * location back to the address box. An optional sender argument decides whether commands that
 * change the user's data or start programs ask first.
 */
#include "navigation/NicCommands.h"
#include "common/StartupState.h"
#include "navigation/NicHost.h"
#include "support/FakeBrowser.h"
#include "support/LibraryFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

class FakeNicHost : public NicHost {
public:
    // The site and version strings set here are what nav.home, nav.search and browser.update build
    // their addresses from.
    FakeNicHost(KVLibrary& lib, MessageBox& mb) : lib(lib), mb(mb) {
        state.siteMain = "https://main.example/";
        state.siteSearch = "https://search.example/";
        state.versionText = "3.00.0012";
    }
    cBrowser& mainPage() override { return page; }
    const ProgramContext& program() override { return context; }
    void StartBusyDisplay() override { log << "busy"; }
    void StopBusyDisplay() override { log << "idle"; }
    void setAddressText(const QString& t) override { log << "address:" + t; }
    void showInWebInfo(const QString& c, const QString& s, const QString& a,
                       const QString& size) override {
        log << QString("webinfo:%1|%2|%3|%4").arg(c, s, a, size);
    }
    void hideWebInfo() override { log << "hideside"; }
    void runMenuCommand(const QString& key) override { log << "menu:" + key; }
    bool backButtonEnabled() override { return backEnabled; }
    void pressBackButton() override { log << "back"; }
    void repaintMainPage() override { log << "repaint"; }
    void showIcqForm() override { log << "icq"; }
    void addCurrentPageToBookmarks() override { log << "addbookmark"; }
    // Logs the program and its arguments joined with "|", so the word splitting shows in the log;
    // startWorks lets a test make the start fail.
    bool startProgram(const QString& p, const QStringList& a) override {
        log << "start:" + p + "|" + a.join('|');
        return startWorks;
    }
    void runSynchronize() override { log << "sync"; }
    void showInternetOptions() override { log << "inetopts"; }

    KVLibrary& lib;
    MessageBox& mb;
    StartupState state;
    // context is declared after lib, mb and state, so those are initialized before context is
    // built from them.
    ProgramContext context{lib, mb, state};
    FakeBrowser page;
    QStringList log;
    bool backEnabled = true;
    bool startWorks = true;
};

class NicCommandsTest : public LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        host = std::make_unique<FakeNicHost>(*library, messages);
        // The page location supplies the directory that relative names resolve against, and the
        // text each command writes back to the address box.
        host->page.location = "http://site.example/dir/page.html";
        host->page.file = "page.html";
    }
    QStringList run(const QString& address) {
        host->log.clear();
        host->page.navigations.clear();
        ExecuteNicCommand(address, *host);
        return host->log;
    }
    std::unique_ptr<FakeNicHost> host;
};

TEST_F(NicCommandsTest, NavigatingCommands) {
    struct Case {
        QString address, navigated;
    } cases[] = {
        {"NIC:SURF.TO(HTTP://Mixed.Example/A)", "http://mixed.example/a"},
        {"nic:nav.main(http://a.example/)", "http://a.example/"},
        {"nic:nav.home(ignored)", "https://main.example/"},
        {"nic:nav.search", "https://search.example/"},
        {"nic:nav.err(404)", KVLibrary::DefaultSiteAddress("main") + "err_codes/404#nb"},
        {"nic:browser.update", KVLibrary::DefaultSiteAddress("update") + "3.00.0012/"},
        {"nic:browserurl.channel(news)", "http://news.channels.example/"},
        {"nic:nav.main2(http://b.example/)", "http://b.example/"},
    };
    set(KVLibrary::SitesKey, "base", "channels.example/");
    // Per row: surf.to lowercases the whole address, nav.home ignores its argument, nav.err(404)
    // appends err_codes/404#nb to the default main site, and browser.update appends the version
    // and a slash to the default update site.
    for (const Case& c : cases) {
        const QStringList log = run(c.address);
        EXPECT_EQ(host->page.navigations, QStringList{c.navigated}) << qPrintable(c.address);
        EXPECT_EQ(log.first(), "busy");
        // Each navigating command starts busy and ends by writing the page's location, not the new
        // address, to the address box.
        EXPECT_EQ(log.last(), "address:http://site.example/dir/page.html");
    }
    run("nic:do.websearch(rock & roll)");
    ASSERT_EQ(host->page.navigations.size(), 1);
    // Without a query address, the search site gets the query with the same percent-encoding as
    // the address bar's search mode.
    EXPECT_TRUE(host->page.navigations.first().contains("e.searchQuery=rock%20%26%20roll&"));
    // A query address goes first; no channel site is offered by default.
    host->state.searchRequest = "https://find.example/?q=%s&lang=en";
    run("nic:do.websearch(rock & roll)");
    EXPECT_EQ(host->page.navigations,
              QStringList{"https://find.example/?q=rock%20%26%20roll&lang=en"});
    store->remove(KVLibrary::SitesKey, "base");
    // With the base removed, the channel command navigates nowhere.
    run("nic:browserurl.channel(news)");
    EXPECT_TRUE(host->page.navigations.isEmpty());
}

TEST_F(NicCommandsTest, PanelAndWindowCommands) {
    struct Case {
        QString address;
        QStringList log;
    } cases[] = {
        {"nic:winfo.activate(2)", {"busy", "menu:08History", "idle"}},
        {"nic:winfo.activate(5)", {"busy", "idle"}},
        {"nic:nav.winfo(notes.html)",
         {"busy", "webinfo:Web Info|notes.html|http://site.example/dir/notes.html|normal", "idle"}},
        {"nic:nav.side(http://x.example/)",
         {"busy", "webinfo:Web Info|http://x.example/|http://x.example/|", "idle"}},
        {"nic:hide.side", {"busy", "hideside", "idle"}},
        {"nic:nav.back.main", {"busy", "back", "idle"}},
        {"nic:refresh.main", {"busy", "repaint", "idle"}},
        {"nic:icq.form.display", {"busy", "icq", "idle"}},
        {"nic:bookmarks.addnew.noprompt", {"busy", "addbookmark", "idle"}},
        {"nic:options.showkelvane", {"busy", "idle"}},
        {"nic:no.such.command", {"busy", "idle"}},
        {"nicmain:Anything", {"idle"}},
        {"nicicq:someone", {"icq", "idle"}},
        {"nicsurfto:http://help.example/",
         {"webinfo:http://help.example/|http://help.example/|"
          "http://help.example/|help",
          "idle"}},
        {"nicwebinfo:Comments.html",
         {"webinfo:Web Comments|Comments.html|http://site.example/dir/Comments.html|help", "idle"}},
    };
    // Per row: winfo.activate(2) runs menu 08History while 5 does nothing, nav.winfo resolves
    // notes.html against the page's directory, and the nicmain, nicicq, nicsurfto and nicwebinfo
    // forms skip the busy display but still log idle.
    for (const Case& c : cases) {
        QStringList log = run(c.address);
        // Each run ends with the address box line, which is dropped so the rows list only what
        // comes before it.
        log.removeLast(); // the address box
        EXPECT_EQ(log, c.log) << qPrintable(c.address);
    }
    host->backEnabled = false;
    // With back disabled, the command does not press it.
    EXPECT_FALSE(run("nic:nav.back.main").contains("back"));
}

TEST_F(NicCommandsTest, MessagesAndQuestions) {
    run("nic:test");
    EXPECT_EQ(messages.lastText(), "test ok");
    run("nic:msg.display(Hello)");
    // Message text is lowercased before it is shown: "Hello" becomes "hello".
    EXPECT_EQ(messages.lastText(), "hello");
    EXPECT_EQ(messages.shown().last().title,
              "Kelvane III:''This page asked me to display this message''");
    run("nic:version");
    EXPECT_EQ(messages.lastText(), "Kelvane Internal Commands\nVersion1.1");
    run("nic:translate.page");
    EXPECT_EQ(messages.lastText(), "Internal translation commands not ready.");
    run("nic:list");
    EXPECT_EQ(messages.lastText(), "This feature is not yet ready.");

    messages.answer(MessageBox::AnswerNo);
    // bookmarks.addnew asks the user and adds the page only on Yes; the noprompt form does not
    // ask.
    EXPECT_FALSE(run("nic:bookmarks.addnew").contains("addbookmark"));
    EXPECT_EQ(messages.lastText(), "Add the current page to Kelvane bookmarks?");
    messages.answer(MessageBox::AnswerYes);
    EXPECT_TRUE(run("nic:bookmarks.addnew").contains("addbookmark"));
}

TEST_F(NicCommandsTest, ShellCommandAsksAndRunsWithoutAShell) {
    messages.clear();
    // A blank program name is dropped before any question is asked.
    EXPECT_FALSE(run("nic:surf.shell(  )").join(' ').contains("start:"));
    EXPECT_TRUE(messages.shown().isEmpty());

    messages.answer(MessageBox::AnswerNo);
    EXPECT_FALSE(run("nic:surf.shell(xterm)").join(' ').contains("start:"));
    EXPECT_EQ(messages.lastText(),
              "\nThe following application will be executed: xterm\n\nContinue?");
    EXPECT_EQ(messages.shown().last().title, "External window application execution request");

    messages.answer(MessageBox::AnswerYes);
    const QStringList log = run("nic:surf.shell(echo 'a b';rm -rf x $HOME `id`)");
    // Worked example: the text is lowercased ($HOME becomes $home) and split with shell-style
    // quoting, so 'a b';rm joins into the one word "a b;rm", while ;, $ and backticks stay literal
    // characters in the arguments given to startProgram.
    EXPECT_TRUE(log.contains("start:echo|a b;rm|-rf|x|$home|`id`")) << qPrintable(log.join(','));

    // A program that cannot be started: the error is shown and the busy display still stops.
    host->startWorks = false;
    messages.answer(MessageBox::AnswerYes);
    const QStringList failed = run("nic:surf.shell(/no/such/program)");
    EXPECT_EQ(failed.first(), "busy");
    // The failed start still ends with idle, and the processing error is shown.
    EXPECT_EQ(failed.last(), "idle") << qPrintable(failed.join(','));
    EXPECT_TRUE(messages.lastText().startsWith("An error occurred while processing the"));
}

// A command whose argument cannot be used fails as a whole: the user is told, and the busy
// display stops.
TEST_F(NicCommandsTest, ArgumentsThatCannotBeUsedAreReported) {
    messages.answer(MessageBox::AnswerYes);
    for (const char* address :
         {"nic:reload2.main(soon)", "nic:surf.shell(xterm 'unclosed)", "nic:nav.main(unclosed"}) {
        messages.clear();
        const QStringList log = run(address);
        // Equal counts of busy and idle show that every busy display started is also stopped, even
        // when an argument fails.
        EXPECT_EQ(log.count("busy"), log.count("idle")) << address;
        EXPECT_TRUE(messages.lastText().startsWith("An error occurred while processing the"))
            << address;
        EXPECT_FALSE(log.join(' ').contains("start:")) << address;
    }
    EXPECT_TRUE(host->page.navigations.isEmpty());
    messages.clear();
    // Spaces around the number are trimmed, so the page gets Refresh2 with 3.
    run("nic:reload2.main( 3 )");
    EXPECT_TRUE(host->page.calls.contains("Refresh2:3"));
    EXPECT_TRUE(messages.shown().isEmpty());
}

// A web page may navigate and show messages freely, but whatever changes the user's data or
// starts a program asks first, naming the site; the program's own pages and local files and the
// user (no page at all) are not asked.
TEST_F(NicCommandsTest, CommandsFromWebPagesAskFirst) {
    // A default Sender stands for the user; the others carry two flags and the address of the page
    // that sent the command.
    const cBrowser::Sender user;
    const cBrowser::Sender web{true, false, "https://evil.example:8443/a/b?c=d#e"};
    const cBrowser::Sender frame{true, true, "res://kv30plus.dll/gohome.htm"};
    const cBrowser::Sender own{true, false, "res://kv30plus.dll/site/help.htm"};
    const cBrowser::Sender file{true, false, "file:///tmp/kv/bookmarks.htm"};
    // The question names only the scheme, host and port, never the path or query of the sender's
    // address.
    const QString site = "https://evil.example:8443";
    const struct Case {
        QString address;
        cBrowser::Sender sender;
        QString asked;  // the site named in the question; empty: no question of this kind
        QString effect; // what the command does once allowed
    } cases[] = {
        {"nic:bookmarks.addnew.noprompt", web, site, "addbookmark"},
        {"nic:bookmarks.addnew", web, site, "addbookmark"},
        {"nic:options.showinternet", web, site, "inetopts"},
        {"nic:options.showsyncronize", web, site, "sync"},
        {"nic:surf.shell(xterm -e top)", web, site, "start:xterm|-e|top"},
        {"nic:bookmarks.addnew.noprompt", frame, "A frame in the web page res://", "addbookmark"},
        {"nic:bookmarks.addnew.noprompt",
         {true, false, "about:blank"},
         "about:blank",
         "addbookmark"},
        {"nic:bookmarks.addnew.noprompt", {true, false, ""}, "(no address)", "addbookmark"},
        {"nic:bookmarks.addnew.noprompt", own, "", "addbookmark"},
        {"nic:bookmarks.addnew.noprompt", file, "", "addbookmark"},
        {"nic:bookmarks.addnew.noprompt", user, "", "addbookmark"},
        {"nic:options.showinternet", own, "", "inetopts"},
        {"nic:options.showsyncronize", file, "", "sync"},
        {"nic:test", web, "", ""},
        {"nic:msg.display(hi)", web, "", ""},
        {"nic:nav.main(http://a.example/)", web, "", ""},
        {"nic:icq.form.display", web, "", "icq"},
    };
    for (const Case& c : cases) {
        // Each case runs first with No and then with Yes, each time from a cleared log and message
        // list, so both refusal and approval are checked.
        for (const MessageBox::Answer answer : {MessageBox::AnswerNo, MessageBox::AnswerYes}) {
            messages.clear();
            messages.answer(answer);
            host->log.clear();
            ExecuteNicCommand(c.address, *host, c.sender);
            const QString what = c.address + " from " + c.sender.address;
            const bool asked =
                !messages.shown().isEmpty() && messages.shown().first().text.contains(" asks to ");
            EXPECT_EQ(asked, !c.asked.isEmpty()) << qPrintable(what);
            if (!asked) continue;
            const auto& question = messages.shown().first();
            EXPECT_TRUE(question.text.contains(c.asked)) << qPrintable(question.text);
            EXPECT_FALSE(question.text.contains("/a/b")) << qPrintable(question.text);
            EXPECT_EQ(question.buttons, MessageBox::YesNo);
            // The second button, No, is the default.
            EXPECT_EQ(question.defaultButton, MessageBox::DefaultSecond);
            // One question only, and the command runs only on Yes.
            EXPECT_EQ(messages.shown().size(), 1) << qPrintable(what);
            EXPECT_EQ(host->log.contains(c.effect), answer == MessageBox::AnswerYes)
                << qPrintable(what);
            // Whether the command is allowed or refused, the run still ends by writing the page
            // location to the address box.
            EXPECT_EQ(host->log.last(), "address:http://site.example/dir/page.html");
        }
    }
    // The shell question names the program; an empty one asks nothing.
    messages.clear();
    messages.answer(MessageBox::AnswerNo);
    ExecuteNicCommand("nic:surf.shell(xterm -e top)", *host, web);
    // The program text is trimmed and shown after the site, ended with a full stop.
    EXPECT_EQ(messages.lastText(), "The web page https://evil.example:8443 asks to run this "
                                   "program: xterm -e top.\n\nAllow it?");
    messages.clear();
    // A program name that is only a space asks nothing when sent from a web page, just as when it
    // comes from the user.
    ExecuteNicCommand("nic:surf.shell( )", *host, web);
    EXPECT_TRUE(messages.shown().isEmpty());
}

// The question a web page's command gets says what the command would do.
TEST_F(NicCommandsTest, EachQuestionSaysWhatItsCommandDoes) {
    const cBrowser::Sender web{true, false, "https://w.example/page"};
    const struct {
        QString address, action;
    } cases[] = {
        {"nic:bookmarks.addnew", "add the current page to your Kelvane bookmarks"},
        {"nic:bookmarks.addnew.noprompt", "add the current page to your Kelvane bookmarks"},
        {"nic:options.showinternet", "open the network settings of your desktop"},
        {"nic:options.showsyncronize", "start the file synchronization program"},
        {"nic:surf.shell(  xterm -e top  )", "run this program: xterm -e top"},
    };
    for (const auto& c : cases) {
        messages.clear();
        messages.answer(MessageBox::AnswerNo);
        ExecuteNicCommand(c.address, *host, web);
        ASSERT_EQ(messages.shown().size(), 1) << qPrintable(c.address);
        EXPECT_EQ(messages.lastText(),
                  "The web page https://w.example asks to " + c.action + ".\n\nAllow it?");
    }
}

// What a page puts into the shell question or its message is shown as it is, never as markup
// that could hide most of the command: checked on the real dialogs.
TEST_F(NicCommandsTest, PageTextIsShownAsPlainTextInRealDialogs) {
    // DialogMessageBox shows real QMessageBox dialogs, so the checks read the label that a user
    // would see.
    DialogMessageBox dialogs;
    FakeNicHost real(*library, dialogs);
    const struct {
        QString address, shown;
    } cases[] = {
        {"nic:surf.shell(<h1>harmless</h1><!-- rm -rf x -->)",
         "<h1>harmless</h1><!-- rm -rf x -->"},
        {"nic:msg.display(<b>hello</b><br><i>world</i>)", "<b>hello</b><br><i>world</i>"},
    };
    for (const auto& c : cases) {
        QString text;
        // Starts as RichText, so the format check fails if no dialog was found.
        Qt::TextFormat format = Qt::RichText;
        // ExecuteNicCommand blocks in the modal dialog, and the zero-delay timer fires once the
        // dialog's own event loop runs; the lambda reads the label, then closes the dialog with
        // No, or with Ok when there is no No button, which refuses the shell command.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            if (auto* label = box->findChild<QLabel*>("qt_msgbox_label")) {
                text = label->text();
                format = label->textFormat();
            }
            QAbstractButton* no = box->button(QMessageBox::No);
            (no ? no : box->button(QMessageBox::Ok))->click();
        });
        ExecuteNicCommand(c.address, real);
        EXPECT_TRUE(text.contains(c.shown)) << qPrintable(text);
        EXPECT_EQ(format, Qt::PlainText) << qPrintable(c.address);
        // No answer was Yes, so no program starts.
        EXPECT_FALSE(real.log.join(' ').contains("start:"));
    }
}

TEST_F(NicCommandsTest, MalformedCommandShowsTheErrorAndSkipsTheTail) {
    const QStringList log = run("nic:surf.to(http://unclosed");
    EXPECT_EQ(messages.lastText(), "An error occurred while processing the\nKelvane Internal "
                                   "Commands. They will\nnot be processed.");
    EXPECT_EQ(messages.shown().last().icon, MessageBox::Exclamation);
    // The error stops the command before the address box is written.
    EXPECT_FALSE(log.join(' ').contains("address:"));
    EXPECT_TRUE(host->page.navigations.isEmpty());
    // Huge and odd arguments neither crash nor hang.
    run("nic:msg.display(" + QString(100000, 'x') + ")");
    run(QString("nic:") + QChar(1) + "\x7f(((");
}

TEST(NicStatusText, ViewNames) {
    EXPECT_EQ(GetNicStatusText("nic:winfo.activate(1)"), "View Bookmarks");
    EXPECT_EQ(GetNicStatusText("nic:winfo.activate(4)"), "View Compare");
    // An unknown view number falls back to "View " followed by the whole address.
    EXPECT_EQ(GetNicStatusText("nic:winfo.activate(9)"), "View nic:winfo.activate(9)");
    // Commands other than winfo.activate give empty text.
    EXPECT_EQ(GetNicStatusText("nic:nav.home"), "");
}

TEST(SplitCommandLine, ShellWords) {
    // Double and single quotes group words, a backslash escapes the space after it, and a run of
    // spaces separates like a single one.
    EXPECT_EQ(SplitCommandLine("prog a  \"b c\" 'd e' f\\ g"),
              QStringList({"prog", "a", "b c", "d e", "f g"}));
    // An unbalanced quote gives no words at all rather than a partial list.
    EXPECT_TRUE(SplitCommandLine("prog \"unbalanced").isEmpty());
    // A pair of empty quotes gives one empty word, not an empty list.
    EXPECT_EQ(SplitCommandLine("\"\""), QStringList{""});
}
