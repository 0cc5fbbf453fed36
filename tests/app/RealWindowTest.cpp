// The main window over the real engine: pages drive it through internal command addresses,
// and its busy display, Stop button and caption follow what really loads.
#include "history/HistoryDate.h"
#include "history/HistoryFile.h"
#include "history/HistoryRecord.h"
#include "navigation/StatusPanels.h"
#include "pagecontrol/FindBar.h"
#include "pagecontrol/SecurityFlags.h"
#include "pagecontrol/WebBrowser.h"
#include "pagecontrol/WebBrowserPage.h"
#include "platform/KVLibrary.h"
#include "platform/ShellMessages.h"
#include "support/LibraryFixture.h"
#include "support/LocalHttpServer.h"
#include "support/PageScript.h"
#include "support/WaitFor.h"
#include "window/BrowserApp.h"
#include "window/frmBrowser.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTest>
#include <QUrl>

class RealWindowTest : public LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        install();
        shell = std::make_unique<ShellMessages>(runtimeDir());
        ASSERT_TRUE(shell->start());
    }
    void TearDown() override {
        if (window) window->close();
        QCoreApplication::processEvents();
        app.reset();
        shell.reset();
        LibraryTest::TearDown();
    }
    // The first window, showing `address` once it has loaded.
    void open(const QString& address) {
        app.reset();
        StartupEnvironment env{programDir(), "kelvane", {}, "1.00"};
        app = std::make_unique<BrowserApp>(
            *library, messages, *shell,
            [](QWidget* parent) -> cBrowser* { return new WebBrowser(parent); }, env);
        app->setCommandLine(address);
        window = app->openWindow();
        ASSERT_TRUE(window);
        web = static_cast<WebBrowser*>(window->web1());
        ASSERT_TRUE(waitFor([&] { return web->LocationURL() == address && idle(); }))
            << web->LocationURL().toStdString();
    }
    bool idle() const { return !web->Busy() && !window->busy() && !window->buttonEnabled("Stop"); }
    void js(const QString& script) { web->page()->runJavaScript(script); }

    std::unique_ptr<ShellMessages> shell;
    std::unique_ptr<BrowserApp> app;
    frmBrowser* window = nullptr;
    WebBrowser* web = nullptr;
};

// A command link moves the main page, from a local page as from a web site's.
TEST_F(RealWindowTest, ClickedCommandLinkMovesTheMainPage) {
    // The command's argument arrives lower-cased: the target is our own home page.
    const QString target = QStringLiteral("res://kv30plus.dll/gohome.htm");
    const QByteArray page =
        "<title>First</title><a id=go href=\"nic:surf.to(" + target.toUtf8() + ")\">go</a>";
    OneAnswerServer server("200 OK", page);
    const QString local = QUrl::fromLocalFile(writeFile("pages/first.html", page)).toString();
    for (const QString& first : {local, server.address()}) {
        open(first);
        js(QStringLiteral("document.getElementById('go').click();"));
        ASSERT_TRUE(waitFor([&] { return web->LocationURL() == target && idle(); }))
            << first.toStdString() << " " << web->LocationURL().toStdString();
        // The completed page went into the window's recent pages, newest first.
        ASSERT_TRUE(waitFor([&] { return window->recentAddresses().pages().size() == 2; }));
        EXPECT_EQ(window->recentAddresses().pages().first().address, target);
        EXPECT_TRUE(messages.shown().isEmpty());
        window->close();
        window = nullptr;
        QCoreApplication::processEvents();
    }
}

