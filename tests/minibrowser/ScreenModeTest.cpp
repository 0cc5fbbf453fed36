/*
 * Checks ScreenMode. Current names a window's mode from its four view flags. ScreenModes::Switch
 * moves a ScreenModeHost between modes, either toggling full screen or theater when no target is
 * given, or going to the given target. Switch returns the mode reached, or -1 when nothing
 * changes. It remembers the mode to return to and, while theater is on, keeps the panel and status
 * bar visibility to restore on the way back. FakeWindow applies each show call to its flags and
 * logs it, so a test sees both the calls made and the resulting mode.
 */
#include "minibrowser/ScreenMode.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace ScreenMode;

namespace {

// A window that takes on whatever the switch tells it, and logs it.
class FakeWindow : public ScreenModeHost {
public:
    // setMode writes the same four flags that Current reads back, so a test can start from any
    // mode without calling Switch.
    WindowView view;
    bool webInfo = false, statusBar = true, closing = false;
    QStringList log;
    // Stays -1 until writeWindowState is called, so a test can tell whether Switch wrote any
    // state.
    int windowState = -1;

    bool isClosing() override { return closing; }
    WindowView windowView() override { return view; }
    bool webInfoVisible() override { return webInfo; }
    bool statusBarVisible() override { return statusBar; }
    void writeWindowState(int state) override { windowState = state; }
    void showFramed(bool maximised, bool panel, bool status) override {
        view = {false, maximised, false, true};
        webInfo = panel;
        statusBar = status;
        log << (maximised ? "maximised" : "normal");
    }
    // Leaves webInfo as it was; only theater hides the panel.
    void showFullScreen() override {
        view = {false, true, true, false};
        statusBar = false;
        log << "full screen";
    }
    void showTheater() override {
        view = {false, true, false, false};
        statusBar = false;
        webInfo = false;
        log << "theater";
    }
    void setMode(Mode m) {
        switch (m) {
        case Normal:
            view = {false, false, false, true};
            break;
        case FullScreen:
            view = {false, true, true, false};
            break;
        case Theater:
            view = {false, true, false, false};
            break;
        case Minimised:
            view = {true, false, false, true};
            break;
        case Maximised:
            view = {false, true, false, true};
            break;
        }
    }
};

TEST(ScreenModeTest, TheModeIsReadFromTheWindow) {
    struct Case {
        WindowView view;
        Mode mode;
    } cases[] = {
        {{false, false, false, true}, Normal},    {{true, false, false, true}, Minimised},
        {{false, true, true, false}, FullScreen}, {{false, true, false, true}, Maximised},
        {{false, true, false, false}, Theater},   {{true, true, true, false}, Minimised},
        {{false, false, true, false}, Normal},
    };
    // The first flag outranks the rest, so all flags set still reads as Minimised, and the third
    // flag without the second reads as Normal.
    for (const Case& c : cases)
        EXPECT_EQ(Current(c.view), c.mode);
}

struct Transition {
    Mode from;
    // true stands for the theater key (F12), false for full screen (F11).
    bool theater;
    // -1 for no target, otherwise the Mode to reach.
    int target;
    int result;        // -1: nothing happens
    const char* shown; // what the window was told, "" for nothing
    // The value ScreenModes::theater() should have after the switch.
    bool theaterFlag;
};

class ScreenModeSwitch : public ::testing::TestWithParam<Transition> {};

TEST_P(ScreenModeSwitch, FromEachModeWithAndWithoutATarget) {
    const Transition& t = GetParam();
    FakeWindow w;
    w.setMode(t.from);
    ScreenModes modes;
    EXPECT_EQ(modes.Switch(w, t.theater, t.target), t.result);
    EXPECT_EQ(w.log.join(","), QString::fromLatin1(t.shown));
    EXPECT_EQ(modes.theater(), t.theaterFlag);
    // A switch that ends framed, whether normal or maximised, must also write window state 0.
    if (t.result == Normal || t.result == Maximised) {
        EXPECT_EQ(w.windowState, 0);
    }
}

// A fresh ScreenModes has nothing saved, which is why leaving full screen or theater here lands on
// Normal. A target that differs from the current mode is reached directly, even from Theater to
// Maximised with the full screen key.
INSTANTIATE_TEST_SUITE_P(Table, ScreenModeSwitch,
                         ::testing::Values(
                             // without a target: F11 and F12 turn their mode on...
                             Transition{Normal, false, -1, FullScreen, "full screen", false},
                             Transition{Maximised, false, -1, FullScreen, "full screen", false},
                             Transition{Minimised, false, -1, FullScreen, "full screen", false},
                             Transition{Theater, false, -1, FullScreen, "full screen", false},
                             Transition{Normal, true, -1, Theater, "theater", true},
                             Transition{Maximised, true, -1, Theater, "theater", true},
                             Transition{FullScreen, true, -1, Theater, "theater", true},
                             // ...and off again, to the saved mode (normal when nothing was saved)
                             Transition{FullScreen, false, -1, Normal, "normal", false},
                             Transition{Theater, true, -1, Normal, "normal", false},
                             // with a target: nothing when the window is there already
                             Transition{Normal, false, Normal, -1, "", false},
                             Transition{FullScreen, false, FullScreen, -1, "", false},
                             Transition{Theater, true, Theater, -1, "", false},
                             Transition{Maximised, false, Maximised, -1, "", false},
                             Transition{Normal, false, FullScreen, FullScreen, "full screen",
                                        false},
                             Transition{Normal, false, Theater, Theater, "theater", true},
                             Transition{FullScreen, false, Normal, Normal, "normal", false},
                             Transition{Theater, false, Maximised, Maximised, "maximised", false},
                             Transition{Normal, false, Maximised, Maximised, "maximised", false},
                             Transition{Maximised, false, Normal, Normal, "normal", false}));

TEST(ScreenModeTest, F11TwiceReturnsToThePreviousModeMaximisedOrNot) {
    for (const Mode start : {Normal, Maximised}) {
        FakeWindow w;
        w.setMode(start);
        ScreenModes modes;
        EXPECT_EQ(modes.Switch(w, false), FullScreen);
        // The first switch saves the starting mode, normal or maximised, as returnMode, and the
        // second switch restores it.
        EXPECT_EQ(modes.returnMode(), start);
        EXPECT_EQ(modes.Switch(w, false), start);
        EXPECT_EQ(Current(w.view), start);
    }
}

TEST(ScreenModeTest, TheaterHidesThePanelAndStatusBarAndTheWayBackRestoresThem) {
    struct Case {
        bool panel, status;
    } cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
    for (const Case& c : cases) {
        FakeWindow w;
        w.setMode(Maximised);
        w.webInfo = c.panel;
        w.statusBar = c.status;
        ScreenModes modes;
        EXPECT_EQ(modes.Switch(w, true), Theater);
        EXPECT_FALSE(w.webInfo);
        EXPECT_FALSE(w.statusBar);
        // Full screen in between records nothing: the way back still leads to the start.
        EXPECT_EQ(modes.Switch(w, false), FullScreen);
        EXPECT_FALSE(modes.theater());
        // The way back from full screen goes to Maximised, the mode before theater, and restores
        // the panel and status bar as they were in each of the four cases.
        EXPECT_EQ(modes.Switch(w, false), Maximised);
        EXPECT_EQ(w.webInfo, c.panel);
        EXPECT_EQ(w.statusBar, c.status);
    }
}

TEST(ScreenModeTest, NothingHappensWhileTheWindowCloses) {
    FakeWindow w;
    w.closing = true;
    ScreenModes modes;
    // A toggle and an explicit target both return -1 and make no call on the window.
    EXPECT_EQ(modes.Switch(w, false), -1);
    EXPECT_EQ(modes.Switch(w, true, Theater), -1);
    EXPECT_TRUE(w.log.isEmpty());
}

} // namespace
