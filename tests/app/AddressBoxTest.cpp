// The address box of a real browser window over the engine.
#include "pagecontrol/WebBrowser.h"
#include "pagecontrol/WebBrowserPage.h"
#include "platform/KVLibrary.h"
#include "platform/ShellMessages.h"
#include "support/LibraryFixture.h"
#include "support/LocalHttpServer.h"
#include "support/PageScript.h"
#include "window/BrowserApp.h"
#include "window/frmBrowser.h"

#include <QComboBox>
#include <QTest>
#include <QUrl>

class AddressBoxTest : public LibraryTest {};

// After Enter the box shows the cleaned address at the top of the recent list, also when the
// engine reports no new title for the page (a jump within the page).
TEST_F(AddressBoxTest, EnterLeavesTheCleanedAddressInTheBox) {
    install();
    const QString page =
        QUrl::fromLocalFile(writeFile("pages/a.htm", "<title>A</title><p id=top>a")).toString();

    ShellMessages shell(runtimeDir());
    ASSERT_TRUE(shell.start());
    StartupEnvironment env{programDir(), "kelvane", {}, "1.00"};
    BrowserApp app(
        *library, messages, shell,
        [](QWidget* parent) -> cBrowser* { return new WebBrowser(parent); }, env);
    app.setCommandLine(page);
    frmBrowser* window = app.openWindow();
    ASSERT_TRUE(window);
    cBrowser* web = window->web1();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return window->windowTitle().startsWith("A - ") && !web->Busy(); }, 20000));

    QStringList titles;
    QObject::connect(web, &cBrowser::TitleChange, [&](const QString& title, const QString& url) {
        titles << title + "|" + url;
    });
    int completed = 0;
    QObject::connect(web, &cBrowser::NavigateComplete, [&] { ++completed; });
    const QString typed = "  FILE://" + page.mid(7) + "#top";
    window->cboAddress()->setEditText(typed);
    window->cboAddress_KeyPress(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return completed > 0 && !web->Busy(); }, 20000));
    // The page answers a script once it is past the jump: a title change the jump brought,
    // if any, has come in before the answer.
    runScript(static_cast<WebBrowser*>(web)->page(), "document.title");

    EXPECT_TRUE(titles.isEmpty()) << titles.join(", ").toStdString();
    EXPECT_EQ(window->recentAddresses().pages().first().address, page);
    EXPECT_EQ(window->cboAddress()->itemText(0), page);
    EXPECT_EQ(window->cboAddress()->currentText(), page);
    window->close();
}

// Typed text that is no address searches (here a local stand-in for the search service); no
// message box comes up.
TEST_F(AddressBoxTest, TextThatIsNoAddressSearches) {
    install();
    OneAnswerServer server("200 OK", "<title>Results</title><p>found");
    set(KVLibrary::SitesKey, "searchquery", server.address() + "find?q=%s");
    ShellMessages shell(runtimeDir());
    ASSERT_TRUE(shell.start());
    StartupEnvironment env{programDir(), "kelvane", {}, "1.00"};
    BrowserApp app(
        *library, messages, shell,
        [](QWidget* parent) -> cBrowser* { return new WebBrowser(parent); }, env);
    app.setCommandLine(QUrl::fromLocalFile(writeFile("start.htm", "<title>S</title>")).toString());
    frmBrowser* window = app.openWindow();
    ASSERT_TRUE(window);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->windowTitle().startsWith("S - "); }, 20000));

    window->cboAddress()->setEditText("rock music");
    window->cboAddress_KeyPress(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return server.requests.contains("GET /find?q=rock%20music HTTP/1.1"); }, 20000))
        << server.requests.join("\n").toStdString();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return window->windowTitle().startsWith("Results - "); }, 20000));
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.lastText().toStdString();
    window->close();
}
