/*
 * Tests cMenu, a tree of menu items addressed by integer ids and looked up by key strings, which
 * mirrors every item as a QAction and every parent as a QMenu popup. They also test the main menus
 * that the MenusTest fixture builds on top of it. Items are added under a parent id, with 0
 * meaning top level. A caption that begins with separatorMarker makes a separator. Data items are
 * shown literally, while command items have their text after a tab parsed as a shortcut. The
 * signals Click, InitPopupMenu and ItemHighlight are driven by emitting or triggering the Qt
 * menu's own signals directly, with no user input.
 */
#include "MenusFixture.h"

#include "commands/cMenu.h"

#include <QAction>
#include <QElapsedTimer>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <limits>

// Builds Top holding A and Sub, and Sub holding B. Top and Sub share key "99", and findItem gives
// Top, the earlier one; an unknown key gives 0. removeItems(top) takes B two levels down as well,
// but Top itself stays and keeps its now empty popup.
TEST(cMenuObject, ItemsKeysChecksAndRemoval) {
    cMenu m;
    const int top = m.addItem("&Top", "", 0, true, "99");
    const int a = m.addItem("A\tCtrl+K", "desc a", top, true, "99A");
    const int sub = m.addItem("Sub", "", top, true, "99");
    const int b = m.addItem("B", "desc b", sub, false, "99B");
    EXPECT_EQ(m.itemCaption(a), "A\tCtrl+K");
    EXPECT_EQ(m.itemDescription(a), "desc a");
    EXPECT_EQ(m.findItem("99B"), b);
    EXPECT_EQ(m.findItem("99"), top);
    EXPECT_EQ(m.findItem("none"), 0);
    EXPECT_FALSE(m.itemEnabled(b));
    m.setItemChecked(a, true);
    EXPECT_TRUE(m.itemChecked(a));
    // Sub has a child, so its action carries a submenu.
    ASSERT_NE(m.action(sub)->menu(), nullptr);
    // Top's popup holds only its direct children, A and Sub; B sits in Sub's popup.
    EXPECT_EQ(m.popup(top)->actions().size(), 2);
    m.removeItems(top);
    EXPECT_TRUE(m.children(top).isEmpty());
    EXPECT_FALSE(m.contains(b));
    EXPECT_TRUE(m.popup(top)->actions().isEmpty());
}

// For command items, the part after a tab is parsed into the action's QKeySequence and dropped
// from the shown text. Spelled-out names such as "Left Arrow", "Esc" and "Del" are included in
// this parsing.
TEST(cMenuObject, AcceleratorTextsBecomeShortcuts) {
    struct Case {
        QString accel;
        QKeySequence keys;
    } cases[] = {
        {"Ctrl+N", QKeySequence(Qt::CTRL | Qt::Key_N)},
        {"Alt+Left Arrow", QKeySequence(Qt::ALT | Qt::Key_Left)},
        {"Alt+Right Arrow", QKeySequence(Qt::ALT | Qt::Key_Right)},
        {"Esc", QKeySequence(Qt::Key_Escape)},
        {"Del", QKeySequence(Qt::Key_Delete)},
        {"Shift+F2", QKeySequence(Qt::SHIFT | Qt::Key_F2)},
        {"Alt+Home", QKeySequence(Qt::ALT | Qt::Key_Home)},
        {"F11", QKeySequence(Qt::Key_F11)},
    };
    cMenu m;
    const int top = m.addItem("Top", "", 0, true, "99");
    for (const Case& c : cases) {
        const int id = m.addItem("&Item\t" + c.accel, "", top, true, "99x");
        EXPECT_EQ(m.action(id)->shortcut(), c.keys) << qPrintable(c.accel);
        EXPECT_EQ(m.action(id)->text(), "&Item");
    }
    // Top has no accelerator, so shortcutActions holds exactly the eight items added in the loop.
    EXPECT_EQ(m.shortcutActions().size(), int(std::size(cases)));
}

