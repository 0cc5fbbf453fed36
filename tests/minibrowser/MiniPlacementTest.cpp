#include "minibrowser/MiniPlacement.h"

#include <gtest/gtest.h>

namespace {

TEST(MiniPlacementTest, StartsBelowTheBars) {
    EXPECT_EQ(MiniPlacement::Initial(600), QRect(100, 700, 5200, 3600));
    EXPECT_EQ(MiniPlacement::Initial(0), QRect(100, 100, 5200, 3600));
}

TEST(MiniPlacementTest, DragStaysInsideTheWindow) {
    // A window of 9000 x 6000 twips, the frame 5200 wide.
    struct Case {
        int left, top, dx, dy;
        int newLeft, newTop;
        bool hit;
    } cases[] = {
        {100, 700, 50, 60, 150, 760, false},        // an ordinary move
        {100, 700, 8600, 0, 8700, 700, false},      // exactly at the right limit
        {100, 700, 8601, 0, 8700, 700, true},       // past the right edge: 300 twips inside
        {100, 700, 0, 5300, 100, 5700, true},       // past the bottom
        {100, 700, 20000, 20000, 8700, 5700, true}, // past both
        {100, 700, -5000, 0, -4900, 700, false},    // 300 twips of the frame still inside
        {100, 700, -5001, 0, -4900, 700, true},     // past the left edge
        {100, 700, 0, -701, 100, 0, true},          // the caption stays below the top
        {100, 700, 0, -700, 100, 0, false},
    };
    for (const Case& c : cases) {
        const auto r = MiniPlacement::Drag(c.left, c.top, c.dx, c.dy, 5200, 9000, 6000);
        EXPECT_EQ(r.left, c.newLeft) << c.dx << "," << c.dy;
        EXPECT_EQ(r.top, c.newTop) << c.dx << "," << c.dy;
        EXPECT_EQ(r.limitHit, c.hit) << c.dx << "," << c.dy;
    }
}

} // namespace
