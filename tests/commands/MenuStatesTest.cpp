/*
 * Checks the check marks and enabled states the menus set when a popup opens, the status text
 * shown for a highlighted item, and how editing commands act on the address bar. openPopup runs
 * InitPopupMenu for one popup, so states are read after it. PopupHidden is its closing
 * counterpart: some states it undoes, and some it keeps. Each test arranges the fake host and page
 * before the popup whose states it reads is opened.
 */
#include "MenusFixture.h"

#include <QClipboard>
#include <QGuiApplication>

// Groups the state tests under their own name; it adds nothing to MenusTest.
class MenuStates : public MenusTest {};

// With the global offline setting on, opening the File popup puts the page offline and checks the
// item. Save As and Page Setup are disabled because the page answers empty states for them.
TEST_F(MenuStates, FilePopup) {
    set(KVLibrary::MainKey, "Global Offline", 1);
    page.unavailable << DocumentCommand::SaveAs << DocumentCommand::PageSetup;
    openPopup("00");
    EXPECT_TRUE(page.offline);
    EXPECT_TRUE(qvx().itemChecked(item("00Offline Surfing")));
    EXPECT_TRUE(qvx().itemEnabled(item("00Edit With Scribent")));
    EXPECT_TRUE(qvx().itemEnabled(item("00Save")));
    EXPECT_FALSE(qvx().itemEnabled(item("00Save As")));
    EXPECT_TRUE(qvx().itemEnabled(item("00Print")));
    EXPECT_FALSE(qvx().itemEnabled(item("00Page Setup")));
    // On "about:blank", reopening the popup disables the "00Edit With" item that was enabled for
    // the web page.
    page.location = "about:blank";
    openPopup("00");
    EXPECT_FALSE(qvx().itemEnabled(item("00Edit With Scribent")));
    // Closing the popup gives disabled items their shortcuts back.
    menus().commands().PopupHidden(menus().popupId("00"));
    // The page still refuses Save As; the item reads as enabled again only because the popup has
    // closed.
    EXPECT_TRUE(qvx().itemEnabled(item("00Save As")));
}

// Check marks come from the fake's bar table and webInfo flag. The status bar has no entry, so it
// reads hidden and stays unchecked.
TEST_F(MenuStates, ViewPopupChecksAndPageItems) {
    host->bars["Kelvane Logo"] = true;
    host->bars["MiniBrowser"] = true;
    host->webInfo = true;
    // With no page address, the page-source, properties and last-surfing items are all disabled.
    page.location = "";
    openPopup("04");
    EXPECT_TRUE(qvx().itemChecked(item("06Kelvane Logo")));
    EXPECT_TRUE(qvx().itemChecked(item("06MiniBrowser")));
    EXPECT_TRUE(qvx().itemChecked(item("06WebInfo")));
    EXPECT_FALSE(qvx().itemChecked(item("06StatusBar")));
    for (const char* key : {"04Page Source", "04Page Properties", "04Last Surfing's Info"})
        EXPECT_FALSE(qvx().itemEnabled(item(key))) << key;
}

