// A page drives the real browser window through an internal command address.
#include "platform/KVLibrary.h"
#include "platform/ShellMessages.h"
#include "platform/WebBrowser.h"
#include "platform/WebBrowserPage.h"
#include "support/LibraryFixture.h"
#include "window/BrowserApp.h"
#include "window/frmBrowser.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QUrl>

namespace {
// Runs the event loop in slices of 20 ms until done() is true. Returns false once ms milliseconds
// pass without it.
bool waitFor(const std::function<bool()>& done, int ms = 20000) {
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}
} // namespace

class CommandLinkTest : public LibraryTest {};

TEST_F(CommandLinkTest, ClickedCommandLinkMovesTheMainPage) {
    install();
    // The command's argument arrives lower-cased: the target is our own home page.
    const QString second = QStringLiteral("res://kv30plus.dll/gohome.htm");
    // The first page holds one link whose address is an internal command naming the second
    // address.
    const QString first =
        QUrl::fromLocalFile(
            writeFile("pages/first.html", "<title>First</title><a id=go href=\"nic:surf.to(" +
                                              second.toUtf8() + ")\">go</a>"))
            .toString();

    ShellMessages shell(runtimeDir());
    ASSERT_TRUE(shell.start());
    StartupEnvironment env{programDir(), "kelvane", {}, "1.00"};
    BrowserApp app(
        *library, messages, shell,
        [](QWidget* parent) -> cBrowser* { return new WebBrowser(parent); }, env);
    app.setCommandLine(first);
    frmBrowser* window = app.openWindow();
    ASSERT_TRUE(window);
    auto* web = static_cast<WebBrowser*>(window->web1());
    // The click waits until the first page has finished loading, so it lands on the finished page.
    ASSERT_TRUE(waitFor([&] { return web->LocationURL() == first && !web->Busy(); }));

    // The link is clicked by script, so the command reaches the browser through the page's own
    // navigation.
    web->page()->runJavaScript(QStringLiteral("document.getElementById('go').click();"));
    ASSERT_TRUE(waitFor([&] { return web->LocationURL() == second && !web->Busy(); }))
        << web->LocationURL().toStdString();
    // The completed page went into the window's recent pages, newest first.
    ASSERT_TRUE(waitFor([&] { return window->recentAddresses().pages().size() == 2; }));
    EXPECT_EQ(window->recentAddresses().pages().first().address, second);
    // The command runs without bringing up any message box.
    EXPECT_TRUE(messages.shown().isEmpty());
    window->close();
}