// The marker alone gives an untitled separator; any text after the marker becomes the separator's
// section title.
TEST(cMenuObject, TitledSeparatorRendersAsSectionHeader) {
    cMenu m;
    const int top = m.addItem("Top", "", 0, true, "99");
    m.addItem("Item", "", top, true, "99I");
    const int plain = m.addItem(cMenu::separatorMarker(), "", top, true, "99s0");
    const int titled = m.addItem(cMenu::separatorMarker() + "Recent Pages", "", top, true, "99s1");
    EXPECT_TRUE(m.isSeparator(plain));
    EXPECT_TRUE(m.isSeparator(titled));
    EXPECT_TRUE(m.action(titled)->isSeparator());
    EXPECT_EQ(m.action(titled)->text(), "Recent Pages");
    EXPECT_TRUE(m.action(plain)->text().isEmpty());
    // The header's text is drawn: the section row is taller than a plain separator and holds
    // text-coloured pixels.
    QMenu* menu = m.popup(top);
    menu->ensurePolished();
    const QRect plainRect = menu->actionGeometry(m.action(plain));
    const QRect titledRect = menu->actionGeometry(m.action(titled));
    EXPECT_GT(titledRect.height(), plainRect.height());
    const QImage image = menu->grab().toImage();
    // The colour two pixels inside the row's right edge is taken as background. Counting more than
    // ten differing pixels in the row shows that something was painted there.
    const QColor background = image.pixelColor(titledRect.right() - 2, titledRect.center().y());
    int different = 0;
    for (int x = titledRect.left(); x < titledRect.right(); ++x)
        for (int y = titledRect.top(); y < titledRect.bottom(); ++y)
            if (image.pixelColor(x, y) != background) ++different;
    EXPECT_GT(different, 10);
}

// Data captions never get a mnemonic or shortcut: & is doubled, and tabs and newlines become
// spaces. For example, "Two\nlines &Tab\tCtrl+D" shows as "Two lines &&Tab Ctrl+D". A leading
// marker does not make a separator; only the separator flag does, and then the stored caption gets
// the marker prepended while the title is left undoubled.
TEST(cMenuObject, DataCaptionsShowAsTheyStand) {
    struct Case {
        QString caption;
        bool separator;
        QString shown; // the action's text
    } cases[] = {
        {"Q&A", false, "Q&&A"},
        {"Evil\tCtrl+W", false, "Evil Ctrl+W"},
        {"Two\nlines &Tab\tCtrl+D", false, "Two lines &&Tab Ctrl+D"},
        {cMenu::separatorMarker() + "Not a separator", false, " -Not a separator"},
        {"Section & Co\tCtrl+L", true, "Section & Co Ctrl+L"}, // a title is drawn as plain text
    };
    cMenu m;
    const int top = m.addItem("Top", "", 0, true, "99");
    for (const Case& c : cases) {
        const int id =
            m.addDataItem(c.caption, "http://data.example/", top, true, "28", c.separator);
        QAction* action = m.action(id);
        EXPECT_EQ(m.itemCaption(id),
                  c.separator ? cMenu::separatorMarker() + c.caption : c.caption);
        EXPECT_EQ(m.isSeparator(id), c.separator);
        EXPECT_EQ(action->isSeparator(), c.separator);
        EXPECT_EQ(action->text(), c.shown) << qPrintable(c.caption);
        EXPECT_TRUE(action->shortcut().isEmpty()) << qPrintable(c.caption);
        if (!c.separator) {
            EXPECT_TRUE(QKeySequence::mnemonic(action->text()).isEmpty());
        }
    }
    EXPECT_TRUE(m.shortcutActions().isEmpty());
    // A data item with children is a submenu like any other.
    const int folder = m.addDataItem("F&older", "<folder>", top, true, "28");
    m.addDataItem("Inside", "http://in.example/", folder, true, "28");
    ASSERT_TRUE(m.action(folder)->menu());
    EXPECT_EQ(m.popup(folder)->title(), "F&&older");
}

