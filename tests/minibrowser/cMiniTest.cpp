/*
 * Tests for cMini, a frame holding a second page control, run against a FakeMiniHost that records
 * each host call as a string in its log and hands out a FakeBrowser as the page. Each test builds
 * the frame over a 600 by 400 pixel window. At 15 twips per pixel that window is 9000 by 6000
 * twips, so the frame's twip sizes divide by 15 into pixels. Tests press caption buttons by key
 * with ButtonClick and move the frame with beginDrag, dragBy and endDrag. They then read back
 * positions, host log lines and the messages shown.
 */
#include "minibrowser/cMini.h"
#include "support/FakeBrowser.h"
#include "support/ScriptedMessageBox.h"

#include <QCoreApplication>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Host calls that show something are logged as joined strings, so a test can compare the whole
// sequence with one QStringList.
class FakeMiniHost : public MiniHost {
public:
    ScriptedMessageBox messages;
    QStringList log;
    QString typed, help;
    int pagesMade = 0;
    FakeBrowser* page = nullptr;

    // Counts and keeps each page it makes, so a test can check that the frame asks for a page only
    // once and can reach that page's recorded calls.
    cBrowser* makeMiniPage(QWidget* parent) override {
        ++pagesMade;
        page = new FakeBrowser(parent);
        page->setAuxiliary(true);
        return page;
    }
    MessageBox& miniMessages() override { return messages; }
    // Logs the prompt and answers with whatever the test put in typed; an empty typed stands for
    // the user entering nothing.
    QString askText(const QString& prompt) override {
        log << "ask:" + prompt;
        return typed;
    }
    QString helpFile() override { return help; }
    void showInWebInfo(const QString& caption, const QString& subtitle, const QString& address,
                       const QString& size) override {
        log << QStringList{"panel", caption, subtitle, address, size}.join("|");
    }
    void setWebInfoSubtitle(const QString& text) override { log << "subtitle:" + text; }
    void miniBrowserHidden() override { log << "hidden"; }
};

class cMiniTest : public ::testing::Test {
protected:
    // Where the caption's "X" is, in the window's coordinates.
    static int xButtonLeft(const cMini& mini) {
        // mapTo walks up from the button to the frame's parent, so the result is in window pixels
        // and can be compared with the window's 600 pixel width.
        return mini.button("x")->mapTo(mini.parentWidget(), QPoint(0, 0)).x();
    }
    static int xButtonRight(const cMini& mini) {
        return xButtonLeft(mini) + mini.button("x")->width();
    }
    void SetUp() override {
        // The window is shown so that the frame's isVisible can become true once the frame itself
        // is shown.
        window.resize(600, 400); // 9000 x 6000 twips at 96 dpi
        window.show();
    }
    FakeMiniHost host;
    QWidget window;
};

TEST_F(cMiniTest, ThePageControlIsMadeWhenTheFrameIsFirstShown) {
    cMini mini(host, &window);
    EXPECT_EQ(mini.objectName(), "zuriZevezi");
    EXPECT_FALSE(mini.isVisible());
    EXPECT_EQ(mini.webMini(), nullptr);
    EXPECT_EQ(host.pagesMade, 0);
    // The page control is made on the first show, not in the constructor; hiding and showing again
    // reuses it, so pagesMade stays 1.
    mini.show();
    ASSERT_NE(mini.webMini(), nullptr);
    EXPECT_EQ(mini.webMini()->objectName(), "webMini");
    EXPECT_TRUE(mini.webMini()->auxiliary());
    mini.hide();
    mini.show();
    EXPECT_EQ(host.pagesMade, 1);
}

TEST_F(cMiniTest, StartsBelowTheBarsAtItsSize) {
    cMini mini(host, &window);
    ASSERT_EQ(mini.twipsPerPixel(), 15);
    mini.placeBelowBars(40);
    // Worked example at 15 twips per pixel: left is 100/15 = 6, top is 40 + 6 = 46, and the size
    // is 346 by 240 pixels; the bar height 40 is already in pixels.
    EXPECT_EQ(mini.geometry(), QRect(100 / 15, 40 + 100 / 15, 5200 / 15, 3600 / 15));
}

TEST_F(cMiniTest, CaptionButtonsHaveTheirCaptionsAndTips) {
    cMini mini(host, &window);
    const struct {
        const char *key, *caption, *tip;
    } buttons[] = {{"back", "Back", "Navigate Back"},
                   {"forward", "Forward", "Navigate Forward"},
                   {"stop", "Stop", "Stop navigation"},
                   {"refresh", "Refresh", "Refresh page"},
                   {"address", "Address", "Choose a web address"},
                   {"?", "?", "Help"},
                   {"x", "X", "Hide MiniBrowser"}};
    for (const auto& b : buttons) {
        QToolButton* button = mini.button(b.key);
        ASSERT_NE(button, nullptr) << b.key;
        EXPECT_EQ(button->text(), b.caption);
        EXPECT_EQ(button->toolTip(), b.tip);
    }
    mini.placeBelowBars(0);
    mini.show();
    // The "?" and "X" buttons sit at 4580 and 4820 twips, which is 305 and 321 pixels from the
    // frame's left.
    EXPECT_EQ(mini.button("?")->x(), 4580 / 15);
    EXPECT_EQ(mini.button("x")->x(), 4820 / 15);
}

TEST_F(cMiniTest, NavigationButtonsDriveItsOwnPage) {
    cMini mini(host, &window);
    mini.show();
    for (const char* key : {"back", "forward", "stop", "refresh"})
        mini.ButtonClick(key);
    EXPECT_EQ(host.page->calls, (QStringList{"GoBack", "GoForward", "Stop", "Refresh"}));

    host.typed = "";
    // An empty answer navigates nowhere; both clicks ask with the same prompt, so the first log
    // line is already the one checked below.
    mini.ButtonClick("address");
    EXPECT_TRUE(host.page->navigations.isEmpty());
    host.typed = "example.org";
    mini.ButtonClick("address");
    EXPECT_EQ(host.log.first(), "ask:Enter the requested Url below:");
    EXPECT_EQ(host.page->navigations, QStringList{"example.org"});
}

