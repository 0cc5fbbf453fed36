/*
 * A fixed-width bar that paints its own edges and grip. enterEvent and leaveEvent set m_hover and
 * request a repaint, and paintEvent reads m_hover to pick a lighter fill.
 */
#include "panels/SplitterBar.h"

#include <QPainter>

SplitterBar::SplitterBar(QWidget* parent) : QWidget(parent) {
    setFixedWidth(Width);
    setCursor(Qt::SplitHCursor);
    setToolTip(QStringLiteral("Drag to make the side panel wider or narrower"));
}

void SplitterBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QPalette& pal = palette();
    p.fillRect(rect(), m_hover ? pal.color(QPalette::Midlight) : pal.color(QPalette::Button));
    // An edge on either side, and a grip of dots in the middle.
    p.setPen(pal.color(QPalette::Mid));
    p.drawLine(0, 0, 0, height() - 1);
    p.drawLine(width() - 1, 0, width() - 1, height() - 1);
    p.setPen(Qt::NoPen);
    p.setBrush(pal.color(QPalette::Dark));
    const int x = width() / 2 - 1;
    // Seven 2×2 dots, 5 pixels apart and centred: with height 100 their tops are at y 34, 39 … 64,
    // and the 7-pixel width puts x at 2.
    for (int i = -3; i <= 3; ++i)
        p.drawRect(x, height() / 2 + i * 5 - 1, 2, 2);
}

void SplitterBar::enterEvent(QEnterEvent*) {
    m_hover = true;
    update();
}

void SplitterBar::leaveEvent(QEvent*) {
    m_hover = false;
    update();
}