// A frame added after the page has loaded, and a page opened in the side panel, leave the
// window idle.
TEST_F(RealWindowTest, FramesAndTheSidePanelDoNotMakeTheWindowBusy) {
    const QString side =
        QUrl::fromLocalFile(writeFile("side.html", "<title>Side</title>")).toString();
    OneAnswerServer server("200 OK", "<title>Framed</title><a id=side href=\"nicsurfto:" +
                                         side.toUtf8() + "\">side</a>");
    open(server.address());
    js("var f = document.createElement('iframe'); f.onload = function () { document.title = "
       "'Frame loaded'; }; f.src = '/frame'; document.body.appendChild(f);");
    ASSERT_TRUE(waitFor([&] { return web->LocationName() == "Frame loaded"; }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(idle());

    js(QStringLiteral("document.getElementById('side').click();"));
    ASSERT_TRUE(waitFor(
        [&] { return window->webInfo()->LocationURL() == side && !window->webInfo()->Busy(); }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(idle());
}

// A failed load ends the busy display and the Stop button, shows the program's caption, and
// is not kept as the page to come back to.
TEST_F(RealWindowTest, FailedLoadLeavesTheWindowIdleAndIsNotTheLastPage) {
    const QString first =
        QUrl::fromLocalFile(writeFile("first.html", "<title>First</title>")).toString();
    setUser("User LastPage", first);
    open(first);
    quint16 port = 0;
    {
        QTcpServer closed;
        closed.listen(QHostAddress::LocalHost);
        port = closed.serverPort();
    }
    const QString failing = QString("http://127.0.0.1:%1/").arg(port);
    web->Navigate(failing);
    ASSERT_TRUE(waitFor([&] { return web->ConnectionState() == PageConnection::Error && idle(); }))
        << "busy " << window->busy() << " stop " << window->buttonEnabled("Stop");
    // The error page answers a script once it is shown: its own title has come in by then.
    runScript(web->page(), "document.title");
    EXPECT_EQ(window->windowTitle(), "Kelvane Browser");
    EXPECT_FALSE(window->Status1()->panelVisible(StatusPanel::Secure));
    window->close();
    window = nullptr;
    QCoreApplication::processEvents();
    EXPECT_EQ(get("\\KelvaneBrowser\\Users\\Default", "User LastPage").toString(), first);
}

// A page that only changes its fragment keeps one history record, updated where it stands.
TEST_F(RealWindowTest, FragmentChangesKeepOneHistoryRecord) {
    const QString page =
        QUrl::fromLocalFile(writeFile("steps.html", "<title>Steps</title><p>steps")).toString();
    open(page);
    HistoryFile history(programDir() + "kvh_Default.dat");
    const auto visits = [&] {
        QList<HistoryRecord> live;
        return history.ReadLiveRecords(live) && live.size() == 1 ? live[0].visitCount : -1;
    };
    ASSERT_TRUE(waitFor([&] { return visits() == 1; }));
    const int steps = 30;
    for (int i = 1; i <= steps; ++i) {
        const QString step = "step" + QString::number(i);
        js("location.hash = '" + step + "';");
        // Every fragment change is a completed page the window records.
        ASSERT_TRUE(waitFor([&] { return visits() == i + 1; })) << i << " " << visits();
    }
    EXPECT_EQ(web->LocationURL(), page + "#step30");
    EXPECT_EQ(QFileInfo(history.path()).size(), 2 * 371);
}

// Esc closes the find bar (the window's own Esc, Stop, does not take the key from it).
TEST_F(RealWindowTest, EscapeClosesTheFindBar) {
    open(QUrl::fromLocalFile(writeFile("pages/find.html", "<title>Find</title><p>needle"))
             .toString());
    web->ShowFind(window);
    auto* bar = window->findChild<FindBar*>();
    ASSERT_TRUE(bar);
    ASSERT_TRUE(bar->isVisible());
    bar->activateWindow();
    ASSERT_TRUE(waitFor([&] { return QApplication::activeWindow() == bar; }, 5000));
    QWidget* focused = QApplication::focusWidget();
    ASSERT_TRUE(focused && bar->isAncestorOf(focused));
    QTest::keyClick(focused, Qt::Key_Escape);
    EXPECT_TRUE(waitFor([&] { return !bar->isVisible(); }, 5000));
}

// A long history in the side panel: where the panel runs scripts the page brings its later
// entries in by itself as they are scrolled to, and a link far down the list opens in the main
// pane as any other; where it runs none, every entry is plain markup of the page.
TEST_F(RealWindowTest, LongHistoryInTheSidePanel) {
    constexpr int kEntries = 2500;
    QByteArray records = HistoryHeaderRecord();
    const double today = ToHistoryDate(QDateTime::currentDateTime()); // nothing expires
    for (int i = 1; i <= kEntries; ++i)
        records += MakeHistoryRecord(
            QUrl::fromLocalFile(root() + "/pages/p" + QString::number(i) + ".html").toEncoded(),
            "Page " + QByteArray::number(i), today, today, 1);
    writeFile("prog/kvh_Default.dat", records);
    const QString target =
        QUrl::fromLocalFile(writeFile("pages/p500.html", "<title>500</title>")).toString();
    const QString start =
        QUrl::fromLocalFile(writeFile("pages/start.html", "<title>Start</title>")).toString();
    // The page the panel shows, once it has loaded.
    const auto panelPage = [&] {
        auto* info = static_cast<WebBrowser*>(window->webInfo());
        EXPECT_TRUE(
            waitFor([&] { return info->LocationURL().contains("kvt_hst") && !info->Busy(); }));
        QFile file(QUrl(info->LocationURL()).toLocalFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };

    open(start);
    window->WebInfoCombo_Click(2);
    const QByteArray scripted = panelPage();
    EXPECT_TRUE(scripted.contains("text/x-kelvane-entries"));
    auto* info = static_cast<WebBrowser*>(window->webInfo());
    const auto panelJs = [&](const QString& script) { return runScript(info->page(), script); };
    // Scrolled down to each block still to come in, until all have (the start page's visit is
    // the newest entry).
    ASSERT_TRUE(waitFor([&] {
        return panelJs("(() => { const later = document.querySelector('div.later');"
                       " if (later) later.scrollIntoView(); return !later; })()")
            .toBool();
    }));
    EXPECT_EQ(panelJs("document.querySelectorAll('li').length").toInt(), kEntries + 1);
    EXPECT_EQ(panelJs("(() => { const li = document.querySelectorAll('li')[2001];"
                      " const a = li.querySelector('a'); a.scrollIntoView(); a.click();"
                      " return a.textContent + ' ' + (li.parentElement.start +"
                      "   [...li.parentElement.children].indexOf(li)); })()")
                  .toString(),
              "Page 500 2002");
    ASSERT_TRUE(waitFor([&] { return web->LocationURL() == target && idle(); }))
        << web->LocationURL().toStdString();
    EXPECT_TRUE(window->HistoryShown());
    window->close();
    window = nullptr;
    QCoreApplication::processEvents();

    setUser("Download Ctrl", SecurityFlags::EngineDefaultDownloadCtrl | SecurityFlags::DlNoScripts);
    open(start);
    window->WebInfoCombo_Click(2);
    const QByteArray plain = panelPage();
    EXPECT_FALSE(plain.contains("<script"));
    // The start page and entry 500 moved to the top with their visits.
    EXPECT_EQ(plain.count("<li>"), kEntries + 1);
}
