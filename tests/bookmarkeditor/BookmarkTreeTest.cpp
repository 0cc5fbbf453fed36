#include "EditorTestSupport.h"

#include "bookmarks/BookmarkFile.h"

#include <gtest/gtest.h>

namespace {

// root
//   F (open)        1
//     a             2
//     G (closed)    3
//       g1          4
//   b               5
//   E (empty)       6
//   S               7
BookmarkTree SampleTree() {
    BookmarkTree tree;
    tree.fill(MakeTable({"1:F:F", "2:B:a", "2:F:G", "3:B:g1", "1:B:b", "1:F:E", "1:S:"}),
              "User's Bookmarks");
    tree.setExpanded(1, true);
    return tree;
}

} // namespace

TEST(BookmarkTree, FillNestsAsTheMenuDoesAndShowsTheTexts) {
    struct Case {
        std::initializer_list<const char*> entries;
        const char* shape;
    } cases[] = {
        {{"1:F:F", "2:B:a", "1:B:b"}, "1:F 2:a 1:b"},
        // A jump of two levels nests one level down; going back lands on the top.
        {{"1:B:a", "3:B:b", "2:B:c"}, "1:a 2:b 1:c"},
        {{"2:B:a", "2:B:b"}, "1:a 1:b"},
        {{"1:F:F", "2:F:G", "3:B:x", "1:B:y"}, "1:F 2:G 3:x 1:y"},
        {{"1:S:", "1:S:Named"}, "1:<separator> 1:Named <separator>"},
    };
    for (const Case& c : cases) {
        BookmarkTree tree;
        tree.fill(MakeTable(c.entries), "root");
        EXPECT_EQ(Shape(tree), c.shape);
    }
    BookmarkTree tree = SampleTree();
    EXPECT_EQ(tree.text(0), "User's Bookmarks");
    EXPECT_EQ(tree.key(0), "root");
    EXPECT_EQ(tree.key(4), "bmk4");
    EXPECT_EQ(tree.indexOfKey("bmk6"), 6);
    // Pictures: 1 folder, 3 anything else, 2 an open node and the root.
    EXPECT_EQ(tree.image(0), 2);
    EXPECT_EQ(tree.image(1), 2);
    EXPECT_EQ(tree.image(3), 1);
    EXPECT_EQ(tree.image(6), 1);
    EXPECT_EQ(tree.image(2), 3);
    EXPECT_EQ(tree.image(7), 3);
    EXPECT_EQ(tree.children(0), QList<int>({1, 5, 6, 7}));
    EXPECT_EQ(tree.children(1), QList<int>({2, 3}));
    EXPECT_EQ(tree.parentOf(4), 3);
    EXPECT_FALSE(tree.isVisible(4));
    EXPECT_TRUE(tree.isVisible(3));
}

TEST(BookmarkTree, TableFromTreeTakesTheDepthsAndKeysAreRenumbered) {
    BookmarkTree tree;
    tree.fill(MakeTable({"1:B:a", "3:B:b", "2:B:c"}), "root");
    EXPECT_EQ(Shape(tree.toTable()), "1:a 2:b 1:c");
    tree.setKey(2, "bmk9");
    tree.setKey(3, "new10");
    const QString held = tree.key(3); // a copy elsewhere keeps its text
    tree.renumberNodeKeys();
    EXPECT_EQ(tree.key(1), "bmk1");
    EXPECT_EQ(tree.key(2), "bmk2");
    EXPECT_EQ(tree.key(3), "bmk3");
    EXPECT_EQ(held, "new10");
}

// A large file's tree costs no more than its shape: an entry is read when it is shown, and
// filling, keys, the structure and the table made back leave the others unread.
TEST(BookmarkTree, EntriesAreReadOnlyWhenShown) {
    BookmarkTable read;
    ASSERT_TRUE(BookmarkFile::ReadEntries("lev=1\r\nttl=F\r\nurl=<folder>\r\n"
                                          "lev=2\r\nttl=a\r\nurl=http://a/\r\n"
                                          "lev=1\r\nttl=b\r\nurl=http://b/\r\n",
                                          read, 1));
    const auto unread = [&](int i) {
        QByteArrayView lines;
        return read.sourceLines(i, lines);
    };
    BookmarkTree tree;
    tree.fill(read, "root");
    tree.renumberNodeKeys();
    EXPECT_EQ(tree.indexOfKey("bmk3"), 3);
    EXPECT_EQ(tree.parentOf(2), 1);
    EXPECT_TRUE(tree.hasChildren(1));
    (void)tree.toTable();
    EXPECT_TRUE(unread(1) && unread(2) && unread(3));
    EXPECT_EQ(tree.text(2), "a");
    EXPECT_FALSE(unread(2));
    EXPECT_TRUE(unread(1) && unread(3));
}

