/*
 * Keeps a top-level window's placement. On restore, the stored position and state are read and
 * passed to WindowPlacement::Restore, and the result is applied; on save, the window's normal rect
 * is written. Placements are passed in twips, converted with the screen's twips per pixel in each
 * direction. As an event filter on the window, it restarts a 400 ms single-shot timer on each Move
 * or Resize of the visible window, and the settled callback runs once the moves stop. Moves made
 * by place() itself, or made while m_held is set, do not start the timer.
 */
#include "window/PlacementKeeper.h"

#include "platform/KVLibrary.h"
#include "platform/ScreenMetrics.h"
#include "platform/SettingsSchema.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>

PlacementKeeper::PlacementKeeper(QWidget& window, std::function<void()> settled)
    : QObject(&window), m_window(window), m_settled(std::move(settled)) {
    m_settling.setSingleShot(true);
    m_settling.setInterval(400);
    connect(&m_settling, &QTimer::timeout, this, [this] {
        if (m_settled) m_settled();
    });
    m_window.installEventFilter(this);
}

WindowPlacement::Screen PlacementKeeper::screenOf(const QWidget* widget) {
    // Example: at 15 twips per pixel, an available area of 1920 × 1040 pixels gives 28800 × 15600
    // twips.
    const QScreen* s = ScreenOf(widget);
    WindowPlacement::Screen out;
    out.twipsPerPixelX = Twips::PerPixel(s, Qt::Horizontal);
    out.twipsPerPixelY = Twips::PerPixel(s, Qt::Vertical);
    const QRect g = AvailableScreenArea(s);
    out.widthTwips = g.width() * out.twipsPerPixelX;
    out.heightTwips = g.height() * out.twipsPerPixelY;
    return out;
}

void PlacementKeeper::place(const QPoint& position, const QSize& size) {
    // The event filter ignores Move and Resize events that arrive while m_placing is set.
    m_placing = true;
    m_window.move(position);
    m_window.resize(size);
    m_placing = false;
}

bool PlacementKeeper::restore(KVLibrary& library, const QString& userKey,
                              const QList<QRect>& openWindowsPx, bool anotherCopyRunning) {
    const WindowPlacement::Screen screen = screenOf(&m_window);
    const QRect avail = AvailableScreenArea(ScreenOf(&m_window));

    // Before anything is stored, a new window takes most of the screen, centred.
    const QSize size(qMin(1200, avail.width() * 9 / 10), qMin(860, avail.height() * 9 / 10));
    const QPoint pos(avail.x() + (avail.width() - size.width()) / 2,
                     avail.y() + (avail.height() - size.height()) / 2);
    const QRect current(pos.x() * screen.twipsPerPixelX, pos.y() * screen.twipsPerPixelY,
                        size.width() * screen.twipsPerPixelX,
                        size.height() * screen.twipsPerPixelY);

    // Restore decides from the default rect, the stored position and state, the screen, the other
    // open windows' pixel rects and whether another copy runs. Only the rect and the maximised
    // flag are used here; the caller applies maximising.
    const auto decision =
        WindowPlacement::Restore(current, Settings::Read(library, Settings::WindowPos, userKey),
                                 Settings::Read(library, Settings::WindowState, userKey), screen,
                                 openWindowsPx, anotherCopyRunning);
    const QRect& r = decision.rectTwips;
    // Back to pixels by integer division, so any part of a pixel is dropped.
    place(QPoint(r.left() / screen.twipsPerPixelX, r.top() / screen.twipsPerPixelY),
          QSize(r.width() / screen.twipsPerPixelX, r.height() / screen.twipsPerPixelY));
    return decision.maximised;
}

QRect PlacementKeeper::normalRectTwips() const {
    const WindowPlacement::Screen screen = screenOf(&m_window);
    const bool special =
        m_window.isMaximized() || m_window.isMinimized() || m_window.isFullScreen();
    // When the window is maximised, minimised or full screen, its normal geometry is the size it
    // goes back to, and that is what gets stored.
    const QRect n = special ? m_window.normalGeometry() : QRect(m_window.pos(), m_window.size());
    return QRect(n.x() * screen.twipsPerPixelX, n.y() * screen.twipsPerPixelY,
                 n.width() * screen.twipsPerPixelX, n.height() * screen.twipsPerPixelY);
}

void PlacementKeeper::save(KVLibrary& library, const QString& userKey,
                           WindowPlacement::Shown shown) const {
    WindowPlacement::Save(library, userKey, shown, normalRectTwips());
}

bool PlacementKeeper::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_window &&
        (event->type() == QEvent::Move || event->type() == QEvent::Resize) && !m_placing &&
        !m_held && m_window.isVisible())
        m_settling.start();
    // Events always pass on; each Move or Resize restarts the timer, so the callback runs 400 ms
    // after the last one.
    return QObject::eventFilter(watched, event);
}
