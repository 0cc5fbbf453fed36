#include "window/PlacementKeeper.h"
#include "support/LibraryFixture.h"
#include "support/WaitFor.h"

#include <QWidget>
#include <gtest/gtest.h>

// The user's moves and resizes are saved once the window has settled; the program's own
// placing, and changes while the window is held (loading) or hidden, are not the user's.
TEST(PlacementKeeper, SavesOnlyTheUsersChangesOnceSettled) {
    QWidget window;
    int settled = 0;
    PlacementKeeper keeper(window, [&] { ++settled; });

    window.move(10, 10); // hidden
    EXPECT_FALSE(keeper.settling());
    window.show();
    keeper.stop(); // the show's own events
    settled = 0;

    keeper.place(QPoint(40, 30), QSize(300, 200));
    EXPECT_FALSE(keeper.settling());
    EXPECT_EQ(window.pos(), QPoint(40, 30));
    keeper.setHeld(true);
    window.resize(320, 220);
    EXPECT_FALSE(keeper.settling());
    keeper.setHeld(false);

    window.move(60, 50);
    window.resize(340, 240); // one wait for both
    EXPECT_TRUE(keeper.settling());
    ASSERT_TRUE(waitFor([&] { return settled == 1; }, 5000));
    EXPECT_FALSE(keeper.settling());

    window.move(70, 50);
    EXPECT_TRUE(keeper.settling());
    keeper.stop(); // closing: a change still settling is dropped
    EXPECT_FALSE(keeper.settling());
}

TEST(PlacementKeeper, NormalRectangleIsInTwipsOfTheScreen) {
    QWidget window;
    PlacementKeeper keeper(window, {});
    keeper.place(QPoint(20, 30), QSize(400, 300));
    const WindowPlacement::Screen screen = PlacementKeeper::screenOf(&window);
    EXPECT_EQ(keeper.normalRectTwips(),
              QRect(20 * screen.twipsPerPixelX, 30 * screen.twipsPerPixelY,
                    400 * screen.twipsPerPixelX, 300 * screen.twipsPerPixelY));
}
