/*
 * Tests cSplitter dragging a bar widget within its window. Initialise ties it to the bar and the
 * window, MouseDown, MouseMove and MouseUp drive the drag with x positions, and SplitComplete
 * reports where the bar ends up. A StartSplit handler can cancel the drag before it begins.
 */
#include "panels/cSplitter.h"

#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

TEST(cSplitter, DragKeepsTheBarInsideTheWindow) {
    QWidget window;
    window.resize(400, 300);
    QWidget bar(&window);
    bar.setGeometry(100, 0, 4, 300);
    window.show();
    cSplitter splitter;
    splitter.Initialise(&bar, &window);
    splitter.setBorderSize(40);
    QSignalSpy done(&splitter, &cSplitter::SplitComplete);

    // Grabbing 2 pixels into the bar and moving to 202 puts its left edge at 200.
    splitter.MouseDown(2);
    EXPECT_TRUE(splitter.dragging());
    splitter.MouseMove(202);
    EXPECT_EQ(bar.x(), 200);
    // Releasing at 1000 is clamped. With a 400-wide window and a border of 40, the bar stops at
    // 360, and SplitComplete reports that position once.
    splitter.MouseUp(1000);
    ASSERT_EQ(done.size(), 1);
    EXPECT_EQ(done.first().first().toInt(), 360);
    EXPECT_EQ(bar.x(), 360);

    // A cancelled start leaves the bar where it is.
    QObject::connect(&splitter, &cSplitter::StartSplit, [](bool& cancel) { cancel = true; });
    // The handler sets cancel, so no drag starts and the later MouseUp emits no second
    // SplitComplete.
    splitter.MouseDown(2);
    EXPECT_FALSE(splitter.dragging());
    splitter.MouseUp(10);
    EXPECT_EQ(done.size(), 1);
}
