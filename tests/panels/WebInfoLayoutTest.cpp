/*
 * Tests the side panel's layout helpers: widths chosen by a size name or read from a stored value,
 * which address the panel opens, which addresses count as history files, and the panel's width in
 * pixels for a given window.
 */
#include "panels/WebInfoLayout.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace WebInfoLayout;

TEST(WebInfoLayout, WidthForSize) {
    struct Case {
        QString size;
        int expected;
    } cases[] = {{"normal", 4425}, {"BIG", 7600}, {"help", 7600}, {"half", 6000},
                 {"small", 4000},  {"", 3333},    {"huge", 3333}};
    // A size name not in the table, including the empty one, falls back to the default given as
    // the second argument, here 3333.
    for (const Case& c : cases)
        EXPECT_EQ(WidthForSize(c.size, 3333, 12000), c.expected);
}

TEST(WebInfoLayout, StartupWidth) {
    // A stored width below 1000 is raised to 1000, and numeric text is read as a number. A missing
    // or non-numeric value gives 5000.
    EXPECT_EQ(StartupWidth(200, 12000), 1000);
    EXPECT_EQ(StartupWidth(5000, 12000), 5000);
    EXPECT_EQ(StartupWidth("4500", 12000), 4500);
    EXPECT_EQ(StartupWidth(QVariant(), 12000), 5000);
    EXPECT_EQ(StartupWidth("wide", 12000), 5000);
}

TEST(WebInfoLayout, PanelAddress) {
    const QString start = "res://kv30plus.dll/kvwinfo.htm",
                  online = "res://kv30plus.dll/kvwinfo2.htm";
    // An empty or about:blank address gives the start page or the online page, chosen by the last
    // argument. Any other address is kept as it is.
    EXPECT_EQ(PanelAddress("", start, online, false), start);
    EXPECT_EQ(PanelAddress("", start, online, true), online);
    EXPECT_EQ(PanelAddress("about:blank", start, online, false), start);
    EXPECT_EQ(PanelAddress("http://x.example/", start, online, true), "http://x.example/");
    EXPECT_TRUE(IsHistoryAddress("file:///home/u/.local/share/kelvane/kvh_Default.dat"));
    EXPECT_TRUE(IsHistoryAddress("file:///home/u/.local/share/kelvane/kvt_hst00003.htm"));
    EXPECT_FALSE(IsHistoryAddress("http://x.example/kvhx"));
}

TEST(WebInfoLayout, PanelPixelsStayReadable) {
    struct Case {
        int twips, windowPixels, expected;
    } cases[] = {
        {4425, 1200, 295},   // "normal"
        {1000, 1200, 220},   // the least stored width: still readable
        {200, 1200, 220},    //
        {15000, 1200, 1000}, // the page keeps its share
        {4425, 300, 220},    // a window too narrow for both: the panel stays readable
    };
    // At 15 twips per pixel, 4425 twips is 295 pixels. Narrow widths and narrow windows are raised
    // to 220, and a wide setting in a 1200-pixel window is held to 1000.
    for (const Case& c : cases)
        EXPECT_EQ(WebInfoLayout::PanelPixels(c.twips, 15, c.windowPixels), c.expected)
            << c.twips << " " << c.windowPixels;
}