TEST_F(cMiniTest, HelpShowsTheHelpFileOrSaysItIsMissing) {
    cMini mini(host, &window);
    mini.ButtonClick("?");
    EXPECT_EQ(host.log, QStringList{"subtitle:Help file not found."});
    host.log.clear();
    host.help = "file:///opt/kelvane/help.htm";
    mini.ButtonClick("?");
    EXPECT_EQ(host.log, QStringList{"panel|Help|Page in Page (or ZuriZevezi)|"
                                    "file:///opt/kelvane/help.htm#zurizevezi|help"});
}

TEST_F(cMiniTest, XAndThePagesWindowClosingHideItAndUnpressTheButton) {
    cMini mini(host, &window);
    mini.show();
    mini.ButtonClick("x");
    EXPECT_FALSE(mini.isVisible());
    EXPECT_EQ(host.log, QStringList{"hidden"});
    // Hiding with "X" also stops the frame's page, and that is the only call it makes on the page.
    EXPECT_EQ(host.page->calls, QStringList{"Stop"});

    mini.show();
    bool cancel = false;
    // The page's own window closing hides the frame the same way and logs hidden a second time.
    emit host.page->WindowClosing(false, cancel);
    EXPECT_FALSE(mini.isVisible());
    EXPECT_EQ(host.log, (QStringList{"hidden", "hidden"}));
    EXPECT_EQ(host.page, mini.webMini()); // the page control stays for the next showing

    cancel = true;
    // The frame answers a navigation error by setting cancel to false, whatever value it came in
    // with.
    emit host.page->NavigateError("http://127.0.0.1:1/", "refused", cancel);
    EXPECT_FALSE(cancel);
}

TEST_F(cMiniTest, DraggingPastAnEdgeStopsInsideAndSaysSoOncePerAttempt) {
    cMini mini(host, &window);
    mini.placeBelowBars(0);
    mini.show();
    mini.beginDrag();
    mini.dragBy(10, 20);
    // From (6, 6), the position after placeBelowBars(0), a small drag of (10, 20) lands at (16,
    // 26) with no message.
    EXPECT_EQ(mini.pos(), QPoint(6 + 10, 6 + 20));
    EXPECT_TRUE(host.messages.shown().isEmpty());
    mini.dragBy(2000, 0);
    // The right limit is 9000 - 5180 twips, so x = 3820 / 15 = 254 and the X button's right edge
    // stays within the window's 600 pixels.
    EXPECT_EQ(mini.x(), (9000 - 5180) / 15); // the "X" inside the right edge
    EXPECT_LE(xButtonRight(mini), 600);
    ASSERT_EQ(host.messages.shown().size(), 1);
    EXPECT_EQ(host.messages.lastText(), "Click 'X' if you want to hide MiniBrowser!");
    EXPECT_EQ(host.messages.shown().first().icon, MessageBox::Information);
    // The rest of this attempt moves nothing and says nothing.
    mini.dragBy(50, 50);
    mini.dragBy(-50, 0);
    // After hitting an edge, later moves in the same attempt are ignored: the frame stays at (254,
    // 26) and no second message appears.
    EXPECT_EQ(mini.pos(), QPoint(254, 26));
    EXPECT_EQ(host.messages.shown().size(), 1);
    mini.endDrag();

    mini.beginDrag();
    mini.dragBy(0, 2000);
    // A new attempt may warn again; downward the frame stops with 20 pixels of caption showing, at
    // y = 400 - 20 = 380.
    EXPECT_EQ(mini.pos(), QPoint(254, 400 - 20));
    EXPECT_EQ(host.messages.shown().size(), 2);
    mini.endDrag();

    // To the left, the caption before the "X" stays to be grabbed.
    mini.beginDrag();
    mini.dragBy(-2000, -2000);
    // Leftward the limit keeps the caption up to the X on screen: x = (300 - 4820) / 15 = -301
    // with C++ truncation, which leaves the X at -301 + 321 = 20 pixels, at least 15; the top
    // stops at 0.
    EXPECT_EQ(mini.pos(), QPoint((300 - 4820) / 15, 0));
    EXPECT_GE(xButtonLeft(mini), 15);
    EXPECT_EQ(host.messages.shown().size(), 3);
    mini.endDrag();
}

// A main window made smaller pulls the frame back with it, without a message; hidden and shown
// again, the frame is inside too.
TEST_F(cMiniTest, ASmallerWindowKeepsTheCaptionWithItsXInside) {
    cMini mini(host, &window);
    mini.placeBelowBars(0);
    mini.show();
    mini.beginDrag();
    mini.dragBy(240, 300);
    mini.endDrag();
    // (6, 6) plus the drag of (240, 300).
    ASSERT_EQ(mini.pos(), QPoint(246, 306));
    window.resize(400, 250);
    // processEvents delivers the resize, so the frame can move back inside before the checks run.
    QCoreApplication::processEvents();
    EXPECT_LE(xButtonRight(mini), 400);
    EXPECT_LE(mini.y() + 20, 250);
    EXPECT_TRUE(host.messages.shown().isEmpty());
    mini.hide();
    // While the frame is hidden the window shrinks further; showing the frame again pulls it
    // inside without any drag.
    window.resize(300, 200);
    mini.show();
    EXPECT_LE(xButtonRight(mini), 300);
    EXPECT_LE(mini.y() + 20, 200);
}

} // namespace