// Triggering A emits Click with A's id and leaves the check mark as it was. aboutToShow on Top's
// popup emits InitPopupMenu with Top's id. hovered emits ItemHighlight with the id and the enabled
// flag, which is false because A was disabled just before.
TEST(cMenuObject, EventsFromTheQtMenus) {
    cMenu m;
    QSignalSpy clicks(&m, &cMenu::Click);
    QSignalSpy inits(&m, &cMenu::InitPopupMenu);
    QSignalSpy highlights(&m, &cMenu::ItemHighlight);
    const int top = m.addItem("Top", "", 0, true, "99");
    const int a = m.addItem("A", "", top, true, "99A");
    m.setItemChecked(a, true);
    m.action(a)->trigger(); // as the user's click: the check mark stays the command's
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks.at(0).at(0).toInt(), a);
    EXPECT_TRUE(m.itemChecked(a));
    emit m.popup(top)->aboutToShow();
    ASSERT_EQ(inits.size(), 1);
    EXPECT_EQ(inits.at(0).at(0).toInt(), top);
    m.setItemEnabled(a, false);
    emit m.popup(top)->hovered(m.action(a));
    ASSERT_EQ(highlights.size(), 1);
    EXPECT_EQ(highlights.at(0).at(0).toInt(), a);
    EXPECT_FALSE(highlights.at(0).at(1).toBool());
}

class MainMenusBuild : public MenusTest {};

// The two lists run in the same order as the menu bar's buttons, and each button must open the
// popup registered under its paired key.
TEST_F(MainMenusBuild, MenuBarButtonsOpenTheSevenPopups) {
    const QList<QAction*> buttons = menus().tbrMenu()->actions();
    ASSERT_EQ(buttons.size(), 7);
    const QStringList captions = {"&File",      "&Edit",    "&View", "&GoNet",
                                  "&Bookmarks", "&Quorvex", "&Help"};
    const QStringList keys = {"00", "02", "04", "0E", "22", "2E", "30"};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(buttons[i]->text(), captions[i]);
        EXPECT_EQ(buttons[i]->menu(), menus().popup(keys[i]));
    }
}

// item() looks an id up by key, and the stored captions keep their & mnemonics and tab-separated
// accelerators exactly as written.
TEST_F(MainMenusBuild, CaptionsAndAccelerators) {
    struct Case {
        QString key, caption;
    } cases[] = {
        {"00New Window", "&New Window\tCtrl+N"},
        {"00Edit With Scribent", "E&dit with Scribent"},
        {"00Save As", "Save &As..."},
        {"00Exit", "E&xit"},
        {"02Delete", "Delete\tDel"},
        {"02Options", "&Options\tShift+F2"},
        {"04Theater Mode", "Theater Mode\tF12"},
        {"04History", "&History\tCtrl+H"},
        {"06MenuBar", "MenuBar\tCtrl+M"},
        {"06Links Toolbar", "Lin&ks Toolbar"},
        {"0EBack", "Back\tAlt+Left Arrow"},
        {"0EStop", "Stop\tEsc"},
        {"24", "Edit Bookmarks...\tCtrl+E"},
        {"2EAutoUpdate", "AutoUpdate\tCtrl+F1"},
        {"30Contents", "&Contents\tF1"},
        {"34About KVLibrary", "About KV&Library"},
        {"0AenTogr", "to Greek"},
        {"0ApoToen", "to English"},
        {"0CSize0", "Smallest"},
        {"32aboutkvonline", "About Kelvane Online"},
    };
    for (const Case& c : cases) {
        const int id = item(c.key);
        ASSERT_NE(id, 0) << qPrintable(c.key);
        EXPECT_EQ(qvx().itemCaption(id), c.caption);
    }
    // A nested item's parent is a submenu with its own caption, and titled separators store the
    // marker followed by the title.
    EXPECT_EQ(qvx().itemCaption(qvx().itemParent(item("0AenTogr"))), "from English");
    EXPECT_EQ(menus().translateMenu()->actions().size(), 6);
    EXPECT_EQ(qvx().itemCaption(item("0Es1")), cMenu::separatorMarker() + "Recent Pages");
    EXPECT_EQ(qvx().itemCaption(item("22s2")), cMenu::separatorMarker() + "Kelvane Bookmarks");
    EXPECT_EQ(qvx().itemCaption(item("2Es1")), cMenu::separatorMarker() + "Open windows");
}