TEST(BookmarkTree, TableFromTreeWritesUntouchedEntriesAsTheyWereReadAndChangedOnesAnew) {
    BookmarkTable read;
    ASSERT_TRUE(BookmarkFile::ReadEntries("lev=1\r\nttl=F\r\nurl=<folder>\r\n"
                                          "lev=2\r\nttl=a\r\nURL=http://a/\r\ncom=x\r\n"
                                          "lev=2\r\nttl=b\r\nurl=http://b/\r\n"
                                          "lev=1\r\nttl=c\r\nurl=http://c/\r\n",
                                          read, 1));
    BookmarkTree tree;
    tree.fill(read, "root");
    tree.editRecord(3).Title = "b2"; // changed
    tree.editRecord(4).Comment = ""; // set to what it was: untouched
    // The folder goes; its children move up a level.
    tree.removeKeys({"bmk1"});
    tree.node(1).depth = tree.node(2).depth = 1;
    BookmarkTable table = tree.toTable();
    QByteArrayView lines;
    EXPECT_TRUE(table.sourceLines(1, lines));
    EXPECT_FALSE(table.sourceLines(2, lines));
    EXPECT_TRUE(table.sourceLines(3, lines));
    const QByteArray written = BookmarkFile::Write(table, "h");
    EXPECT_EQ(written.sliced(written.indexOf("lev=")),
              "lev=1\r\nttl=a\r\nurl=http://a/\r\ncom=x\r\n"
              "lev=1\r\nttl=b2\r\nurl=http://b/\r\n"
              "lev=1\r\nttl=c\r\nurl=http://c/\r\n");
    // An entry changed in the table it came from is not taken from its bytes any more.
    read[4].Title = "c2";
    BookmarkTable again;
    EXPECT_FALSE(again.appendOriginal(read, 4, 1));
    EXPECT_TRUE(again.appendOriginal(read, 2, 3));
    EXPECT_EQ(again.levelOf(1), 3);
    EXPECT_EQ(again.at(1).Comment, "x");
}

TEST(BookmarkTree, SelectionFollowsClicksShiftAndCtrl) {
    struct Step {
        char how; // c click, s shift, t ctrl toggle, a select all
        int node;
        const char* selected;
        int current;
    };
    const std::vector<Step> steps{
        {'c', 2, "a", 2},
        {'s', 5, "a G b", 2},   // g1 lies in the closed folder G: not visible, not selected
        {'t', 6, "a G b E", 2}, // Ctrl adds a node and leaves the current one
        {'t', 5, "a G E", 2},
        {'c', 5, "b", 5},
        {'s', 1, "F a G b", 5}, // upwards as well
        {'c', 0, "root", 0},
        {'a', 0, "root F a G g1 b E ", 0},
    };
    BookmarkTree tree = SampleTree();
    for (const Step& s : steps) {
        switch (s.how) {
        case 'c':
            tree.click(s.node);
            break;
        case 's':
            tree.shiftClick(s.node);
            break;
        case 't':
            tree.ctrlToggle(s.node);
            break;
        default:
            tree.selectAll();
        }
        EXPECT_EQ(Selected(tree), s.selected) << s.how << s.node;
        EXPECT_EQ(tree.current(), s.current) << s.how << s.node;
    }
    // With G open, the shift range takes its contents too.
    tree.setExpanded(3, true);
    tree.click(2);
    tree.shiftClick(5);
    EXPECT_EQ(Selected(tree), "a G g1 b");
}

// The selection stays with its nodes as others are inserted and removed around them, and a
// click then leaves only the node clicked.
TEST(BookmarkTree, SelectionMovesWithItsNodes) {
    BookmarkTree tree = SampleTree(); // F a G g1 b E
    tree.click(5);                    // b
    tree.ctrlToggle(6);               // E
    tree.insertRecords({BookmarkRecord{0, 1, "n", "http://n/", {}, {}, {}}}, 0);
    EXPECT_EQ(Selected(tree), "b E");
    tree.removeKeys({tree.key(1), tree.key(2)}); // n and F (its contents stay)
    EXPECT_EQ(Selected(tree), "b E");
    tree.click(1);
    EXPECT_EQ(Selected(tree), "a");
    tree.removeSelected();
    EXPECT_EQ(Selected(tree), "G"); // the node that took its place
}

