/*
 * Tests the pure WindowPlacement::Restore decision against a fixed screen in twips, and
 * WindowPlacement::Save against the LibraryTest store. Restore takes the current rectangle, the
 * stored position string, the stored state, the screen, the open windows' pixel rectangles and an
 * optional flag. It returns a twips rectangle and a maximised flag. Save writes WindowState and
 * WindowPos under a key, depending on how the window is shown.
 */
#include "window/WindowPlacement.h"
#include "support/LibraryFixture.h"

using namespace WindowPlacement;

namespace {
const Screen kScreen{19200, 14400, 15, 15}; // 1280 x 960 pixels
// The rectangle Restore falls back to when stored fields are missing or rejected.
const QRect kCurrent(1500, 1500, 9000, 6000);
} // namespace

// The expected values trace Restore's checks. A negative x falls back to kCurrent's x of 1500. A
// position at 18500,14000 falls back to 1500,1500. A width of 100 and a height of 99999 both
// become the screen's full size. Unparsable fields give the current position and the screen size,
// and an empty string gives kCurrent unchanged.
TEST(WindowPlacement, StoredValuesAreCheckedAgainstTheScreen) {
    struct Case {
        QString pos;
        QRect expected;
    } cases[] = {
        {"120,90,9600,7200,", QRect(120, 90, 9600, 7200)},
        {"120,90,9600,", QRect(120, 90, 9600, 6000)}, // three fields: height unchanged
        {"-50,90,9600,7200,", QRect(1500, 90, 9600, 7200)},
        {"18500,14000,9600,7200,", QRect(1500, 1500, 9600, 7200)},
        {"120,90,100,99999,", QRect(120, 90, 19200, 14400)},
        {"a,b,c,d,", QRect(1500, 1500, 19200, 14400)},
        {"", kCurrent},
    };
    for (const Case& c : cases) {
        const Decision d = Restore(kCurrent, c.pos, QVariant(), kScreen, {});
        EXPECT_EQ(d.rectTwips, c.expected) << qPrintable(c.pos);
        EXPECT_FALSE(d.maximised);
    }
}

TEST(WindowPlacement, MaximisedWindowIsCentred) {
    // State 1 centres the stored size: (19200-9600)/2 = 4800 and (14400-7200)/2 = 3600.
    const Decision d = Restore(kCurrent, "120,90,9600,7200,", 1, kScreen, {});
    EXPECT_TRUE(d.maximised);
    EXPECT_EQ(d.rectTwips, QRect((19200 - 9600) / 2, (14400 - 7200) / 2, 9600, 7200));
    // A state that isn't a number, such as "x", does not count as maximised.
    EXPECT_FALSE(Restore(kCurrent, "", "x", kScreen, {}).maximised);
}

TEST(WindowPlacement, NewWindowsCascadeAwayFromOpenOnes) {
    // An open window at 8,6 px = 120,90 twips.
    const QList<QRect> one{QRect(8, 6, 640, 480)};
    // The open window at 120,90 twips blocks the stored place, so the new one moves by 210 twips
    // each way, to 330,300.
    EXPECT_EQ(Restore(kCurrent, "120,90,9600,7200,", 0, kScreen, one).rectTwips.topLeft(),
              QPoint(330, 300));
    const QList<QRect> two{QRect(8, 6, 640, 480), QRect(22, 20, 640, 480)};
    // The second open window at 22,20 px is exactly 330,300 twips, so the cascade takes a further
    // 210-twip step, to 540,510.
    EXPECT_EQ(Restore(kCurrent, "120,90,9600,7200,", 0, kScreen, two).rectTwips.topLeft(),
              QPoint(540, 510));

    // Near the lower right corner the cascade starts again at 0, 0.
    const QList<QRect> corner{QRect(1140, 820, 100, 100)};
    // The next step, 17310 + 3000 = 20310, would pass the 19200-twip screen width, so the cascade
    // wraps to 0,0.
    EXPECT_EQ(Restore(kCurrent, "17100,12300,3000,2000,", 0, kScreen, corner).rectTwips.topLeft(),
              QPoint(0, 0));
}

// Another copy's window stands where the stored placement puts a window: a new one cascades
// away from it as from a window of its own copy, also from the default place.
TEST(WindowPlacement, AnotherCopysWindowCountsAsOpen) {
    const QList<QRect> none;
    const QList<QRect> one{QRect(8, 6, 640, 480)};
    // Passing true makes an empty list behave like one open window at the stored place.
    EXPECT_EQ(Restore(kCurrent, "120,90,9600,7200,", 0, kScreen, none, true).rectTwips,
              Restore(kCurrent, "120,90,9600,7200,", 0, kScreen, one).rectTwips);
    // With no stored position, the fallback kCurrent at 1500,1500 counts as taken, so the result
    // is 1710,1710.
    EXPECT_EQ(Restore(kCurrent, "", 0, kScreen, none, true).rectTwips.topLeft(),
              kCurrent.topLeft() + QPoint(210, 210));
    // Maximised windows are centred whatever runs.
    EXPECT_EQ(Restore(kCurrent, "120,90,9600,7200,", 1, kScreen, none, true).rectTwips,
              QRect((19200 - 9600) / 2, (14400 - 7200) / 2, 9600, 7200));
}

// 200 small windows stepping 14 px (210 twips) along the diagonal occupy every cascade slot.
// Restore must still return, and it keeps the stored size.
TEST(WindowPlacement, CrowdedScreenStillEndsTheCascade) {
    QList<QRect> everywhere;
    for (int i = 0; i < 200; ++i)
        everywhere << QRect(i * 14, i * 14, 10, 10);
    const Decision d = Restore(kCurrent, "0,0,9600,7200,", 0, kScreen, everywhere);
    EXPECT_EQ(d.rectTwips.size(), QSize(9600, 7200));
}

class WindowPlacementSave : public LibraryTest {};

TEST_F(WindowPlacementSave, WhatEachStateWrites) {
    const QString key = "\\KelvaneBrowser\\Users\\Default";
    // Minimised writes nothing at all, so the store stays empty.
    Save(*library, key, Shown::Minimised, QRect(1, 2, 3, 4));
    EXPECT_TRUE(store->list().isEmpty());
    Save(*library, key, Shown::Normal, QRect(120, 90, 9600, 7200));
    EXPECT_EQ(get(key, "WindowState").toInt(), 0);
    // The position is written as four comma-separated twips values with a trailing comma.
    EXPECT_EQ(get(key, "WindowPos").toString(), "120,90,9600,7200,");
    Save(*library, key, Shown::Maximised, QRect(0, 0, 1, 1));
    EXPECT_EQ(get(key, "WindowState").toInt(), 1);
    // Maximised writes state 1 but leaves WindowPos as the normal rectangle, ignoring the
    // rectangle passed in.
    EXPECT_EQ(get(key, "WindowPos").toString(), "120,90,9600,7200,");
}
