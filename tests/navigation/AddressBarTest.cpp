/*
 * Tests for AddressBar. Enter decides, from the typed text, the label, status, caption, box text
 * and mode that follow, and whether to go to the net. GoNetAddress turns text into an address for
 * a mode, and RecentAddresses keeps the visited pages and the drop-down list. Each Enter case is a
 * row of the table below, checked field by field with the typed text as the failure note.
 */
#include "navigation/AddressBar.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace AddressBar;

TEST(AddressBarEnter, TypedTextRules) {
    const QString home = "res://kv30plus.dll/gohome.htm";
    struct Case {
        QString text, label, status;
        bool goNet;
        int mode; // -1: unchanged
    } cases[] = {
        {"", "Location:", "", true, 0},
        {"nic:test", "Executed:", "Executed internal command: nic:test", true, -1},
        {"NIC:TEST", "Going to:", "Going to: NIC:TEST", true, -1},
        {"About this", ">>Tell me", "Tell me About this", false, -1},
        {"?", ">>Search:",
         "Whatever you type will be a Seekwell query (to disable mode press "
         "backspace or select URL mode)",
         false, 1},
        {"?cats", ">>Search:", "", false, 1},
        {"Go", ">>Search:", "", false, 1},
        {"FIND", ">>Search:", "", false, 1},
        {"go home", "Going to:", "Going to: go home", true, -1},
        {"mp3", "", "", false, -1},
        {"mp3 songs", "Going to:", "Going to: mp3 songs", true, -1},
        {"example.com", "Going to:", "Going to: example.com", true, -1},
    };
    for (const Case& c : cases) {
        const EnterResult r = Enter(c.text, home);
        EXPECT_EQ(r.label, c.label) << qPrintable(c.text);
        // A row with an empty status leaves the status unchecked, so rows such as "?cats" say
        // nothing about it.
        if (!c.status.isEmpty()) {
            EXPECT_EQ(r.status.value_or(""), c.status) << qPrintable(c.text);
        }
        EXPECT_EQ(r.goNet, c.goNet) << qPrintable(c.text);
        // A mode that the result leaves unset compares as -1.
        EXPECT_EQ(r.mode.value_or(-1), c.mode) << qPrintable(c.text);
    }
    // Empty text falls back to the home address passed in and resets the caption.
    EXPECT_EQ(Enter("", home).boxText.value_or(""), home);
    EXPECT_EQ(Enter("", home).caption.value_or(""), "Kelvane Browser");
    const EnterResult search = Enter("?", home);
    EXPECT_EQ(search.caption.value_or(""), "Kelvane Browser: ''Search mode activated''");
    // Search mode clears the box with text that is set but empty, not unset, and stops the
    // headlines.
    EXPECT_TRUE(search.boxText.has_value() && search.boxText->isEmpty());
    EXPECT_TRUE(search.stopHeadlines);
}

TEST(AddressBarGoNet, SearchQueryArrivesWhole) {
    const QString site = "https://search.example/";
    // In URL mode the text passes through unchanged, query string included.
    EXPECT_EQ(GoNetAddress(UrlMode, "example.com/a?b=1", site), "example.com/a?b=1");
    EXPECT_EQ(GoNetAddress(SearchMode, "cats", site),
              "https://search.example/search/search/SearchResults?e.SearchList.nodeId=1282902&"
              "e.searchNID=1282902&e.newSearch=Search&e.SearchList.query=&e.searchQuery=cats&"
              "e.searchIdx=0");
    const QString rock = GoNetAddress(SearchMode, "rock & roll #1", site);
    // Spaces, "&" and "#" are percent-encoded as %20, %26 and %23, so the query cannot cut the
    // address short or add parameters.
    EXPECT_TRUE(rock.contains("e.searchQuery=rock%20%26%20roll%20%231&e.searchIdx=0"));
}

TEST(RecentAddresses, NewestFirstAtMostFifteen) {
    RecentAddresses recent;
    for (int i = 1; i <= 17; ++i) {
        // The "#frag" part and the spaces around the title are dropped, and each new page goes to
        // position 1.
        const auto u = recent.add(QString("http://p%1.example/#frag").arg(i), " Page ");
        EXPECT_EQ(u.currentPosition, 1);
        EXPECT_TRUE(u.listChanged);
    }
    // Seventeen pages were added and fifteen are kept: p1 and p2 fall off the end, p17 is first
    // and p3 is last.
    ASSERT_EQ(recent.pages().size(), 15);
    EXPECT_EQ(recent.pages().first().address, "http://p17.example/");
    EXPECT_EQ(recent.pages().first().title, "Page");
    EXPECT_EQ(recent.pages().last().address, "http://p3.example/");
    EXPECT_EQ(recent.dropDown().size(), 15);

    // A page already known keeps its place in the pages and moves to the top of the list.
    const auto again = recent.add("HTTP://P5.example/", "x");
    // The address matches p5 regardless of case; p5 is the 13th page (17 - 5 + 1) and stays there,
    // while the drop-down shows the new spelling on top.
    EXPECT_EQ(again.currentPosition, 13);
    EXPECT_EQ(recent.pages().size(), 15);
    EXPECT_EQ(recent.dropDown().first(), "HTTP://P5.example/");

    // Pages that are not real pages stay out of the drop-down list.
    const auto blank = recent.add("about:blank", "");
    EXPECT_FALSE(blank.listChanged);
}
