/*
 * Checks BookmarkMenuModel::build, which turns a level-numbered table into a nested menu. Also
 * checks the BookmarkMenu functions that list the fixed items, map a clicked key and description
 * to a Command, give the highlight text, set popup state and read an Internet shortcut file. The
 * helpers make tables from short "level title url" strings. They also flatten a menu into one line
 * per item, so each case compares a whole shape at once.
 */
#include "bookmarks/BookmarkMenuActions.h"
#include "bookmarks/BookmarkMenuModel.h"
#include "support/QtPrinters.h"
#include "support/ScriptedMessageBox.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Entries as "level title url".
BookmarkTable tableOf(const QStringList& entries) {
    BookmarkTable t;
    for (const QString& e : entries) {
        const QStringList p = e.split(' ');
        BookmarkRecord r;
        r.Level = qint16(p[0].toInt());
        r.Title = p[1];
        r.Url = p.value(2, "http://" + p[1] + "/");
        t.append(r);
    }
    return t;
}
// The menu as "depth:caption" lines, with markers for submenus and separators.
QStringList shape(const MenuSource& m) {
    QStringList out;
    // Depth shows as dots, a separator as a leading '-', and an item with children as a trailing
    // '>'.
    for (const FlatMenuItem& f : FlattenMenu(m))
        out << QString(f.depth, '.') + (f.item.separator ? "-" : "") + f.item.caption +
                   (f.item.hasChildren ? ">" : "");
    return out;
}
} // namespace

TEST(BookmarkMenuModelTest, TreeFromLevels) {
    // Rules the other cases add: any entry followed by a deeper one gets children, folder or not.
    // Leading level-2 entries and a level-0 entry with nothing open stay at the top. A folder with
    // nothing under it shows no '>', a separator keeps its caption, and an empty table gives the
    // single "(Empty)" item.
    struct Case {
        QStringList entries;
        QStringList expected;
    } cases[] = {
        {{"1 a", "1 F <folder>", "2 b", "2 G <folder>", "3 c", "1 d"},
         {"a", "F>", ".b", ".G>", "..c", "d"}},
        // A jump from 1 to 3 puts the level-3 entries under the last level-1 entry.
        {{"1 a", "3 b", "3 c", "1 d"}, {"a>", ".b", ".c", "d"}},
        // Falling back to a level skipped by a jump goes to the top, not to an older folder.
        {{"1 F <folder>", "2 x", "1 a", "3 b", "2 c"}, {"F>", ".x", "a>", ".b", "c"}},
        {{"2 a", "2 b", "0 c"}, {"a", "b", "c"}},
        {{"1 s <separator>", "1 e <folder>"}, {"-s", "e"}},
        {{}, {"(Empty)"}},
    };
    for (const Case& c : cases) {
        BookmarkTable t = tableOf(c.entries);
        const auto model = BookmarkMenuModel::build(t);
        ASSERT_TRUE(model);
        EXPECT_EQ(shape(*model), c.expected) << qPrintable(c.entries.join(','));
    }
}

// build writes each record's Kind back into the table, and children(-1) returns the top-level
// items in table order.
TEST(BookmarkMenuModelTest, ItemsCarryKindImageAndKey) {
    BookmarkTable t = tableOf({"1 a", "1 F <folder>", "1 s <separator>"});
    const auto model = BookmarkMenuModel::build(t);
    ASSERT_TRUE(model);
    EXPECT_EQ(t.at(1).Kind, BookmarkRecord::Bookmark);
    EXPECT_EQ(t.at(2).Kind, BookmarkRecord::Folder);
    EXPECT_EQ(t.at(3).Kind, BookmarkRecord::Separator);
    const auto items = model->children(-1);
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0].image, 6);
    EXPECT_EQ(items[0].description, "http://a/");
    EXPECT_EQ(items[1].image, 5);
    EXPECT_EQ(items[1].description, "<folder>");
    EXPECT_EQ(items[2].image, -1);
    EXPECT_TRUE(items[2].separator);
    for (const auto& i : items)
        EXPECT_EQ(i.key, "28");
}

// A level of -1 or 33 makes build return nothing for the whole table. Level 32 is accepted even
// right after level 1, and TreeFromLevels shows level 0 is accepted too.
TEST(BookmarkMenuModelTest, LevelsOutsideTheMenuRangeAreRefused) {
    for (int level : {-1, 33}) {
        BookmarkTable t = tableOf({"1 a", QString::number(level) + " b"});
        EXPECT_FALSE(BookmarkMenuModel::build(t)) << level;
    }
    BookmarkTable deep = tableOf({"1 a", "32 b"});
    EXPECT_TRUE(BookmarkMenuModel::build(deep));
}

TEST(BookmarkMenuModelTest, CaptionsAreCutToTheMenuWidth) {
    BookmarkTable t = tableOf({"1 " + QString(50, 'w')});
    // The measure makes every character 100 wide. The model cuts the 50-character title and adds
    // "...", leaving 24 characters before it.
    const auto model =
        BookmarkMenuModel::build(t, [](const QString& s) { return int(s.size()) * 100; });
    EXPECT_EQ(model->children(-1)[0].caption, QString(24, 'w') + "...");
}

