#include "FakeToolbarHost.h"
#include "commands/ToolbarState.h"
#include "support/QtPrinters.h"
#include "toolbars/MainBars.h"
#include "toolbars/cRebar.h"
#include "toolbars/cSkin.h"
#include "toolbars/cToolbar.h"

#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QSignalSpy>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// A window with the bars and stand-ins for the menu bar, address bar and links bar.
class BarsTest : public ::testing::Test {
protected:
    // Runs before each test, so every band and the host are in place before ApplyState or
    // ToggleBar reach them. The menu bar, the address label and the links bar become the Menubar,
    // Address (inside the skin) and Links bands, as the order test checks.
    void SetUp() override {
        bars.setMenuBar(menuBar);
        bars.setAddressBar(address);
        bars.setLinksBar(links);
        bars.setHost(&host);
    }
    // Keys of the bands that are not hidden, in the rebar's current order. With the default state
    // this is all four; with every band off it is empty.
    QStringList shownBands() const {
        QStringList keys;
        for (const QString& key : bars.rebar()->BandKeys())
            if (!bars.rebar()->band(key)->isHidden()) keys << key;
        return keys;
    }

    // Declared first so it is already constructed when the widgets below are created with it as
    // their parent.
    QWidget window;
    QMenuBar* menuBar = new QMenuBar(&window);
    QLabel* address = new QLabel("tbrAddress", &window);
    QToolBar* links = new QToolBar("Links", &window);
    MainBars bars{&window};
    FakeToolbarHost host;
};

// The bars stand on the picture "rid_starmarble".
TEST_F(BarsTest, TheBarsHaveTheirBackgroundPicture) {
    EXPECT_TRUE(bars.hasBackground());
    // The picture must reach the rebar as a textured Window brush that the rebar fills in itself.
    const QBrush brush = bars.rebar()->palette().brush(QPalette::Window);
    EXPECT_FALSE(brush.texture().isNull());
    EXPECT_TRUE(bars.rebar()->autoFillBackground());
    // The location band shades in the picture's light colour, not black.
    window.resize(800, 200);
    // Shown and sized so that grab() renders the skin at a real size. The centre pixel's lightness
    // must exceed 160 on Qt's 0 to 255 scale.
    window.show();
    bars.rebar()->resize(800, 120);
    bars.skin()->resize(400, 30);
    const QImage skin = bars.skin()->grab().toImage();
    EXPECT_GT(skin.pixelColor(skin.width() / 2, skin.height() / 2).lightness(), 160);
}

