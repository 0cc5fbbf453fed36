// The main window's screen modes, mini browser, Open Location and ICQ form over fake page
// controls.
#include "WindowFixture.h"
#include "icq/frmICQ.h"
#include "navigation/NicCommands.h"
#include "navigation/StatusPanels.h"
#include "openlocation/frmOpen.h"
#include "panels/WebInfoPanel.h"
#include "support/WaitFor.h"
#include "toolbars/MainBars.h"
#include "toolbars/cRebar.h"
#include "toolbars/cToolbar.h"
#include "window/BrowserExtras.h"
#include "window/WindowPlacement.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

class frmBrowserExtrasTest : public WindowTest {
protected:
    // Clears what the page recorded while the window opened, so each test sees only the
    // navigations it causes.
    frmBrowser* open() {
        frmBrowser* w = makeApp().openWindow();
        if (w) page(w)->navigations.clear();
        return w;
    }
    // These helpers use isHidden rather than isVisible, because isHidden reports a widget's own
    // hide regardless of whether its parents are shown.
    static bool rebarShown(frmBrowser* w) { return !w->bars()->rebar()->isHidden(); }
    static bool fullScreenBarShown(frmBrowser* w) {
        return !w->bars()->fullScreenToolbar()->isHidden();
    }
    static bool statusShown(frmBrowser* w) { return !w->Status1()->isHidden(); }
    static bool panelShown(frmBrowser* w) { return !w->WebInfoPanel()->isHidden(); }
};

TEST_F(frmBrowserExtrasTest, F11TwiceReturnsToTheModeItCameFrom) {
    frmBrowser* w = open();
    ASSERT_TRUE(w);
    // Runs the round trip from a normal window and then from a maximised one, reusing the same
    // window.
    for (const bool maximised : {false, true}) {
        if (maximised) w->showMaximized();
        const ScreenMode::Mode start = maximised ? ScreenMode::Maximised : ScreenMode::Normal;
        ASSERT_EQ(w->extras()->currentMode(), start);
        w->runMenuCommand("04FullScreen");
        EXPECT_EQ(w->extras()->currentMode(), ScreenMode::FullScreen);
        EXPECT_TRUE(w->isFullScreen());
        EXPECT_TRUE(fullScreenBarShown(w));
        EXPECT_FALSE(rebarShown(w));
        EXPECT_FALSE(statusShown(w));
        EXPECT_TRUE(w->fullScreen());
        w->runMenuCommand("04FullScreen");
        EXPECT_EQ(w->extras()->currentMode(), start);
        // The second F11 returns to the starting mode, including the maximised state.
        EXPECT_EQ(w->isMaximized(), maximised);
        EXPECT_FALSE(w->isFullScreen());
        EXPECT_FALSE(fullScreenBarShown(w));
        EXPECT_TRUE(rebarShown(w));
        EXPECT_TRUE(statusShown(w));
        // After both passes the stored WindowState is still 0, so toggling full screen does not
        // store the maximised state.
        EXPECT_EQ(get("\\KelvaneBrowser\\Users\\Default", "WindowState").toInt(), 0);
    }
}

TEST_F(frmBrowserExtrasTest, TheaterHidesThePanelAndLeavingRestoresIt) {
    frmBrowser* w = open();
    ASSERT_TRUE(w);
    w->setWebInfoVisible(true);
    ASSERT_TRUE(panelShown(w));
    w->runMenuCommand("04Theater Mode");
    EXPECT_EQ(w->extras()->currentMode(), ScreenMode::Theater);
    EXPECT_TRUE(w->inTheaterMode());
    // Theater hides the WebInfo panel without changing the stored choice, which brings the panel
    // back when theater mode ends.
    EXPECT_FALSE(panelShown(w));
    EXPECT_FALSE(rebarShown(w));
    EXPECT_FALSE(fullScreenBarShown(w));
    EXPECT_FALSE(statusShown(w));
    // The user's choice of the panel stays stored.
    EXPECT_EQ(get("\\KelvaneBrowser\\Users\\Default", "WebInfo Visible").toInt(), 1);
    w->runMenuCommand("04Theater Mode");
    EXPECT_FALSE(w->inTheaterMode());
    EXPECT_EQ(w->extras()->currentMode(), ScreenMode::Normal);
    EXPECT_TRUE(panelShown(w));
    EXPECT_TRUE(statusShown(w));
    EXPECT_TRUE(rebarShown(w));
}