// Each item prints as caption, '|', key, with '-' before a separator. A tab in a caption separates
// the shortcut text, and one separator item carries a caption of its own.
TEST(BookmarkMenuTest, FixedItems) {
    QStringList got;
    for (const MenuItemSpec& i : BookmarkMenu::FixedItems())
        got << (i.separator ? "-" : "") + i.caption + "|" + i.key;
    EXPECT_EQ(
        got,
        QStringList({"Add to Bookmarks\tCtrl+D|22Add to Bookmarks", "Edit Bookmarks...\tCtrl+E|24",
                     "Add to Links\tCtrl+L|22Add to Links", "-|22s0",
                     "Internet Explorer Favourites|2C", "Netscape Navigator Bookmarks|2A", "-|22s1",
                     "-Kelvane Bookmarks|22s2", "-|22s3"}));
    EXPECT_EQ(BookmarkMenu::MenuBarItem().caption, "&Bookmarks");
    EXPECT_EQ(BookmarkMenu::MenuBarItem().key, "22");
}

// A default-built Command means nothing happens. Under keys 28 and 2A only an ordinary address
// navigates. Folder and separator descriptions, empty ones, "2As", the fixed separator keys and an
// unknown key give no command.
TEST(BookmarkMenuTest, Click) {
    using C = BookmarkMenu::Command;
    struct Case {
        QString key, description;
        C expected;
    } cases[] = {
        {"28", "http://a/", {C::Navigate, "http://a/"}},
        {"28", "<folder>", {}},
        {"28", "<separator>", {}},
        {"28", "", {}},
        {"2A", "http://n/", {C::Navigate, "http://n/"}},
        {"2A", "", {}},
        {"2As", "", {}},
        {"2C", "/fav/x.url", {C::OpenFavorite, "/fav/x.url"}},
        {"24", "", {C::EditBookmarks, ""}},
        {"22Add to Bookmarks", "", {C::AddToBookmarks, ""}},
        {"22Add to Links", "", {C::AddToLinks, ""}},
        {"22s0", "", {}},
        {"00", "x", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BookmarkMenu::Click(c.key, c.description), c.expected) << qPrintable(c.key);
}

// The description is trimmed, and a separator or a disabled empty item shows nothing. A
// "nic:surf.to(...)" description shows the address inside, while an unclosed one shows nothing.
// Under key 2C every trailing ".url" is dropped, while other keys keep it. A disabled item with
// text gets " (Disabled)".
TEST(BookmarkMenuTest, ItemHighlight) {
    struct Case {
        QString key, description;
        bool enabled, separator;
        QString expected;
    } cases[] = {
        {"28", "  http://a/  ", true, false, "http://a/"},
        {"28", "<folder>", true, false, "<folder>"},
        {"28", "", false, false, ""},
        {"28", "http://a/", true, true, ""},
        {"28", "nic:surf.to(http://b.example/)", true, false, "http://b.example/"},
        {"28", "nic:surf.to(unclosed", true, false, ""},
        {"2C", "/fav/My.url.url", true, false, "/fav/My"},
        {"28", "http://a.url/", true, false, "http://a.url/"},
        {"2A", "http://n/", false, false, "http://n/ (Disabled)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BookmarkMenu::ItemHighlight(c.key, c.description, c.enabled, c.separator),
                  c.expected)
            << qPrintable(c.description);
}

// A caption other than the bookmarks menu's returns false. The bookmarks caption matches with or
// without its '&' marker, and the state is compared whole against the three expected flags.
TEST(BookmarkMenuTest, PopupStates) {
    BookmarkMenu::PopupState s;
    EXPECT_FALSE(BookmarkMenu::InitPopupMenu("&File", "http://a/", 3, s));
    ASSERT_TRUE(BookmarkMenu::InitPopupMenu("&Bookmarks", "http://a/", 0, s));
    EXPECT_EQ(s, (BookmarkMenu::PopupState{true, false, true}));
    ASSERT_TRUE(BookmarkMenu::InitPopupMenu("Bookmarks", "about:blank", 2, s));
    EXPECT_EQ(s, (BookmarkMenu::PopupState{false, true, false}));
}

// bad.url is never created, so OpenFavorite returns "" and shows one exclamation message. The good
// file, with a URL= line under [InternetShortcut], yields that address and no message. Both calls
// share one message box, so the counts show that only the failure added a message.
TEST(BookmarkMenuTest, OpenFavorite) {
    QTemporaryDir dir;
    const QString good = dir.path() + "/good.url", bad = dir.path() + "/bad.url";
    QFile f(good);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[InternetShortcut]\r\nURL=http://fav.example/\r\n");
    f.close();
    ScriptedMessageBox messages;
    EXPECT_EQ(BookmarkMenu::OpenFavorite(good, messages), "http://fav.example/");
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(BookmarkMenu::OpenFavorite(bad, messages), "");
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.lastText(),
              "An error occurred while attempting to load this\nIE Bookmark. It will not be "
              "navigated to.");
    EXPECT_EQ(messages.shown()[0].icon, MessageBox::Exclamation);
    EXPECT_EQ(messages.shown()[0].title, "Kelvane III");
}