// Lists the direct children of popup "22" in order, with separators suffixed by "-". Three of the
// four separators are untitled, and the titled one is checked in the caption test above.
TEST_F(MainMenusBuild, BookmarksMenuFixedPart) {
    QStringList keys;
    for (int id : qvx().children(menus().popupId("22")))
        keys << qvx().itemKey(id) + (qvx().isSeparator(id) ? "-" : "");
    EXPECT_EQ(keys, QStringList({"22Add to Bookmarks", "24", "22Add to Links", "22s0-", "2C", "2A",
                                 "22s1-", "22s2-", "22s3-"}));
    for (const char* key : {"22s0", "22s1", "22s3"})
        EXPECT_EQ(qvx().itemCaption(item(key)), cMenu::separatorMarker()) << key;
}

TEST_F(MainMenusBuild, QtMenuEventsReachTheCommands) {
    // With Save unavailable, showing the File popup disables the item, hovering it leaves the
    // status empty, and hiding the popup enables it again.
    page.unavailable << DocumentCommand::Save;
    emit menus().popup("00")->aboutToShow();
    EXPECT_FALSE(qvx().itemEnabled(item("00Save")));
    emit menus().popup("00")->hovered(qvx().action(item("00Save")));
    EXPECT_EQ(host->status, "");
    const int goNet = menus().popupId("0E");
    // One recent page is appended as the last child of the popup, and hovering it puts its address
    // in the status.
    menus().rebuildRecentPages({{"https://r.example/", "R"}}, 0);
    emit menus().popup("0E")->hovered(qvx().action(qvx().children(goNet).last()));
    EXPECT_EQ(host->status, "https://r.example/");
    emit menus().popup("00")->aboutToHide();
    EXPECT_TRUE(qvx().itemEnabled(item("00Save")));
    qvx().action(item("0CSize0"))->trigger();
    EXPECT_EQ(page.zoom, 0);
    EXPECT_GT(MainMenus::MenuTextTwips("Recent Pages"), 0);
}