// The logo item is enabled only while the navigation toolbar is shown, and is checked only while
// the logo bar is.
TEST_F(MenuStates, KelvaneLogoOnlyWithTheNavigationToolbar) {
    const int logo = item("06Kelvane Logo");
    host->bars["Kelvane Logo"] = true;
    host->bars["Navigation Toolbar"] = true;
    openPopup("04");
    EXPECT_TRUE(qvx().itemEnabled(logo));
    EXPECT_TRUE(qvx().itemChecked(logo));

    // Hiding the navigation toolbar takes the logo with it: unchecked and disabled, also after
    // the menu has closed.
    host->bars["Kelvane Logo"] = false; // the logo goes with the toolbar
    // The toolbar was shown, so the click hides it. setBarVisible also updates the fake's bar
    // table, which is what the logo item's state is read from.
    click("06Navigation Toolbar");
    EXPECT_EQ(host->calls, QStringList({"bar:Navigation Toolbar:0"}));
    EXPECT_FALSE(qvx().itemEnabled(logo));
    EXPECT_FALSE(qvx().itemChecked(logo));
    // Unlike Save As in FilePopup, closing this popup leaves the logo item disabled.
    menus().commands().PopupHidden(menus().popupId("04"));
    EXPECT_FALSE(qvx().itemEnabled(logo));
    openPopup("04");
    EXPECT_FALSE(qvx().itemEnabled(logo));
    // Run anyway (by its key), it changes nothing.
    host->calls.clear();
    // Run by key while the toolbar is hidden, the logo command records no call and leaves the mark
    // unchecked.
    click("06Kelvane Logo");
    EXPECT_TRUE(host->calls.isEmpty());
    EXPECT_FALSE(qvx().itemChecked(logo));

    // Once both bars read as shown, showing the toolbar again re-enables and re-checks the logo.
    // The next logo click then hides the logo bar.
    host->bars["Kelvane Logo"] = true;
    click("06Navigation Toolbar");
    EXPECT_TRUE(qvx().itemEnabled(logo));
    EXPECT_TRUE(qvx().itemChecked(logo));
    click("06Kelvane Logo");
    EXPECT_EQ(host->calls.last(), "bar:Kelvane Logo:0");
}

// The button table is replaced and no longer holds Home, so a lookup for Home would read false.
// The Home item still comes out enabled, while Back, Forward and Stop follow the table.
TEST_F(MenuStates, GoNetBookmarksAndWebInfoPopups) {
    host->buttons = {{"Back", false}, {"Forward", true}, {"Stop", false}};
    openPopup("0E");
    EXPECT_FALSE(qvx().itemEnabled(item("0EBack")));
    EXPECT_TRUE(qvx().itemEnabled(item("0EForward")));
    EXPECT_FALSE(qvx().itemEnabled(item("0EStop")));
    EXPECT_TRUE(qvx().itemEnabled(item("0EHome")));

    host->bookmarks = false;
    // On the blank page, with no bookmark entries, all three bookmark items are disabled.
    // "08BookMarks" follows bookmarksHaveEntries each time its popup opens.
    page.location = "res://kv30plus.dll/blank.htm";
    openPopup("22");
    EXPECT_FALSE(qvx().itemEnabled(item("22Add to Bookmarks")));
    EXPECT_FALSE(qvx().itemEnabled(item("24")));
    EXPECT_FALSE(qvx().itemEnabled(item("22Add to Links")));
    openPopup("08");
    EXPECT_FALSE(qvx().itemEnabled(item("08BookMarks")));
    host->bookmarks = true;
    openPopup("08");
    EXPECT_TRUE(qvx().itemEnabled(item("08BookMarks")));
}

// While the address bar has focus, the editing items follow its selection and the clipboard. The
// first five characters are selected, so Cut, Copy and Delete are on, and Paste is off with an
// empty clipboard.
TEST_F(MenuStates, EditPopupFollowsTheFocusedAddressBar) {
    QGuiApplication::clipboard()->clear();
    host->editFocused = true;
    host->edit.setText("https://typed.example/");
    host->edit.setSelection(0, 5);
    page.canFind = false;
    openPopup("02");
    EXPECT_TRUE(qvx().itemEnabled(item("02Cut")));
    EXPECT_TRUE(qvx().itemEnabled(item("02Copy")));
    EXPECT_FALSE(qvx().itemEnabled(item("02Paste"))); // nothing on the clipboard
    EXPECT_TRUE(qvx().itemEnabled(item("02Delete")));
    EXPECT_TRUE(qvx().itemEnabled(item("02Select All")));
    EXPECT_FALSE(qvx().itemEnabled(item("02Find in Page")));
    EXPECT_FALSE(qvx().itemEnabled(item("02Find Next")));
    // Opening the popup with the bar focused made no call that the page records.
    EXPECT_TRUE(page.calls.isEmpty());
}

