#include "window/PlacementKeeper.h"

#include "platform/KVLibrary.h"

#include <QEvent>
#include <QGuiApplication>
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
    const QScreen* s = widget->screen() ? widget->screen() : QGuiApplication::primaryScreen();
    WindowPlacement::Screen out;
    const double dpiX = s ? s->logicalDotsPerInchX() : 96.0;
    const double dpiY = s ? s->logicalDotsPerInchY() : 96.0;
    out.twipsPerPixelX = qMax(1, qRound(1440.0 / (dpiX > 0 ? dpiX : 96.0)));
    out.twipsPerPixelY = qMax(1, qRound(1440.0 / (dpiY > 0 ? dpiY : 96.0)));
    const QRect g = s ? s->availableGeometry() : QRect(0, 0, 1280, 800);
    out.widthTwips = g.width() * out.twipsPerPixelX;
    out.heightTwips = g.height() * out.twipsPerPixelY;
    return out;
}

void PlacementKeeper::place(const QPoint& position, const QSize& size) {
    m_placing = true;
    m_window.move(position);
    m_window.resize(size);
    m_placing = false;
}

bool PlacementKeeper::restore(KVLibrary& library, const QString& userKey,
                              const QList<QRect>& openWindowsPx, bool anotherCopyRunning) {
    const WindowPlacement::Screen screen = screenOf(&m_window);
    const QScreen* s = m_window.screen() ? m_window.screen() : QGuiApplication::primaryScreen();
    const QRect avail = s ? s->availableGeometry() : QRect(0, 0, 1280, 800);

    // Before anything is stored, a new window takes most of the screen, centred.
    const QSize size(qMin(1200, avail.width() * 9 / 10), qMin(860, avail.height() * 9 / 10));
    const QPoint pos(avail.x() + (avail.width() - size.width()) / 2,
                     avail.y() + (avail.height() - size.height()) / 2);
    const QRect current(pos.x() * screen.twipsPerPixelX, pos.y() * screen.twipsPerPixelY,
                        size.width() * screen.twipsPerPixelX,
                        size.height() * screen.twipsPerPixelY);

    const auto decision =
        WindowPlacement::Restore(current, library.ReadSetting(userKey, QStringLiteral("WindowPos")),
                                 library.ReadSetting(userKey, QStringLiteral("WindowState")),
                                 screen, openWindowsPx, anotherCopyRunning);
    const QRect& r = decision.rectTwips;
    place(QPoint(r.left() / screen.twipsPerPixelX, r.top() / screen.twipsPerPixelY),
          QSize(r.width() / screen.twipsPerPixelX, r.height() / screen.twipsPerPixelY));
    return decision.maximised;
}

QRect PlacementKeeper::normalRectTwips() const {
    const WindowPlacement::Screen screen = screenOf(&m_window);
    const bool special =
        m_window.isMaximized() || m_window.isMinimized() || m_window.isFullScreen();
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
    return QObject::eventFilter(watched, event);
}
