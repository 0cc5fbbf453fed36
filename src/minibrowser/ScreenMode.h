#pragma once

#include <QString>

// The window's screen modes: normal, full screen (no frame, only the full-screen toolbar) and
// theatre (no frame, no bars, no side panel, no status bar). The decisions are made here; the
// window carries them out through ScreenModeHost.
namespace ScreenMode {

enum Mode { Normal = 0, FullScreen = 1, Theater = 2, Minimised = 3, Maximised = 4 };

// What the window looks like now; the mode is read from it, never kept apart from it.
struct WindowView {
    bool minimised = false;
    bool maximised = false; // maximised, or filling the screen without a frame
    bool fullScreenBarVisible = false;
    bool rebarVisible = true;
};

Mode Current(const WindowView& view);

// What the window shows for a few seconds on entering full screen or theatre mode: how to
// leave it. Empty for the other modes.
QString LeaveHint(Mode mode);
// How long that stays, in milliseconds.
constexpr int LeaveHintTime = 4000;

class ScreenModeHost {
public:
    virtual ~ScreenModeHost() = default;
    virtual bool isClosing() = 0;
    virtual WindowView windowView() = 0;
    virtual bool webInfoVisible() = 0;
    virtual bool statusBarVisible() = 0;
    // "WindowState" in the user's settings.
    virtual void writeWindowState(int state) = 0;
    // Back to a framed window (the saved placement, or maximised) with the rebar and without
    // the full-screen toolbar; the side panel and the status bar as given.
    virtual void showFramed(bool maximised, bool webInfo, bool statusBar) = 0;
    // Frameless over the whole screen without the rebar and the status bar: with the
    // full-screen toolbar at the top (full screen), or with neither that toolbar nor the side
    // panel (theatre).
    virtual void showFullScreen() = 0;
    virtual void showTheater() = 0;
};

// The switch between the modes, with what it keeps for the way back.
class ScreenModes {
public:
    // Switches to `target`, or without a target (-1) turns full screen (or theatre mode when
    // `theater`) on or off. Returns the mode switched to, or -1 when nothing changed.
    int Switch(ScreenModeHost& host, bool theater, int target = -1);

    bool theater() const { return m_theater; }
    // The mode the way back leads to: Normal or Maximised.
    Mode returnMode() const { return m_return; }
    bool savedWebInfo() const { return m_webInfo; }
    bool savedStatusBar() const { return m_statusBar; }

private:
    Mode m_return = Normal;
    bool m_webInfo = false;
    bool m_statusBar = true;
    bool m_theater = false;
};

} // namespace ScreenMode
