/*
 * Checks the twip conversions (1440 twips to the inch) at fixed resolutions, and the 96 DPI
 * fallback used when there is no screen or no usable resolution. It also checks that a null widget
 * finds the primary screen.
 */
#include "platform/ScreenMetrics.h"

#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

TEST(TwipsTest, ConversionsAtKnownResolutions) {
    const struct {
        int pixels;
        double dpi;
        int twips;
    } cases[] = {
        {100, 96, 1500}, {100, 120, 1200}, {7, 144, 70},
        {1, 96, 15},     {0, 96, 0},       {3, 0, 45}, // no usable resolution: 96
    };
    // At 96 DPI a pixel is 1440/96 = 15 twips, so 100 pixels give 1500; at 120 DPI a pixel is 12
    // twips, giving 1200.
    for (const auto& c : cases)
        EXPECT_EQ(Twips::FromPixels(c.pixels, c.dpi), c.twips) << c.pixels << " at " << c.dpi;
}

// Cut, not rounded, at a whole-number DPI: the bookmark editor's comments pane (1000 twips) has
// always been 66 pixels high at 96 DPI, where the rounding conversion gives 67.
TEST(TwipsTest, CutConversionAtKnownResolutions) {
    const struct {
        int twips, dpi, pixels;
    } cases[] = {
        {1000, 96, 66}, {1000, 120, 83}, {1000, 144, 100}, {1000, 72, 50}, {1000, 192, 133},
        {14, 96, 0},    {15, 96, 1},     {0, 96, 0},       {1000, 0, 66}, // no usable resolution:
                                                                          // 96
    };
    // 1000 twips at 96 DPI is 66.67 pixels, cut to 66; at 120 DPI, 83.33 becomes 83.
    for (const auto& c : cases)
        EXPECT_EQ(Twips::ToPixelsCut(c.twips, c.dpi), c.pixels) << c.twips << " at " << c.dpi;
    EXPECT_EQ(Twips::ToPixels(1000, nullptr, Qt::Vertical), 67);
}

TEST(TwipsTest, WithoutAScreenEverythingIsAt96Dpi) {
    EXPECT_EQ(Twips::Dpi(nullptr), 96.0);
    EXPECT_EQ(Twips::PerPixel(nullptr), 15);
    EXPECT_EQ(Twips::PerPixel(nullptr, Qt::Vertical), 15);
    EXPECT_EQ(Twips::ToPixels(2520, nullptr, Qt::Vertical), 168);
    // ToPixels rounds: 7 twips is 0.47 pixel and gives 0, while 8 twips is 0.53 and gives 1.
    EXPECT_EQ(Twips::ToPixels(7, nullptr, Qt::Vertical), 0);
    EXPECT_EQ(Twips::ToPixels(8, nullptr, Qt::Vertical), 1);
    EXPECT_EQ(AvailableScreenArea(nullptr), QRect(0, 0, 1280, 800));
}

TEST(TwipsTest, AWidgetlessLookFindsThePrimaryScreen) {
    const QScreen* screen = ScreenOf(nullptr);
    EXPECT_EQ(screen, QGuiApplication::primaryScreen());
    if (!screen) GTEST_SKIP() << "no screen";
    EXPECT_EQ(AvailableScreenArea(screen), screen->availableGeometry());
    EXPECT_GE(Twips::PerPixel(screen), 1);
}
