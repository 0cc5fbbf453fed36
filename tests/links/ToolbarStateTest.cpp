/*
 * Checks ToolbarState's 24-digit layout string. Counting from 0, digits 0 to 14 switch the
 * navigation buttons, 15 holds the appearance, 16 the tool tips and 17 equal width. Digits 18 to
 * 21 hold one digit per band, in the order menu, navigation, location and links, then 22 holds the
 * status bar and 23 the logo. A band digit is twice its place, plus 1 when the band is shown, so
 * Default's 1357 keeps each band in its own place and visible.
 */
#include "commands/ToolbarState.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace ToolbarState;

// The band digits must give the four bands places 0 to 3, once each. For example, 0246 hides every
// band and is valid, 1157 puts two bands in place 0, and 8 or 9 would mean place 4.
TEST(ToolbarState, Validation) {
    struct Case {
        QString state;
        bool valid;
    } cases[] = {
        {Default, true},
        {"000000000000000000000000", false}, // every band in place 0
        {"000000000000000000024600", true},
        {"111111111111111210315711", true},   // navigation first, menu bar second
        {"11111111111111121013571", false},   // 23 characters
        {"1111111111111112101357111", false}, // 25
        {"", false},
        {"                        ", false},
        {"111111111111111210935711", false},      // 9 at 19
        {"111111111111111310135711", false},      // appearance 3
        {"111111111111111221135711", false},      // tool tips 2
        {"211111111111111210135711", false},      // button 2
        {"111111111111111210135712", false},      // logo 2
        {"111111111111111210138711", false},      // 8 at 22
        {"111111111111111210115711", false},      // place 0 twice
        {"11111111111111121013571\u0661", false}, // a digit of another script
        {" 11111111111111210135711", false},
        {"11111111111111121013571\n", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsValid(c.state), c.valid) << qPrintable(c.state);
        bool replaced = false;
        // Validated passes a valid string through unchanged and sets replaced only when it had to
        // substitute Default.
        EXPECT_EQ(Validated(c.state, &replaced), c.valid ? c.state : Default)
            << qPrintable(c.state);
        EXPECT_EQ(replaced, !c.valid);
    }
}

TEST(ToolbarState, Layout) {
    const Layout d = Parse(Default);
    for (bool b : d.buttons)
        EXPECT_TRUE(b);
    EXPECT_EQ(d.appearance, TextAndIcons);
    EXPECT_EQ(d.textStyle(), 0);
    EXPECT_EQ(d.logoSize(), QSize(90, 46));
    EXPECT_TRUE(d.toolTips);
    EXPECT_FALSE(d.equalWidth);
    EXPECT_EQ(d.bandOrder, (std::array<Band, 4>{MenuBar, NavigationBar, LocationBar, LinksBar}));
    EXPECT_EQ(d.bandVisible, (std::array<bool, 4>{true, true, true, true}));
    EXPECT_TRUE(d.statusBar && d.logo);

    // Here digits 18 to 21 are 3164: menu bar in place 1, shown; navigation in place 0, shown;
    // location in place 3, hidden; links in place 2, hidden. Text style and logo size have no
    // digit of their own. They come out as 2 and 70 x 32 here, against 0 and 90 x 46 for Default.
    const Layout o = Parse("010000000000000001316400");
    EXPECT_FALSE(o.buttons[0]);
    EXPECT_TRUE(o.buttons[1]);
    EXPECT_EQ(o.appearance, TextOnly);
    EXPECT_EQ(o.textStyle(), 2);
    EXPECT_EQ(o.logoSize(), QSize(70, 32));
    EXPECT_FALSE(o.toolTips);
    EXPECT_TRUE(o.equalWidth);
    EXPECT_EQ(o.bandOrder, (std::array<Band, 4>{NavigationBar, MenuBar, LinksBar, LocationBar}));
    EXPECT_EQ(o.bandVisible, (std::array<bool, 4>{true, true, false, false}));
    EXPECT_FALSE(o.statusBar || o.logo);

    EXPECT_EQ(Parse("garbage").bandOrder, d.bandOrder);
}

TEST(ToolbarState, Changes) {
    EXPECT_EQ(WithBand(Default, LinksBar, false), "111111111111111210135611");
    EXPECT_EQ(WithBand(Default, MenuBar, false), "111111111111111210035711");
    EXPECT_EQ(WithBand("111111111111111210134711", LocationBar, true), Default);
    // From another order, the bands return to their own places and keep their visibility.
    EXPECT_EQ(WithBand("111111111111111210304711", MenuBar, true), "111111111111111210124711");
    EXPECT_EQ(WithBand("bad", LinksBar, false), "111111111111111210135611");
    EXPECT_EQ(WithStatusBar(Default, false), "111111111111111210135701");
    EXPECT_EQ(WithLogo(Default, false), "111111111111111210135710");

    std::array<bool, ButtonCount> buttons{};
    buttons[0] = buttons[14] = true;
    // Buttons, appearance, tool tips and equal width come from the arguments. The band digits 0246
    // and the final 01 for the status bar and logo are kept from the input.
    EXPECT_EQ(WithEditorChoice("111111111111111210024601", buttons, IconsOnly, false, true),
              "100000000000001101024601");
}

TEST(ToolbarState, NavigationButtons) {
    const auto& table = NavigationButtons();
    EXPECT_EQ(table[0].key, "Back");
    EXPECT_EQ(table[0].style, DropDown);
    EXPECT_EQ(table[6].style, Separator);
    EXPECT_EQ(table[12].key, "Translate!");
    EXPECT_EQ(table[14].toolTip, "Show/hide WebInfo");
    EXPECT_EQ(table[13].style, Check);
    EXPECT_EQ(BandKey(LocationBar), "Address");
    EXPECT_EQ(BandMenuName(LinksBar), "Links Toolbar");
}
