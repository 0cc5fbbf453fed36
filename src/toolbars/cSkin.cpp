/*
 * A frameless holder for one content widget, painted with a vertical shade taken from the
 * palette's Window brush and a darker line along its bottom edge.
 */
#include "toolbars/cSkin.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>

cSkin::cSkin(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("skinAddress"));
    setFrameShape(QFrame::NoFrame);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(2, 1, 2, 1);
    row->setSpacing(0);
}

void cSkin::setContent(QWidget* content) {
    // The same widget again does nothing; replacing content unparents the old widget.
    if (m_content == content) return;
    if (m_content) {
        layout()->removeWidget(m_content);
        m_content->setParent(nullptr);
    }
    m_content = content;
    if (content) {
        content->setParent(this);
        layout()->addWidget(content);
        content->show();
    }
}

void cSkin::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    QLinearGradient shade(0, 0, 0, height());
    // Over a background picture the shade takes the picture's mean colour (a picture brush has
    // no colour of its own: it would read as black).
    const QBrush window = palette().brush(QPalette::Window);
    // Scaling to one pixel with smooth filtering averages the whole picture into a single colour.
    const QColor base = window.texture().isNull()
                            ? window.color()
                            : window.texture()
                                  .toImage()
                                  .scaled(1, 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                  .pixelColor(0, 0);
    // The top is 6% lighter than the base and the bottom about 4% darker.
    shade.setColorAt(0, base.lighter(106));
    shade.setColorAt(1, base.darker(104));
    p.fillRect(rect(), shade);
    p.setPen(base.darker(120));
    p.drawLine(0, height() - 1, width(), height() - 1);
    // The painter ends before QFrame paints, so only one painter works on the widget at a time.
    p.end();
    QFrame::paintEvent(event);
}