TEST(BookmarkTree, ASelectedFolderTakesItsContentsAlong) {
    BookmarkTree tree = SampleTree();
    tree.click(3); // G, closed
    tree.ctrlToggle(5);
    const auto records = tree.collectSelection();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].Title, "G");
    EXPECT_EQ(records[0].Level, 2);
    EXPECT_EQ(records[1].Title, "g1");
    EXPECT_EQ(records[1].Level, 3);
    EXPECT_EQ(records[2].Title, "b");
    EXPECT_EQ(records[2].Level, 1);
    EXPECT_EQ(records[1].NodeKey, "bmk4");
    EXPECT_EQ(Selected(tree), "G g1 b");

    tree.removeSelected();
    EXPECT_EQ(Shape(tree), "1:F 2:a 1:E 1:<separator>");
    // The node now in the place of the first removed one (G) is E.
    EXPECT_EQ(Selected(tree), "E");
    EXPECT_EQ(tree.current(), 3);
}

TEST(BookmarkTree, RemovingTheLastNodesLeavesTheLastOrTheRootCurrent) {
    BookmarkTree tree = SampleTree();
    tree.click(7);
    tree.removeSelected();
    EXPECT_EQ(tree.current(), 6);
    tree.selectAll();
    tree.removeSelected();
    EXPECT_EQ(tree.count(), 0);
    EXPECT_EQ(tree.current(), 0);
    EXPECT_EQ(tree.text(0), "User's Bookmarks"); // the root stays
}

TEST(BookmarkTree, InsertPositionsForEachKindOfTarget) {
    struct Case {
        const char* target;
        bool openG;
        const char* shape;
    } cases[] = {
        // After a bookmark.
        {"a", false, "1:F 2:a 2:x 2:G 3:g1 1:b 1:E 1:<separator>"},
        // An open folder with children: before its first child.
        {"F", false, "1:F 2:x 2:a 2:G 3:g1 1:b 1:E 1:<separator>"},
        // A closed folder with children: after it and its contents.
        {"G", false, "1:F 2:a 2:G 3:g1 2:x 1:b 1:E 1:<separator>"},
        {"G", true, "1:F 2:a 2:G 3:x 3:g1 1:b 1:E 1:<separator>"},
        // An empty folder: into it.
        {"E", false, "1:F 2:a 2:G 3:g1 1:b 1:E 2:x 1:<separator>"},
        // The root: at the top.
        {"root", false, "1:x 1:F 2:a 2:G 3:g1 1:b 1:E 1:<separator>"},
        // After a separator.
        {"", false, "1:F 2:a 2:G 3:g1 1:b 1:E 1:<separator> 1:x"},
    };
    BookmarkRecord x;
    x.Title = "x";
    x.Url = "http://x/";
    x.Level = 5; // only the levels relative to each other count
    for (const Case& c : cases) {
        BookmarkTree tree = SampleTree();
        tree.setExpanded(3, c.openG);
        int target = 7;
        for (int i = 0; i <= tree.count(); ++i)
            if (tree.record(i).Title == c.target || (i == 0 && QString(c.target) == "root"))
                target = i;
        tree.insertRecords({x}, target);
        EXPECT_EQ(Shape(tree), c.shape) << c.target << c.openG;
    }
}

TEST(BookmarkTree, InsertedRecordsKeepTheirRelativeLevels) {
    struct Case {
        std::initializer_list<int> levels;
        const char* shape;
    } cases[] = {
        {{2, 3, 3, 2}, "1:b 1:r0 2:r1 2:r2 1:r3"},
        // A record deeper by more than one becomes a child of the one before it.
        {{1, 4}, "1:b 1:r0 2:r1"},
        // A record above the first one stays beside the first.
        {{3, 1, 2}, "1:b 1:r0 1:r1 2:r2"},
    };
    for (const Case& c : cases) {
        BookmarkTree tree;
        tree.fill(MakeTable({"1:B:b"}), "root");
        std::vector<BookmarkRecord> records;
        int k = 0;
        for (int level : c.levels) {
            BookmarkRecord r;
            r.Title = "r" + QString::number(k++);
            r.Level = qint16(level);
            records.push_back(r);
        }
        EXPECT_EQ(tree.insertRecords(records, 1), 2);
        EXPECT_EQ(Shape(tree), c.shape);
        EXPECT_EQ(tree.key(2), "new1");
    }
}
