/*
 * Reads the screen mode from the window's state and decides each switch, saving the framed mode
 * and the panel visibility to return to.
 */
#include "minibrowser/ScreenMode.h"

namespace ScreenMode {

// Order matters: a maximised window is full screen if its full-screen bar shows, maximised if the
// rebar shows, and theatre if neither shows.
Mode Current(const WindowView& view) {
    if (view.minimised) return Minimised;
    if (!view.maximised) return Normal;
    if (view.fullScreenBarVisible) return FullScreen;
    if (view.rebarVisible) return Maximised;
    return Theater;
}

QString LeaveHint(Mode mode) {
    switch (mode) {
    case FullScreen:
        return QStringLiteral("Press Esc or F11 to leave full screen");
    case Theater:
        return QStringLiteral("Press Esc or F12 to leave theater mode");
    default:
        return {};
    }
}

int ScreenModes::Switch(ScreenModeHost& host, bool theater, int target) {
    if (host.isClosing()) return -1;
    const Mode current = Current(host.windowView());
    Mode to;
    if (target >= 0) {
        if (target == current || target > Maximised) return -1;
        to = Mode(target);
    } else {
        const Mode wanted = theater ? Theater : FullScreen;
        // Toggling goes back to the saved framed mode when the window is already in the wanted
        // mode. From full screen, a theatre toggle goes straight to theatre.
        to = current == wanted ? m_return : wanted;
    }

    // These are saved only when leaving a framed mode, so going from full screen to theatre keeps
    // the earlier values.
    if (current == Normal || current == Maximised) {
        m_return = current;
        m_webInfo = host.webInfoVisible();
        m_statusBar = host.statusBarVisible();
    }

    switch (to) {
    case Normal:
    case Maximised:
        m_theater = false;
        host.writeWindowState(0);
        host.showFramed(to == Maximised, m_webInfo, m_statusBar);
        break;
    case FullScreen:
        m_theater = false;
        host.showFullScreen();
        break;
    case Theater:
        m_theater = true;
        host.showTheater();
        break;
    case Minimised:
        return -1; // minimising is the window manager's
    }
    return to;
}

} // namespace ScreenMode