TEST_F(BarsTest, StateGivesBandOrderAndVisibility) {
    // Characters 19 to 22 hold one digit each for Menubar, Toolbar, Address and Links. Sorting by
    // digit gives the band order, and an odd digit shows the band. In 7403, Address (0) comes
    // first, then Links (3), Toolbar (4) and Menubar (7), and only Links and Menubar show. With
    // all four digits even, as in 0246, the rebar itself hides.
    struct Case {
        const char* state;
        QStringList order, shown;
        bool rebarShown;
    } cases[] = {
        {"111111111111111210135711",
         {"Menubar", "Toolbar", "Address", "Links"},
         {"Menubar", "Toolbar", "Address", "Links"},
         true},
        {"111111111111111210315711",
         {"Toolbar", "Menubar", "Address", "Links"},
         {"Toolbar", "Menubar", "Address", "Links"},
         true},
        {"111111111111111210740311",
         {"Address", "Links", "Toolbar", "Menubar"},
         {"Links", "Menubar"},
         true},
        {"111111111111111210024611", {"Menubar", "Toolbar", "Address", "Links"}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // False means the state was taken as it is, and State() then gives back the same string.
        EXPECT_FALSE(bars.ApplyState(c.state));
        EXPECT_EQ(bars.State(), c.state);
        EXPECT_EQ(bars.rebar()->BandKeys(), c.order);
        EXPECT_EQ(shownBands(), c.shown);
        EXPECT_EQ(!bars.rebar()->isHidden(), c.rebarShown);
    }
    // The bands are the fixture's own widgets, except that the address label sits inside the skin
    // rather than standing as a band itself.
    EXPECT_EQ(bars.rebar()->band("Menubar"), menuBar);
    EXPECT_EQ(bars.rebar()->band("Address"), bars.skin());
    EXPECT_EQ(bars.skin()->content(), address);
    EXPECT_EQ(bars.rebar()->band("Links"), links);
    EXPECT_EQ(bars.rebar()->band("Toolbar"), bars.mainToolbar());
}

TEST_F(BarsTest, InvalidStatesFallBackToTheDefault) {
    // Each bad state breaks one rule: 23 or 25 characters, a band digit of 9, empty or blank text,
    // a text style of 3, or two bands sharing the digit 1.
    for (const char* bad :
         {"11111111111111121013571", "111111111111111210935711", "", "   ",
          "111111111111111310135711", "111111111111111210115711", "1111111111111112101357111"}) {
        SCOPED_TRACE(bad);
        // A sparse state goes in first: only the Home button, every band even, and the logo and
        // status bar off. This makes the fall-back visible in the button count and in the shown
        // bands.
        bars.ApplyState("000010000000000010024600");
        // True here means the default was applied in place of the bad state.
        EXPECT_TRUE(bars.ApplyState(bad));
        EXPECT_EQ(bars.State(), ToolbarState::Default);
        EXPECT_EQ(bars.mainToolbar()->ButtonCount(), 15);
        EXPECT_EQ(shownBands().size(), 4);
    }
}

TEST_F(BarsTest, LogoFollowsTheStateAndTheNavigationBand) {
    // The sixteenth character, the text style, sets the logo's size: 2 gives 90 by 46, while 0 and
    // 1 give 70 by 32. The 23rd character shows the logo, but only while the navigation band (an
    // odd Toolbar digit) is shown.
    struct Case {
        const char* state;
        QSize size;
        bool shown;
    } cases[] = {
        {"111111111111111210135711", {90, 46}, true},
        {"111111111111111010135711", {70, 32}, true},
        {"111111111111111110135710", {70, 32}, false},
        {"111111111111111210125711", {90, 46}, false}, // navigation band hidden
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        bars.ApplyState(c.state);
        EXPECT_EQ(bars.logo()->size(), c.size);
        EXPECT_EQ(!bars.logo()->isHidden(), c.shown);
        EXPECT_EQ(bars.BarVisible("Kelvane Logo"), c.shown);
    }
}

TEST_F(BarsTest, ToolbarsMenuItemsChangeOnlyTheirPosition) {
    // Each name flips one character of the default. Band names lower their odd digit to the even
    // one below it (Links 7 to 6, Location 5 to 4, Navigation 3 to 2, MenuBar 1 to 0), and Kelvane
    // Logo and StatusBar clear the last two characters. Turning Links on leaves the default
    // unchanged.
    struct Case {
        const char* name;
        bool checked;
        const char* state;
    } cases[] = {
        {"Links Toolbar", false, "111111111111111210135611"},
        {"Location Toolbar", false, "111111111111111210134711"},
        {"Navigation Toolbar", false, "111111111111111210125711"},
        {"MenuBar", false, "111111111111111210035711"},
        {"Kelvane Logo", false, "111111111111111210135710"},
        {"StatusBar", false, "111111111111111210135701"},
        {"Links Toolbar", true, "111111111111111210135711"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bars.ApplyState(ToolbarState::Default);
        // ToggleBar returns the new state, and State() and BarVisible must agree with it.
        EXPECT_EQ(bars.ToggleBar(c.name, c.checked), c.state);
        EXPECT_EQ(bars.State(), c.state);
        EXPECT_EQ(bars.BarVisible(c.name), c.checked);
    }
}

TEST_F(BarsTest, BandSwitchReportsTheStateAndKeepsAnotherOrder) {
    bars.ApplyState("111111111111111210315711");
    // Counts stateChanged emissions: one for each toggle that changes a band, none for an unknown
    // key.
    QSignalSpy changes(bars.notifier(), &BarsSignals::stateChanged);
    EXPECT_EQ(bars.ToggleBar("Links Toolbar", false), "111111111111111210315611");
    EXPECT_EQ(bars.rebar()->BandKeys(), (QStringList{"Toolbar", "Menubar", "Address", "Links"}));
    // The menu bar back in its own place would share it: every band goes to its own place.
    EXPECT_EQ(bars.ToggleBar("MenuBar", false), "111111111111111210035611");
    // The toggle rewrote Menubar's 3 as 0 and Toolbar's 1 as 3, each in its own pair (Menubar 0/1,
    // Toolbar 2/3, Address 4/5, Links 6/7), so the default order returns.
    EXPECT_EQ(bars.rebar()->BandKeys(), (QStringList{"Menubar", "Toolbar", "Address", "Links"}));
    EXPECT_EQ(changes.size(), 2);
    // An unknown band key returns false and leaves the signal count at two.
    EXPECT_FALSE(bars.rebar()->SetBandVisible("Nothing", true));
    EXPECT_EQ(changes.size(), 2);
}

TEST_F(BarsTest, MenuBarComesBackAloneWhenEveryBandIsOff) {
    // All four band digits are even, so the whole rebar hides.
    bars.ApplyState("111111111111111210024611");
    ASSERT_TRUE(bars.rebar()->isHidden());
    // Menubar's 0 becomes 1, and the rebar reappears holding only that band.
    EXPECT_EQ(bars.ToggleBar("MenuBar", true), "111111111111111210124611");
    EXPECT_FALSE(bars.rebar()->isHidden());
    EXPECT_EQ(shownBands(), QStringList{"Menubar"});
    EXPECT_TRUE(bars.BarVisible("MenuBar"));
    // The navigation band stays off, so the logo stays hidden and its menu item disabled even
    // though the logo character is 1.
    EXPECT_FALSE(bars.BarVisible("Navigation Toolbar"));
    EXPECT_FALSE(bars.BarVisible("Kelvane Logo"));
    EXPECT_FALSE(bars.LogoItemEnabled());
}

TEST_F(BarsTest, StatusBarSwitchIsReported) {
    // The status bar goes off by a toggle and back on by applying the default, so two emissions
    // carry false and then true.
    QSignalSpy status(bars.notifier(), &BarsSignals::statusBarChanged);
    bars.ToggleBar("StatusBar", false);
    bars.ApplyState(ToolbarState::Default);
    ASSERT_EQ(status.size(), 2);
    EXPECT_FALSE(status[0][0].toBool());
    EXPECT_TRUE(status[1][0].toBool());
}

TEST_F(BarsTest, PanelItemsPressTheirButtonOrReachTheHostDirectly) {
    bars.ApplyState(ToolbarState::Default);
    // WebInfo and MiniBrowser are not bands: toggling presses the toolbar button, which checks it
    // and reaches the host.
    bars.ToggleBar("WebInfo", true);
    EXPECT_TRUE(bars.mainToolbar()->ButtonChecked("WebInfo"));
    EXPECT_TRUE(bars.BarVisible("WebInfo"));
    bars.ToggleBar("MiniBrowser", true);
    bars.ToggleBar("WebInfo", false);
    EXPECT_EQ(host.calls, (QStringList{"webInfo:1", "miniBrowser:1", "webInfo:0"}));
    // Without the buttons on the toolbar the switches still work.
    host.calls.clear();
    // Characters 14 and 15 set to 0 drop the MiniBrowser and WebInfo buttons, so ToggleBar has to
    // call the host itself.
    bars.ApplyState("111111111111100210135711");
    EXPECT_FALSE(bars.mainToolbar()->HasButton("WebInfo"));
    bars.ToggleBar("WebInfo", true);
    EXPECT_TRUE(bars.BarVisible("WebInfo"));
    EXPECT_EQ(host.calls, QStringList{"webInfo:1"});
    // A state applied later keeps the check marks.
    bars.ApplyState(ToolbarState::Default);
    EXPECT_TRUE(bars.mainToolbar()->ButtonChecked("WebInfo"));
    EXPECT_TRUE(bars.mainToolbar()->ButtonChecked("MiniBrowser"));
}

TEST_F(BarsTest, ButtonStatesSurviveANewState) {
    bars.ApplyState(ToolbarState::Default);
    // Enabled flags and tooltips set before a new state must outlast it, on the main toolbar and
    // on the full-screen toolbar alike.
    bars.setTrailButton("Back", false, "Back to Somewhere");
    bars.setButtonEnabled("Stop", false);
    // Differs from the default only in its text style, 0 in place of 2.
    bars.ApplyState("111111111111111010135711");
    EXPECT_FALSE(bars.mainToolbar()->ButtonEnabled("Back"));
    EXPECT_EQ(bars.mainToolbar()->ButtonToolTip("Back"), "Back to Somewhere");
    EXPECT_FALSE(bars.mainToolbar()->ButtonEnabled("Stop"));
    EXPECT_FALSE(bars.fullScreenToolbar()->ButtonEnabled("Stop"));
    EXPECT_EQ(bars.fullScreenToolbar()->ButtonToolTip("Back"), "Back to Somewhere");
}

TEST_F(BarsTest, ClicksReachTheHost) {
    bars.ApplyState(ToolbarState::Default);
    bars.mainToolbar()->PressButton("Home");
    bars.mainToolbar()->PressButton("FullScreen");
    bars.fullScreenToolbar()->PressButton("Normal");
    bars.logo()->click();
    EXPECT_EQ(host.calls, (QStringList{"navigate:http://home.test/", "enterFullScreen",
                                       "leaveFullScreen", "showAbout"}));
    // AboutText puts the given build number after the browser's name.
    EXPECT_EQ(MainBars::AboutText("3.0.12"), "Kelvane Browser build 3.0.12");
}

TEST_F(BarsTest, FullScreenToolbarIsBuiltHidden) {
    // Built along with the other bars but kept hidden. Back and Forward start disabled while Stop
    // starts enabled.
    cToolbar* bar = bars.fullScreenToolbar();
    EXPECT_EQ(bar->objectName(), "tbrFullScrn");
    EXPECT_TRUE(bar->isHidden());
    EXPECT_EQ(bar->ButtonKeys(),
              (QStringList{"Back", "Forward", "Stop", "Reload", "sep", "Normal"}));
    EXPECT_EQ(bar->ButtonToolTip("Normal"), "Return to Normal screen");
    EXPECT_EQ(bar->TextStyle(), 2);
    EXPECT_FALSE(bar->ButtonEnabled("Back"));
    EXPECT_FALSE(bar->ButtonEnabled("Forward"));
    EXPECT_TRUE(bar->ButtonEnabled("Stop"));
    EXPECT_EQ(bars.mainToolbar()->objectName(), "tbrMain");
    EXPECT_EQ(bars.rebar()->objectName(), "cReBar1");
}

} // namespace
