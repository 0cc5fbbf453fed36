// A real window in the real engine: a page's full-screen button, and a page in the mini browser
// that closes its window.
#include "pagecontrol/WebBrowser.h"
#include "pagecontrol/WebBrowserPage.h"
#include "support/LibraryFixture.h"
#include "support/PageScript.h"
#include "support/WaitFor.h"
#include "toolbars/MainBars.h"
#include "window/BrowserApp.h"
#include "window/BrowserExtras.h"
#include "window/frmBrowser.h"

#include <QPointer>
#include <QTest>
#include <QUrl>
#include <QWebEnginePage>

namespace {

class ExtrasEngineTest : public LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        install();
        shell = std::make_unique<ShellMessages>(runtimeDir());
        ASSERT_TRUE(shell->start());
        StartupEnvironment env{programDir(), "kelvane", {}, "1.00"};
        app = std::make_unique<BrowserApp>(
            *library, messages, *shell,
            [](QWidget* parent) -> cBrowser* { return new WebBrowser(parent); }, env);
    }
    void TearDown() override {
        app.reset();
        shell.reset();
        LibraryTest::TearDown();
    }
    static bool loaded(cBrowser* web, const QString& url) {
        return waitFor([&] { return web->LocationURL() == url && !web->Busy(); });
    }
    static QVariant js(cBrowser* web, const QString& script) {
        return runScript(static_cast<WebBrowser*>(web)->page(), script);
    }
    std::unique_ptr<ShellMessages> shell;
    std::unique_ptr<BrowserApp> app;
};

TEST_F(ExtrasEngineTest, AVideosFullScreenButtonEntersAndLeavesFullScreen) {
    const QString page =
        QUrl::fromLocalFile(writeFile("video.htm",
                                      "<html><body style='margin:0'><button id='b' "
                                      "style='position:absolute;left:0;top:0;width:300px;"
                                      "height:200px' onclick=\"document.documentElement."
                                      "requestFullscreen()\">Full screen</button></body></html>"))
            .toString();
    app->setCommandLine(page);
    QPointer<frmBrowser> w = app->openWindow();
    ASSERT_TRUE(w);
    ASSERT_TRUE(loaded(w->web1(), page));
    ASSERT_TRUE(waitFor([&] { return js(w->web1(), "document.readyState") == "complete"; }));
    QWidget* view = w->web1()->focusProxy();
    QWidget* input = view && view->focusProxy() ? view->focusProxy() : view;
    ASSERT_TRUE(input);
    QTest::mouseClick(input, Qt::LeftButton, {}, QPoint(40, 40));
    ASSERT_TRUE(waitFor([&] { return w->extras()->currentMode() == ScreenMode::FullScreen; }));
    EXPECT_TRUE(w->isFullScreen());
    EXPECT_TRUE(w->fullScreen());
    // The page's own way out (Esc, or its button again) leaves it the same way. (The page is
    // told it is full screen a moment after the window is: leaving before that is refused.)
    ASSERT_TRUE(waitFor([&] { return js(w->web1(), "!!document.fullscreenElement").toBool(); }));
    js(w->web1(), "document.exitFullscreen()");
    ASSERT_TRUE(waitFor([&] { return w->extras()->currentMode() == ScreenMode::Normal; }));
    EXPECT_FALSE(w->isFullScreen());
    // The page leaves its full screen a moment after the window: a click before that would only
    // ask for the full screen it still has.
    ASSERT_TRUE(waitFor([&] { return !js(w->web1(), "!!document.fullscreenElement").toBool(); }));

    // F11 while the page is full screen takes the page out of it too.
    QTest::mouseClick(input, Qt::LeftButton, {}, QPoint(40, 40));
    ASSERT_TRUE(waitFor([&] { return w->extras()->currentMode() == ScreenMode::FullScreen; }));
    ASSERT_TRUE(waitFor([&] { return js(w->web1(), "!!document.fullscreenElement").toBool(); }));
    int pageLeft = 0; // the page's own requests to leave full screen
    QObject::connect(w->web1(), &cBrowser::WindowFeatureChange, [&](WindowFeature kind, int value) {
        if (kind == WindowFeature::FullScreen && value == 0) ++pageLeft;
    });
    w->runMenuCommand("04FullScreen");
    EXPECT_EQ(w->extras()->currentMode(), ScreenMode::Normal);
    EXPECT_TRUE(waitFor([&] { return !js(w->web1(), "!!document.fullscreenElement").toBool(); }));
    // The engine's word that the page has left comes after the window has: it changes nothing.
    ASSERT_TRUE(waitFor([&] { return pageLeft > 0; }));
    EXPECT_EQ(w->extras()->currentMode(), ScreenMode::Normal);
    w->close();
}

TEST_F(ExtrasEngineTest, APageClosingItsWindowInTheMiniBrowserHidesOnlyTheFrame) {
    const QString page =
        QUrl::fromLocalFile(writeFile("close.htm", "<title>Closer</title><p>bye")).toString();
    QPointer<frmBrowser> w = app->openWindow();
    ASSERT_TRUE(w);
    w->setBarVisible("MiniBrowser", true);
    cBrowser* mini = w->extras()->webMini();
    ASSERT_TRUE(mini);
    mini->Navigate(page);
    ASSERT_TRUE(loaded(mini, page));
    js(mini, "window.close()");
    ASSERT_TRUE(waitFor([&] { return !w->extras()->mini()->isVisible(); }));
    EXPECT_FALSE(w->bars()->BarVisible("MiniBrowser"));
    // A close of the window would have been queued in answer to the page: whatever was queued
    // has been done, the deletions it asked for too, once the page has answered since.
    EXPECT_EQ(js(mini, "document.title"), "Closer");
    handlePostedEvents();
    ASSERT_FALSE(w.isNull());
    EXPECT_TRUE(w->isVisible());
    w->close();
}

} // namespace
