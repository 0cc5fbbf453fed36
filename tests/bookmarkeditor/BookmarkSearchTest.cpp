/*
 * Tests FindNextNode, which walks a flat list of node texts in display order from a current node
 * and returns either the number of the next matching node or a message. A BookmarkSearchState
 * carries the text history, the direction and the case and whole-word flags. Between calls it also
 * keeps the running search, so repeated calls continue onward, wrap in All and end once the whole
 * region has been searched. The helpers drive the search as the editor does, moving the current
 * node to each node found.
 */
#include "bookmarkeditor/BookmarkSearch.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Node 1 is the root; the rest is a small tree in display order.
const QStringList kNodes = {
    "Ann's Bookmarks",    // 1
    "News",               // 2
    "Daily NEWS paper",   // 3
    "<separator>",        // 4
    "Newsletters",        // 5
    "Music",              // 6
    "news_feed and news", // 7
};

// Runs one search after another from `current`, the editor moving to each node found.
QStringList run(BookmarkSearchState& state, int current, int times) {
    QStringList out;
    for (int i = 0; i < times; ++i) {
        // A found value of 0 means no node was found, and message then holds the text to show.
        const FindOutcome r = FindNextNode(kNodes, current, state);
        if (r.found) {
            current = r.found;
            out << QString::number(r.found);
        } else {
            out << r.message;
        }
    }
    return out;
}

// Builds a fresh state whose search text is `text`, pushed as the newest history entry.
BookmarkSearchState stateFor(const QString& text, int direction, bool matchCase = false,
                             bool wholeWord = false) {
    BookmarkSearchState s;
    s.pushHistory(text);
    s.direction = direction;
    s.matchCase = matchCase;
    s.wholeWord = wholeWord;
    return s;
}

// Shown only for Up or Down when nothing matches; All uses kNotFound instead.
const QString kNotFoundDirected =
    "The search string was not found.\nYou can try searching in All\ndirections.";

} // namespace

TEST(BookmarkSearchTest, WalksWrapsAndEnds) {
    using S = BookmarkSearchState;
    struct Case {
        const char* name;
        QString text;
        int direction;
        bool matchCase, wholeWord;
        int current;
        QStringList expected;
    };
    // In the first case the walk from 5 finds 7, wraps past the root to 2 and 3, and reaches 5
    // again. It then reports the region as searched, and a further call repeats that report rather
    // than starting over.
    const Case cases[] = {
        {"small letters find capitals, All wraps and then ends",
         "news",
         S::All,
         false,
         false,
         5,
         {"7", "2", "3", "5", kRegionSearched, kRegionSearched}},
        {"match case", "News", S::All, true, false, 1, {"2", "5", kRegionSearched}},
        {"whole word", "news", S::All, false, true, 1, {"2", "3", "7", kRegionSearched}},
        {"a match on the current node alone", "Music", S::All, false, false, 6, {kRegionSearched}},
        {"nothing in All", "opera", S::All, false, false, 3, {kNotFound}},
        {"Down ends past the last node",
         "news",
         S::Down,
         false,
         false,
         3,
         {"5", "7", kRegionSearched}},
        {"Up ends before the first node",
         "news",
         S::Up,
         false,
         false,
         5,
         {"3", "2", kRegionSearched}},
        {"Down starts at the top from the last node",
         "music",
         S::Down,
         false,
         false,
         7,
         {"6", kRegionSearched}},
        {"nothing Down", "opera", S::Down, false, false, 1, {kNotFoundDirected}},
        {"nothing Up", "opera", S::Up, false, false, 4, {kNotFoundDirected}},
        {"the root is searched too", "ann's", S::All, false, false, 2, {"1", kRegionSearched}},
    };
    for (const Case& c : cases) {
        // Each case gets its own state, so no running search carries over from the case before.
        BookmarkSearchState s = stateFor(c.text, c.direction, c.matchCase, c.wholeWord);
        EXPECT_EQ(run(s, c.current, int(c.expected.size())), c.expected) << c.name;
    }
}

TEST(BookmarkSearchTest, ANewSearchStartsWhenTextDirectionOrPlaceChange) {
    BookmarkSearchState s = stateFor("news", BookmarkSearchState::All);
    EXPECT_EQ(FindNextNode(kNodes, 1, s).found, 2);
    EXPECT_EQ(FindNextNode(kNodes, 2, s).found, 3);
    // The user moved elsewhere: the walk starts after the new place.
    EXPECT_EQ(FindNextNode(kNodes, 5, s).found, 7);
    // Another direction from there.
    s.direction = BookmarkSearchState::Up;
    // Changing direction starts a new walk: going Up from 7, the first match is 5.
    EXPECT_EQ(FindNextNode(kNodes, 7, s).found, 5);
    // Another text.
    s.pushHistory("music");
    // With the new text the walk goes Up from 5, and nodes 1 to 4 hold no "music", so the directed
    // not-found message comes back.
    EXPECT_EQ(FindNextNode(kNodes, 5, s).message, kNotFoundDirected); // nothing above 5
    EXPECT_EQ(FindNextNode(kNodes, 7, s).found, 6);
    // Nothing to search for: nothing happens.
    BookmarkSearchState empty;
    // With no history there is no search text, so neither a node nor a message is returned.
    const FindOutcome none = FindNextNode(kNodes, 1, empty);
    EXPECT_EQ(none.found, 0);
    EXPECT_EQ(none.message, "");
    // A tree that became shorter than the running search's start still ends.
    BookmarkSearchState shrink = stateFor("news", BookmarkSearchState::All);
    EXPECT_EQ(FindNextNode(kNodes, 6, shrink).found, 7);
    // The list is cut to three nodes while the running search started at 6 and the current node is
    // 7, yet the walk wraps to 2 instead of looping.
    EXPECT_EQ(FindNextNode(kNodes.mid(0, 3), 7, shrink).found, 2);
}

TEST(BookmarkSearchTest, HistoryKeepsTenDistinctTextsNewestFirst) {
    BookmarkSearchState s;
    for (int i = 1; i <= 11; ++i)
        s.pushHistory(QString("t%1").arg(i));
    ASSERT_EQ(s.history.size(), 10);
    EXPECT_EQ(s.history.first(), "t11");
    // Eleven texts went in, so the oldest, t1, was dropped to keep ten.
    EXPECT_EQ(s.history.last(), "t2"); // the oldest went
    // Pushing a text that is already in the history moves it to the front without making a
    // duplicate.
    s.pushHistory("t5");
    EXPECT_EQ(s.history.size(), 10);
    EXPECT_EQ(s.history.first(), "t5");
    EXPECT_EQ(s.history.count("t5"), 1);
    // An empty text is not added, so the search text stays the newest entry.
    s.pushHistory("");
    EXPECT_EQ(s.history.first(), "t5");
    EXPECT_EQ(s.searchText(), "t5");
    // One state for the whole process.
    EXPECT_EQ(&SharedSearchState(), &SharedSearchState());
}
