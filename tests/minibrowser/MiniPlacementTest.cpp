#include "minibrowser/MiniPlacement.h"

#include <gtest/gtest.h>

namespace {

TEST(MiniPlacementTest, StartsBelowTheBars) {
    EXPECT_EQ(MiniPlacement::Initial(600), QRect(100, 700, 5200, 3600));
    EXPECT_EQ(MiniPlacement::Initial(0), QRect(100, 100, 5200, 3600));
}

TEST(MiniPlacementTest, DragKeepsTheCaptionWithItsXInsideTheWindow) {
    // A window of 9000 x 6000 twips; the frame's "X" spans 4820..5060 of it.
    struct Case {
        int left, top, dx, dy;
        int newLeft, newTop;
        bool hit;
    } cases[] = {
        {100, 700, 50, 60, 150, 760, false},        // an ordinary move
        {100, 700, 3720, 0, 3820, 700, false},      // the "X" just inside the right edge
        {100, 700, 3721, 0, 3820, 700, true},       // further: pulled back
        {100, 700, 0, 5300, 100, 5700, true},       // past the bottom: the caption stays in
        {100, 700, 20000, 20000, 3820, 5700, true}, // past both
        {100, 700, -4620, 0, -4520, 700, false},    // 300 twips of caption before the "X"
        {100, 700, -4621, 0, -4520, 700, true},     // past the left edge
        {100, 700, -20000, -20000, -4520, 0, true}, // past the left and the top
        {100, 700, 0, -701, 100, 0, true},          // the caption stays below the top
        {100, 700, 0, -700, 100, 0, false},
    };
    for (const Case& c : cases) {
        const auto r = MiniPlacement::Drag(c.left, c.top, c.dx, c.dy, 9000, 6000);
        EXPECT_EQ(r.left, c.newLeft) << c.dx << "," << c.dy;
        EXPECT_EQ(r.top, c.newTop) << c.dx << "," << c.dy;
        EXPECT_EQ(r.limitHit, c.hit) << c.dx << "," << c.dy;
        // Wherever it ends, the "X" is inside the window.
        EXPECT_GE(r.left + MiniPlacement::XLeft, 0);
        EXPECT_LE(r.left + MiniPlacement::XLeft + MiniPlacement::XWidth, 9000);
    }
    // A window narrower than the caption keeps the "X" inside.
    const auto narrow = MiniPlacement::KeepInside(0, 0, 3000, 6000);
    EXPECT_TRUE(narrow.limitHit);
    EXPECT_LE(narrow.left + MiniPlacement::XLeft + MiniPlacement::XWidth, 3000);
    EXPECT_GE(narrow.left + MiniPlacement::XLeft, 0);
}

} // namespace