TEST_F(frmBrowserExtrasTest, ClosingInFullScreenKeepsThePlacementItWasEnteredFrom) {
    const QString key = "\\KelvaneBrowser\\Users\\Default";
    // Each pass opens a fresh window and ends with app.reset(), so the stored values come from
    // that pass's close.
    for (const bool maximised : {false, true}) {
        frmBrowser* w = open();
        ASSERT_TRUE(w);
        w->showNormal();
        w->setGeometry(40, 30, 700, 500);
        // Saved from full screen, as from a maximised window: the placement's inner rectangle.
        const QRect n = w->normalGeometry();
        // Converts the normal geometry at 15 twips per pixel, the same string format Save writes.
        const QString normal = WindowPlacement::FormatWindowPos(
            QRect(n.x() * 15, n.y() * 15, n.width() * 15, n.height() * 15));
        if (maximised) w->showMaximized();
        // The maximised pass enters theater mode instead; the assertion below shows that mode is
        // also full-screen.
        w->runMenuCommand(maximised ? "04Theater Mode" : "04FullScreen");
        ASSERT_TRUE(w->isFullScreen());
        ASSERT_NE(w->geometry(), QRect(40, 30, 700, 500));
        w->close();
        // Closing writes the state the mode was entered from, with the normal rectangle rather
        // than the full-screen geometry.
        EXPECT_EQ(get(key, "WindowState").toInt(), maximised ? 1 : 0);
        EXPECT_EQ(get(key, "WindowPos").toString(), normal);
        app.reset();
    }
}

TEST_F(frmBrowserExtrasTest, TheNormalButtonAndThePagesRequests) {
    frmBrowser* w = open();
    ASSERT_TRUE(w);
    w->showMaximized();
    w->runMenuCommand("04FullScreen");
    // The full-screen bar's Normal button returns to the mode entered from, here Maximised.
    w->bars()->fullScreenToolbar()->PressButton("Normal");
    EXPECT_EQ(w->extras()->currentMode(), ScreenMode::Maximised);

    // A video's full-screen button: on, on again (nothing), off.
    FakeBrowser* web = page(w);
    emit web->WindowFeatureChange(WindowFeature::FullScreen, 1);
    EXPECT_EQ(w->extras()->currentMode(), ScreenMode::FullScreen);
    // A repeated enter request while already full screen changes nothing, and a repeated leave
    // request after leaving changes nothing either.
    emit web->WindowFeatureChange(WindowFeature::FullScreen, 1);
    EXPECT_EQ(w->extras()->currentMode(), ScreenMode::FullScreen);
    emit web->WindowFeatureChange(WindowFeature::FullScreen, 0);
    EXPECT_EQ(w->extras()->currentMode(), ScreenMode::Maximised);
    emit web->WindowFeatureChange(WindowFeature::FullScreen, 0);
    EXPECT_EQ(w->extras()->currentMode(), ScreenMode::Maximised);
    // Theater requests from the page return to the same Maximised mode on leaving.
    emit web->WindowFeatureChange(WindowFeature::TheaterMode, 1);
    EXPECT_EQ(w->extras()->currentMode(), ScreenMode::Theater);
    emit web->WindowFeatureChange(WindowFeature::TheaterMode, 0);
    EXPECT_EQ(w->extras()->currentMode(), ScreenMode::Maximised);
}

// Esc leaves full screen and theatre mode (F11 and F12 still do), and entering either shows
// for a few seconds how to leave it. Esc still stops a load.
TEST_F(frmBrowserExtrasTest, EscLeavesFullScreenAndTheaterAndEnteringSaysHow) {
    frmBrowser* w = open();
    ASSERT_TRUE(w);
    w->activateWindow();
    // Key clicks are sent to the window, so it must be active before Esc can reach it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    const struct {
        const char* command;
        ScreenMode::Mode mode;
        const char* hint;
    } cases[] = {
        {"04FullScreen", ScreenMode::FullScreen, "Press Esc or F11 to leave full screen"},
        {"04Theater Mode", ScreenMode::Theater, "Press Esc or F12 to leave theater mode"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        w->runMenuCommand(c.command);
        ASSERT_EQ(w->extras()->currentMode(), c.mode);
        QLabel* hint = w->extras()->leaveHint();
        ASSERT_TRUE(hint);
        EXPECT_TRUE(hint->isVisible());
        EXPECT_EQ(hint->text(), c.hint);
        // Esc returns to Normal and also hides the hint at once.
        QTest::keyClick(w, Qt::Key_Escape);
        EXPECT_EQ(w->extras()->currentMode(), ScreenMode::Normal);
        EXPECT_FALSE(w->isFullScreen());
        EXPECT_FALSE(hint->isVisible());
    }
    // The hint goes by itself; the mode stays.
    w->runMenuCommand("04FullScreen");
    // The hint hides itself after LeaveHintTime. The extra 2000 ms is slack for timer delay.
    EXPECT_TRUE(waitFor([&] { return !w->extras()->leaveHint()->isVisible(); },
                        ScreenMode::LeaveHintTime + 2000));
    EXPECT_EQ(w->extras()->currentMode(), ScreenMode::FullScreen);
    // A load running meanwhile stops too.
    bool cancel = false;
    // A navigation starting on the page enables Stop, so Esc has a load to stop.
    emit page(w)->BeforeNavigate(true, "http://slow.example/", cancel);
    ASSERT_TRUE(w->bars()->mainToolbar()->ButtonEnabled("Stop"));
    // Cleared so the check below sees only what Esc caused.
    page(w)->calls.clear();
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_EQ(w->extras()->currentMode(), ScreenMode::Normal);
    EXPECT_TRUE(page(w)->calls.contains("Stop"));
    // Esc in a framed window only stops.
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_EQ(w->extras()->currentMode(), ScreenMode::Normal);
}

