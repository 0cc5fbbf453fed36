/*
 * Drags a bar across a window with the mouse. Initialise must come first, as the event filter
 * passes everything on while no window is set. A press asks StartSplit whether to begin, moves
 * follow the pointer, and a release drops the bar and reports it with SplitComplete. Orientation
 * only picks the cursor; the drag always changes x.
 */
#include "panels/cSplitter.h"

#include <QMouseEvent>
#include <QWidget>

void cSplitter::Initialise(QWidget* bar, QWidget* window) {
    m_bar = bar;
    m_window = window;
    m_bar->raise();
    setOrientation(m_orientation);
    m_bar->installEventFilter(this);
    m_bar->setVisible(true);
}

void cSplitter::setOrientation(int orientation) {
    m_orientation = orientation;
    if (m_bar) m_bar->setCursor(orientation == 1 ? Qt::SizeVerCursor : Qt::SizeHorCursor);
}

int cSplitter::clamp(int x) const {
    const int inner = m_window ? m_window->width() : x;
    // Keeps the bar's left edge within [border, window width − border]. With border 50 and a
    // window 800 wide, 20 becomes 50 and 790 becomes 750.
    return qBound(m_border, x, qMax(m_border, inner - m_border));
}

void cSplitter::MouseDown(int x) {
    bool cancel = false;
    emit StartSplit(cancel);
    if (cancel || !m_bar) return;
    m_dragging = true;
    // This is the press point inside the bar, so the bar keeps the same spot under the pointer:
    // its new left is pointer x − m_grab.
    m_grab = x;
    m_bar->setBackgroundRole(QPalette::Dark);
    m_bar->setAutoFillBackground(true);
    m_bar->raise();
    // Grabbing keeps moves and the release coming to the bar after the pointer leaves it.
    m_bar->grabMouse();
}

void cSplitter::MouseMove(int x) {
    if (!m_dragging || !m_bar) return;
    m_bar->move(clamp(x - m_grab), m_bar->y());
}

void cSplitter::MouseUp(int x) {
    if (!m_dragging || !m_bar) return;
    m_dragging = false;
    m_bar->releaseMouse();
    m_bar->setBackgroundRole(QPalette::Button);
    const int at = clamp(x - m_grab);
    m_bar->move(at, m_bar->y());
    emit SplitComplete(at);
}

bool cSplitter::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_bar || !m_window) return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        MouseDown(int(static_cast<QMouseEvent*>(event)->position().x()));
        return true;
    case QEvent::MouseMove:
        // Moves and releases use the global position mapped into the window, because the bar's own
        // coordinates shift as it moves.
        MouseMove(
            m_window->mapFromGlobal(static_cast<QMouseEvent*>(event)->globalPosition().toPoint())
                .x());
        return true;
    case QEvent::MouseButtonRelease:
        MouseUp(
            m_window->mapFromGlobal(static_cast<QMouseEvent*>(event)->globalPosition().toPoint())
                .x());
        return true;
    default:
        return QObject::eventFilter(watched, event);
    }
}
