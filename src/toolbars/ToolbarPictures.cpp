/*
 * Draws every toolbar picture in code on a 24 by 24 grid, scaled to the size asked for, in a blue
 * normal or gold hot colour pair. ToolbarPixmap sets the shared pen and brush, then picks one
 * helper by button key. Helpers that need other pens or brushes save and restore the painter, so
 * the shared settings still hold for their later shapes. ToolbarPicture calls ToolbarPixmap four
 * times to fill one icon with both sizes and both states. A key with no helper first tries a
 * loaded picture and falls back to a drawn star.
 */
#include "toolbars/ToolbarPictures.h"

#include "common/FileUtils.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>
#include <cmath>

namespace {

// The fill and outline pair chosen by the hot flag.
struct Colours {
    QColor fill, line;
};

void arrow(QPainter& p, bool left) {
    // The arrow points left: its tip is at x 3 and its shaft runs from 11 to 21.
    QPolygonF shape({{3, 12}, {11, 4}, {11, 8.5}, {21, 8.5}, {21, 15.5}, {11, 15.5}, {11, 20}});
    // Mirroring x about 24 turns it to the right, so the tip (3, 12) moves to (21, 12).
    if (!left)
        for (QPointF& pt : shape)
            pt.setX(24 - pt.x());
    p.drawPolygon(shape);
}

void stop(QPainter& p) {
    QPolygonF octagon;
    for (int i = 0; i < 8; ++i) {
        // Starting at 22.5 degrees puts flat edges, not corners, at the top, bottom and sides.
        // Radius 9.5 about (12, 12) keeps the shape inside the grid.
        const double a = (22.5 + 45.0 * i) * M_PI / 180.0;
        octagon << QPointF(12 + 9.5 * std::cos(a), 12 + 9.5 * std::sin(a));
    }
    p.save();
    p.setBrush(QColor(200, 40, 40));
    p.drawPolygon(octagon);
    p.setPen(QPen(Qt::white, 2.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(8.5, 8.5), QPointF(15.5, 15.5));
    p.drawLine(QPointF(15.5, 8.5), QPointF(8.5, 15.5));
    p.restore();
}

void reload(QPainter& p, const Colours& c) {
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(c.fill.darker(130), 3.0, Qt::SolidLine, Qt::FlatCap));
    // Qt arc angles are in sixteenths of a degree: the arc starts at 90 (the top) and runs 270
    // counter-clockwise, leaving the upper-right quarter open where the arrowhead sits.
    p.drawArc(QRectF(4.5, 4.5, 15, 15), 90 * 16, 270 * 16);
    p.setPen(QPen(c.line, 1.0));
    p.setBrush(c.fill);
    p.drawPolygon(QPolygonF({{12, 1.5}, {18, 5}, {12, 8.5}}));
    p.restore();
}

void home(QPainter& p) {
    p.drawPolygon(QPolygonF({{12, 3}, {22, 12}, {19, 12}, {19, 21}, {5, 21}, {5, 12}, {2, 12}}));
    p.save();
    p.setBrush(Qt::white);
    // The white door is drawn over the filled house body.
    p.drawRect(QRectF(10, 14, 4, 7));
    p.restore();
}

void search(QPainter& p, const Colours& c) {
    p.save();
    p.setBrush(QColor(230, 240, 255));
    p.drawEllipse(QRectF(3, 3, 12, 12));
    p.setPen(QPen(c.line, 3.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(14, 14), QPointF(20.5, 20.5));
    p.restore();
}

void print(QPainter& p) {
    p.save();
    p.setBrush(Qt::white);
    p.drawRect(QRectF(7, 3, 10, 7));
    p.restore();
    p.drawRoundedRect(QRectF(2.5, 9, 19, 9), 2, 2);
    p.save();
    p.setBrush(Qt::white);
    // The lower sheet is drawn after the body so that it covers the body's lower part.
    p.drawRect(QRectF(7, 15, 10, 6));
    p.restore();
}

void fullScreen(QPainter& p, const Colours& c, bool inward) {
    p.save();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(c.line, 2.4, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    // inward swaps the bracket ends. Outward, the corner point is (3, 3) with arms out to 9;
    // inward it is (9, 9) with arms back to 3, so for "Normal" the brackets point in.
    const double a = inward ? 9 : 3, b = inward ? 3 : 9;
    for (int corner = 0; corner < 4; ++corner) {
        // Bit 0 of corner mirrors x and bit 1 mirrors y, so the four passes cover all four
        // corners.
        const double sx = (corner & 1) ? -1 : 1, sy = (corner & 2) ? -1 : 1;
        const auto at = [&](double x, double y) {
            return QPointF(sx < 0 ? 24 - x : x, sy < 0 ? 24 - y : y);
        };
        p.drawPolyline(QPolygonF({at(a, b), at(a, a), at(b, a)}));
    }
    p.restore();
    // The centre square comes after restore, so it uses the shared pen and fill rather than the
    // bracket pen.
    p.drawRect(QRectF(8, 8, 8, 8));
}

void history(QPainter& p, const Colours& c) {
    p.save();
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(2.5, 2.5, 19, 19));
    p.setPen(QPen(c.line, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(12, 12), QPointF(12, 6));
    p.drawLine(QPointF(12, 12), QPointF(16.5, 14.5));
    p.restore();
}

void translate(QPainter& p) {
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(2, 3, 20, 14), 3, 3);
    bubble.moveTo(7, 16.5);
    bubble.lineTo(6, 22);
    bubble.lineTo(12, 16.5);
    // simplified() merges the rectangle and the tail into one outline, so the seam between them is
    // not stroked.
    p.drawPath(bubble.simplified());
    p.save();
    p.setPen(QPen(Qt::white, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(QPolygonF({{7, 14}, {10, 6}, {13, 14}}));
    p.drawLine(QPointF(8.2, 11), QPointF(11.8, 11));
    p.drawLine(QPointF(15, 8), QPointF(19, 8));
    p.drawLine(QPointF(15, 12), QPointF(19, 12));
    p.restore();
}

void window(QPainter& p, const Colours& c, bool small) {
    // The small form first draws a large white backdrop, then the smaller window at (8, 8) over
    // it.
    const QRectF frame = small ? QRectF(8, 8, 13, 11) : QRectF(2.5, 3.5, 19, 17);
    if (small) {
        p.save();
        p.setBrush(Qt::white);
        p.drawRect(QRectF(2.5, 3.5, 19, 17));
        p.restore();
    }
    p.save();
    p.setBrush(Qt::white);
    p.drawRect(frame);
    p.setBrush(c.fill);
    // The title strip is 3.5 units of fill colour across the top of the frame.
    p.drawRect(QRectF(frame.left(), frame.top(), frame.width(), 3.5));
    p.restore();
}

void info(QPainter& p) {
    p.drawEllipse(QRectF(2.5, 2.5, 19, 19));
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // NoPen draws the white dot and bar without an outline.
    p.drawEllipse(QRectF(10.5, 5.5, 3, 3));
    p.drawRect(QRectF(10.5, 10, 3, 8));
    p.restore();
}

void star(QPainter& p) {
    QPolygonF shape;
    for (int i = 0; i < 10; ++i) {
        const double a = (-90.0 + 36.0 * i) * M_PI / 180.0;
        // Ten points alternate between outer radius 10 and inner radius 4.2, 36 degrees apart
        // starting at the top (-90 degrees), which gives five tips around a centre at y 12.5.
        const double r = (i % 2) ? 4.2 : 10;
        shape << QPointF(12 + r * std::cos(a), 12.5 + r * std::sin(a));
    }
    p.drawPolygon(shape);
}

} // namespace

QPixmap ToolbarPixmap(const QString& key, int size, bool hot) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Every helper works in 24-unit coordinates. At size 16 the scale is 16/24, so (21, 8.5) lands
    // at (14, about 5.67).
    p.scale(size / 24.0, size / 24.0);
    const Colours c = hot ? Colours{QColor(245, 190, 40), QColor(140, 95, 0)}
                          : Colours{QColor(70, 130, 210), QColor(25, 60, 120)};
    p.setPen(QPen(c.line, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(c.fill);
    if (key == u"Back")
        arrow(p, true);
    else if (key == u"Forward")
        arrow(p, false);
    else if (key == u"Stop")
        stop(p);
    else if (key == u"Reload")
        reload(p, c);
    else if (key == u"Home")
        home(p);
    else if (key == u"Search")
        search(p, c);
    else if (key == u"Print")
        print(p);
    else if (key == u"FullScreen")
        fullScreen(p, c, false);
    else if (key == u"Normal")
        fullScreen(p, c, true);
    else if (key == u"History")
        history(p, c);
    else if (key == u"Translate!")
        translate(p);
    else if (key == u"MiniBrowser")
        window(p, c, true);
    else if (key == u"WebInfo")
        info(p);
    else if (const QPixmap picture = LoadCustomPicture(hot ? QStringLiteral("rid_stargold")
                                                           : QStringLiteral("rid_starblue"));
             !picture.isNull())
        p.drawPixmap(QRectF(0, 0, 24, 24), picture, QRectF(picture.rect()));
    else
        star(p);
    return pixmap;
}

QIcon ToolbarPicture(const QString& key) {
    QIcon icon;
    // Each size gets a Normal and an Active pixmap, four in all, and Qt picks the size nearer to
    // the one it needs.
    for (int size : {24, 16}) {
        icon.addPixmap(ToolbarPixmap(key, size, false), QIcon::Normal);
        icon.addPixmap(ToolbarPixmap(key, size, true), QIcon::Active);
    }
    return icon;
}
