/*
 * Animates two picture strips while a page loads: the status panel's busy picture every 150 ms and
 * the logo button every 200 ms. Each timer tick asks its StripAnimation for a cell, and showCell
 * cuts that cell out of the strip and puts it in place. The last strip and cell shown are
 * remembered per target, so repeated requests cost nothing. Stopping shows the resting pictures
 * again.
 */
#include "window/BusyAnimation.h"

#include "common/FileUtils.h"

#include <QIcon>
#include <QLabel>
#include <QToolButton>

// Moves on one cell, shows that cell, then moves on one more. Example with 49 cells starting at 0:
// it shows 1, 3, …, 47, then 0, 2, …, 48. With 32 cells it shows only 1, 3, …, 31.
int StripAnimation::tick() {
    m_frame = (m_frame + 1) % m_cells;
    const int shown = m_frame;
    m_frame = (m_frame + 1) % m_cells;
    return shown;
}

BusyAnimation::BusyAnimation(QLabel* busyCell, QToolButton* logo, QObject* parent)
    : QObject(parent), m_busyCell(busyCell), m_logo(logo) {
    m_busyTimer.setInterval(150);
    connect(&m_busyTimer, &QTimer::timeout, this,
            [this] { showCell(m_busyStrip, BusyCells, m_busyFrames.tick(), m_busyShown, true); });
    m_logoTimer.setInterval(200);
    connect(&m_logoTimer, &QTimer::timeout, this,
            [this] { showCell(m_logoStrip, LogoCells, m_logoFrames.tick(), m_logoShown, false); });
}

// Loads the three pictures in this order and stops at the first failure, returning its message.
// Only when all three load are the strips replaced.
QString BusyAnimation::loadStrips() {
    const QPixmap logo = LoadCustomPicture(QStringLiteral("rid_download"));
    if (logo.isNull()) return QStringLiteral("Couldn't load Download Bitmap.");
    const QPixmap resting = LoadCustomPicture(QStringLiteral("rid_normal"));
    if (resting.isNull()) return QStringLiteral("Couldn't load Kelvane logo.");
    const QPixmap busy = LoadCustomPicture(QStringLiteral("rid_busy"));
    if (busy.isNull()) return QStringLiteral("Couldn't load Status bitmap.");
    setStrips(busy, logo, resting);
    return {};
}

void BusyAnimation::setStrips(const QPixmap& busy, const QPixmap& logo, const QPixmap& resting) {
    m_busyStrip = busy;
    m_logoStrip = logo;
    m_restingLogo = resting;
    // The resting pictures are put in before the size is fixed, so the label's size hint is that
    // of one cell of the busy strip.
    showResting();
    // Every cell of the busy strip has the same size: the panel keeps it, so that the turning
    // picture repaints the panel alone instead of laying out and repainting the whole bar.
    if (m_busyCell) {
        m_busyCell->ensurePolished();
        m_busyCell->setFixedSize(m_busyCell->sizeHint());
    }
}

void BusyAnimation::start() {
    m_running = true;
    m_busyTimer.start();
    m_logoTimer.start();
}

void BusyAnimation::stop() {
    m_running = false;
    m_busyTimer.stop();
    m_logoTimer.stop();
    showResting();
}

void BusyAnimation::showResting() {
    // The resting logo is a picture of its own, shown whole as a single cell. The busy panel rests
    // on cell 0 of its strip.
    showCell(m_restingLogo, 1, 0, m_logoShown, false);
    showCell(m_busyStrip, BusyCells, 0, m_busyShown, true);
}

void BusyAnimation::showCell(const QPixmap& strip, int cells, int cell, Shown& shown,
                             bool inBusyCell) {
    // A null strip or a cell count below 1 shows nothing.
    if (strip.isNull() || cells < 1) return;
    // Matches on the strip's cacheKey and the cell. After stop the logo's record names the resting
    // picture, so the next tick of the logo strip is always drawn.
    if (shown.strip == strip.cacheKey() && shown.cell == cell) return;
    shown = {strip.cacheKey(), cell};
    // Example: a 640-pixel strip of 32 cells has 20-pixel cells, so cell 3 is cut from x = 60.
    const int width = strip.width() / cells;
    const QPixmap picture = strip.copy(width * cell, 0, width, strip.height());
    ++m_picturesShown;
    if (inBusyCell) {
        if (m_busyCell) m_busyCell->setPixmap(picture);
    } else if (m_logo) {
        m_logo->setIcon(QIcon(picture));
    }
}