// ItemHighlight writes a status text derived from the item's description. Disabled items get "
// (Disabled)" added, but an empty description stays empty. A "2C" favorite loses ".url". A
// "nic:surf.to(...)" description yields its inner address lowercased, and one without a closing
// parenthesis yields nothing. Surrounding spaces are trimmed, and separators show nothing.
TEST_F(MenuStates, HighlightTexts) {
    const int goNet = menus().popupId("0E");
    struct Case {
        QString description, key;
        bool enabled, separator;
        QString expected;
    } cases[] = {
        {"https://a.example/", "28", true, false, "https://a.example/"},
        {"https://a.example/", "28", false, false, "https://a.example/ (Disabled)"},
        {"", "28", false, false, ""},
        {"/home/u/Favorites/News.url", "2C", true, false, "/home/u/Favorites/News"},
        {"nic:surf.to(HTTP://X.example/)", "28", true, false, "http://x.example/"},
        {"nic:nav.side(https://b.example/", "28", true, false, ""},
        {"  padded  ", "28", true, false, "padded"},
        {"anything", "0Es0", true, true, ""},
    };
    for (const Case& c : cases) {
        // Each case adds a fresh item under the "0E" popup, so no earlier case can affect its
        // text.
        const int id = qvx().addItem("x", c.description, goNet, c.enabled, c.key);
        menus().commands().ItemHighlight(id, c.enabled, c.separator);
        EXPECT_EQ(host->status, c.expected) << qPrintable(c.description);
    }
}

// editCommand acts on the focused bar and returns whether it did anything. Traced: "hello world"
// with 0..5 selected copies "hello" and cutting leaves " world". Selecting 0..1 and deleting
// leaves "world". With nothing selected, Copy and Delete return false. Select All then Paste
// replaces "world" with the clipboard's "hello".
TEST_F(MenuStates, EditingCommandsOnTheFocusedAddressBar) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    MenuCommands& c = menus().commands();
    host->editFocused = true;
    QLineEdit& edit = host->edit;

    edit.setText("hello world");
    edit.setSelection(0, 5);
    EXPECT_TRUE(c.editCommand(DocumentCommand::Copy, CommandPrompt::Default, true));
    EXPECT_EQ(clipboard->text(), "hello");
    EXPECT_TRUE(c.editCommand(DocumentCommand::Cut, CommandPrompt::Default, true));
    EXPECT_EQ(edit.text(), " world");
    edit.setSelection(0, 1);
    EXPECT_TRUE(c.editCommand(DocumentCommand::Delete, CommandPrompt::Default, true));
    EXPECT_EQ(edit.text(), "world");
    EXPECT_FALSE(
        c.editCommand(DocumentCommand::Copy, CommandPrompt::Default, true)); // nothing selected
    EXPECT_FALSE(c.editCommand(DocumentCommand::Delete, CommandPrompt::Default, true));
    EXPECT_EQ(edit.text(), "world");
    EXPECT_TRUE(c.editCommand(DocumentCommand::SelectAll, CommandPrompt::Default, true));
    EXPECT_EQ(edit.selectedText(), "world");
    EXPECT_TRUE(c.editCommand(DocumentCommand::Paste, CommandPrompt::Default, true));
    EXPECT_EQ(edit.text(), "hello");

    // With an empty clipboard, Paste fails and keeps the selected text. With an empty bar, Select
    // All fails. None of this reaches the page or raises a box.
    clipboard->clear();
    edit.setText("keep");
    edit.selectAll();
    EXPECT_FALSE(c.editCommand(DocumentCommand::Paste, CommandPrompt::Default, true));
    EXPECT_EQ(edit.text(), "keep");
    edit.clear();
    EXPECT_FALSE(c.editCommand(DocumentCommand::SelectAll, CommandPrompt::Default, true));
    EXPECT_TRUE(page.calls.isEmpty());
    EXPECT_TRUE(messages.shown().isEmpty());
}