// A popup filled with many data items at once holds the same items as one filled item by item:
// in order after what it held, drawn and triggered by the Qt menu, removable.
TEST(cMenuObject, ManyDataItemsAtOnce) {
    cMenu m;
    const int top = m.addItem("Top", "", 0, true, "99");
    const int first = m.addItem("First", "", top, true, "99F");
    // Fields run caption, description, key, enabled, separator, so "Folder" is the one disabled
    // item and "Section" the one separator.
    const QList<cMenu::DataItem> items = {
        {"A & B", "http://a.example/", "28", true, false},
        {"Section", "", "28", true, true},
        {"Folder", "<folder>", "28", false, false},
        {"C\tCtrl+W", "http://c.example/", "28", true, false},
    };
    const QList<int> ids = m.addDataItems(top, items);
    ASSERT_EQ(ids.size(), items.size());
    QMenu* menu = m.popup(top);
    QList<QAction*> expected = {m.action(first)};
    for (int id : ids)
        expected << m.action(id);
    EXPECT_EQ(menu->actions(), expected);
    EXPECT_EQ(m.children(top), QList<int>({first}) + ids);
    // Each bulk item is compared with what addDataItem makes of the same values in a fresh cMenu.
    for (qsizetype i = 0; i < ids.size(); ++i) {
        // Exactly what addDataItem makes of the same item.
        cMenu one;
        const int t = one.addItem("Top", "", 0, true, "99");
        const int id = one.addDataItem(items[i].caption, items[i].description, t, items[i].enabled,
                                       items[i].key, items[i].separator);
        EXPECT_EQ(m.action(ids[i])->text(), one.action(id)->text()) << i;
        EXPECT_EQ(m.action(ids[i])->isSeparator(), one.action(id)->isSeparator()) << i;
        EXPECT_EQ(m.action(ids[i])->isEnabled(), one.action(id)->isEnabled()) << i;
        EXPECT_EQ(m.itemCaption(ids[i]), one.itemCaption(id)) << i;
        EXPECT_EQ(m.itemParent(ids[i]), top);
        // The action being associated with the popup shows it was inserted into the QMenu itself.
        EXPECT_TRUE(m.action(ids[i])->associatedObjects().contains(menu)) << i;
    }
    // The Qt menu knows them: it lays them out and reports their triggering.
    menu->ensurePolished();
    menu->adjustSize();
    EXPECT_FALSE(menu->actionGeometry(m.action(ids[3])).isEmpty());
    QSignalSpy menuTriggered(menu, &QMenu::triggered);
    QSignalSpy clicks(&m, &cMenu::Click);
    m.action(ids[0])->trigger();
    ASSERT_EQ(menuTriggered.size(), 1);
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks.at(0).at(0).toInt(), ids[0]);
    // More items go after them, one at a time or many.
    const int last = m.addDataItem("Last", "http://l.example/", top, true, "28");
    const QList<int> more = m.addDataItems(top, {{"More", "http://m.example/", "28"}});
    ASSERT_EQ(more.size(), 1);
    // First plus the four bulk items fill positions 0 to 4, so Last and More land at 5 and 6.
    EXPECT_EQ(menu->actions().mid(5), QList<QAction*>({m.action(last), m.action(more[0])}));
    // Removing the separator at ids[1] leaves 7 - 1 = 6 actions.
    m.removeItem(ids[1]);
    EXPECT_FALSE(menu->actions().contains(expected[2]));
    EXPECT_EQ(menu->actions().size(), 6);
    m.removeItems(top);
    EXPECT_TRUE(menu->actions().isEmpty());
}

// Filling a popup with n items and taking half of them out again takes time in proportion to
// n: eight times the items take about eight times as long, not sixty-four.
// A long level goes in and comes out whole and in order (its speed is bench_bookmarks' figure).
TEST(cMenuObject, ALongPopupFillsAndEmptiesInOrder) {
    // 80000 items go in with one call. The predicate removes children with even ids, and since the
    // ids are consecutive that is exactly half, leaving 40000.
    const int n = 80000;
    QList<cMenu::DataItem> items(n);
    for (int i = 0; i < n; ++i)
        items[i] = {"Page " + QString::number(i), "http://x.example/", "28"};
    cMenu m;
    const int top = m.addItem("Top", "", 0, true, "99");
    m.addDataItems(top, items);
    QList<QAction*> actions = m.popup(top)->actions();
    ASSERT_EQ(actions.size(), n);
    EXPECT_EQ(actions.front()->text(), "Page 0");
    EXPECT_EQ(actions.back()->text(), "Page " + QString::number(n - 1));
    m.removeItems(top, [](int id) { return id % 2 == 0; });
    actions = m.popup(top)->actions();
    ASSERT_EQ(actions.size(), n / 2);
    // "Page " is five characters, so mid(5) gives the number; rising numbers prove the survivors
    // kept their order.
    for (int i = 1; i < actions.size(); ++i)
        ASSERT_LT(actions[i - 1]->text().mid(5).toInt(), actions[i]->text().mid(5).toInt());
}
