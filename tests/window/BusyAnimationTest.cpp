#include "window/BusyAnimation.h"
#include "support/WaitFor.h"

#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {
// A strip of `cells` cells of 4 x 4 pixels, each a shade of its own.
QPixmap strip(int cells) {
    QPixmap p(4 * cells, 4);
    QPainter painter(&p);
    for (int c = 0; c < cells; ++c)
        painter.fillRect(4 * c, 0, 4, 4, QColor(c, c, c));
    return p;
}
// The shade of the cell a picture was cut from.
int cellOf(const QPixmap& picture) {
    return picture.isNull() ? -1 : QColor(picture.toImage().pixel(0, 0)).red();
}
} // namespace

TEST(StripAnimation, EachTickMovesTwoCellsRoundTheStrip) {
    StripAnimation even(4), odd(5);
    QList<int> a, b;
    for (int n = 0; n < 6; ++n) {
        a << even.tick();
        b << odd.tick();
    }
    EXPECT_EQ(a, QList<int>({1, 3, 1, 3, 1, 3}));
    EXPECT_EQ(b, QList<int>({1, 3, 0, 2, 4, 1}));
}

TEST(BusyAnimation, TurnsWhileRunningAndRestsOnTheFirstPictures) {
    QLabel cell;
    QToolButton logo;
    BusyAnimation busy(&cell, &logo);
    busy.setStrips(strip(BusyAnimation::BusyCells), strip(BusyAnimation::LogoCells), strip(1));
    EXPECT_EQ(cellOf(cell.pixmap()), 0);
    EXPECT_EQ(busy.picturesShown(), 2);

    busy.start();
    EXPECT_TRUE(busy.running());
    ASSERT_TRUE(waitFor([&] { return cellOf(cell.pixmap()) == 3; }, 5000));
    busy.stop();
    EXPECT_FALSE(busy.running());
    EXPECT_EQ(cellOf(cell.pixmap()), 0);
    EXPECT_EQ(logo.icon().pixmap(4, 4).toImage().pixel(0, 0), QColor(0, 0, 0).rgb());

    // At rest, showing the resting pictures again puts nothing new into the bar.
    const int shown = busy.picturesShown();
    busy.stop();
    EXPECT_EQ(busy.picturesShown(), shown);
}
