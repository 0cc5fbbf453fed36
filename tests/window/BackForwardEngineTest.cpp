// Back and Forward of a real window in the real engine: they follow the window's own trail (what
// their tool tips show), not the engine's history.
#include "commands/MainMenus.h"
#include "pagecontrol/WebBrowser.h"
#include "support/LibraryFixture.h"
#include "support/WaitFor.h"
#include "toolbars/MainBars.h"
#include "toolbars/cToolbar.h"
#include "window/BrowserApp.h"
#include "window/frmBrowser.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QUrl>

class BackForwardEngineTest : public LibraryTest {
protected:
    QString pageUrl(const QString& name) {
        return QUrl::fromLocalFile(
                   writeFile("pages/" + name + ".html",
                             "<title>Page " + name.toUtf8() + "</title><p>" + name.toUtf8()))
            .toString();
    }
    // The window shows `url` and has recorded it as the current page of its trail.
    bool shows(frmBrowser* w, const QString& url) {
        return waitFor([&] {
            const BackForwardTrail& trail = w->menus()->trail();
            return w->web1()->LocationURL() == url && !w->web1()->Busy() && trail.current() > 0 &&
                   trail.slot(trail.current()).address == url;
        });
    }
};

TEST_F(BackForwardEngineTest, ButtonsGoWhereTheirTipsSay) {
    install();
    const QString a = pageUrl("A"), b = pageUrl("B"), c = pageUrl("C"), d = pageUrl("D");
    ShellMessages shell(runtimeDir());
    ASSERT_TRUE(shell.start());
    StartupEnvironment env{programDir(), "kelvane", {}, "1.00"};
    BrowserApp app(
        *library, messages, shell,
        [](QWidget* parent) -> cBrowser* { return new WebBrowser(parent); }, env);
    app.setCommandLine(a);
    frmBrowser* w = app.openWindow();
    ASSERT_TRUE(w);
    ASSERT_TRUE(shows(w, a));
    // A, B, C, B again, D: the engine's history runs A B C B D, the trail holds A B C D.
    for (const QString& next : {b, c, b, d}) {
        w->web1()->Navigate(next);
        ASSERT_TRUE(shows(w, next)) << w->web1()->LocationURL().toStdString();
    }
    cToolbar* bar = w->bars()->mainToolbar();
    EXPECT_EQ(bar->ButtonToolTip("Back"), "Back to: Page C");
    ASSERT_TRUE(w->buttonEnabled("Back"));

    bar->PressButton("Back");
    ASSERT_TRUE(shows(w, c)) << w->web1()->LocationURL().toStdString();
    EXPECT_EQ(bar->ButtonToolTip("Back"), "Back to: Page B");
    EXPECT_EQ(bar->ButtonToolTip("Forward"), "Forward to: Page D");

    w->runMenuCommand("0EForward"); // the GoNet menu goes the same way
    ASSERT_TRUE(shows(w, d)) << w->web1()->LocationURL().toStdString();
    EXPECT_FALSE(w->buttonEnabled("Forward"));
    EXPECT_TRUE(messages.shown().isEmpty());
    w->close();
}