TEST_F(frmBrowserExtrasTest, TheMiniBrowserIsShownWhileItsButtonIsPressed) {
    frmBrowser* w = open();
    ASSERT_TRUE(w);
    cMini* mini = w->extras()->mini();
    ASSERT_TRUE(mini);
    EXPECT_FALSE(mini->isVisible());
    // The mini browser's page control is created only when the mini browser is first shown.
    EXPECT_EQ(w->extras()->webMini(), nullptr); // no second view until it is shown
    w->runMenuCommand("06MiniBrowser");
    EXPECT_TRUE(w->bars()->BarVisible("MiniBrowser"));
    EXPECT_TRUE(mini->isVisible());
    cBrowser* web = w->extras()->webMini();
    ASSERT_NE(web, nullptr);
    EXPECT_TRUE(web->auxiliary());
    EXPECT_EQ(web->hostInfo(), app->state().hostInfo);
    // 100 / 15 is 6 in integer arithmetic, so the mini browser sits 6 pixels below the rebar.
    EXPECT_EQ(mini->y(), w->bars()->rebar()->height() + 100 / 15);

    // The close button hides the mini browser, clears its bar button and stops its page.
    mini->button("x")->click();
    EXPECT_FALSE(mini->isVisible());
    EXPECT_FALSE(w->bars()->BarVisible("MiniBrowser"));
    EXPECT_TRUE(static_cast<FakeBrowser*>(web)->calls.contains("Stop"));

    w->setBarVisible("MiniBrowser", true);
    EXPECT_TRUE(mini->isVisible());
    w->setBarVisible("MiniBrowser", false);
    EXPECT_FALSE(mini->isVisible());
    // Hiding keeps the same page control; it is not recreated on the next show.
    EXPECT_EQ(w->extras()->webMini(), web);
}

TEST_F(frmBrowserExtrasTest, FileOpenGoesWhereTheDialogSays) {
    frmBrowser* w = open();
    ASSERT_TRUE(w);
    const auto openWith = [&](const QString& typed, int button) {
        // runMenuCommand blocks in the modal dialog's event loop. The zero-delay timer fires
        // inside that loop and drives the dialog found as the active modal widget. An ASSERT here
        // only leaves the lambda.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<frmOpen*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            dialog->cboAddress()->setEditText(typed);
            dialog->cmd_Click(button);
        });
        w->runMenuCommand("00Open");
    };
    openWith("http://one.example/", 0);
    // Button 3 cancels, so the second address is neither navigated to nor remembered.
    openWith("http://two.example/", 3); // cancelled
    openWith("HTTP://ONE.example/", 0);
    EXPECT_EQ(page(w)->navigations, (QStringList{"http://one.example/", "HTTP://ONE.example/"}));
    // The two addresses differing only in case give one recent entry, in the form typed last.
    EXPECT_EQ(w->extras()->openMemory().recent.entries(), QStringList{"HTTP://ONE.example/"});

    // The address bar's Browse opens the same dialog, with the recent address chosen.
    QString shown;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<frmOpen*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        shown = dialog->address();
        dialog->cmd_Click(3);
    });
    // Finds the address bar's Browse button by object name.
    w->findChild<QToolButton*>("Browse")->click();
    EXPECT_EQ(shown, "HTTP://ONE.example/");
}

TEST_F(frmBrowserExtrasTest, TheIcqCommandOpensTheFormOnce) {
    set("\\KelvaneBrowser\\Sites", "icq", "http://127.0.0.1:9");
    frmBrowser* w = open();
    ASSERT_TRUE(w);
    ExecuteNicCommand("nic:icq.form.display", *w);
    frmICQ* form = w->extras()->icqForm();
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->isVisible());
    ASSERT_TRUE(form->webICQ());
    EXPECT_TRUE(form->webICQ()->auxiliary());
    // A second display command reuses the open form instead of making another.
    ExecuteNicCommand("nic:icq.form.display", *w);
    EXPECT_EQ(w->extras()->icqForm(), form);

    form->txtICQNUM()->setEditText("42");
    // Sending makes exactly one navigation in the form's own page control, built from the
    // configured site and the Default user.
    form->SendIcqMessage();
    auto* web = static_cast<FakeBrowser*>(form->webICQ());
    ASSERT_EQ(web->navigations.size(), 1);
    EXPECT_TRUE(
        web->navigations.first().startsWith("http://127.0.0.1:9/scripts/WWPMsg.dll?from=Default&"));
}

} // namespace
