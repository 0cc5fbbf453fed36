/*
 * Tests the main window's menu commands by clicking items through their keys with the fixture's
 * click(). Each test then checks what reached the fakes: host->calls records started programs,
 * opened files and added bookmarks, page records zoom and navigations, and messages holds every
 * box shown. Settings are written with set() before a click and read back with get() after it, so
 * a test can switch site pages or programs on or off. The last tests cover the Installed Programs
 * menu, which is built from the values under InstalledPrograms::Key.
 */
#include "MenusFixture.h"

#include "commands/InstalledPrograms.h"

#include <QUrl>

class MenuCommandsTest : public MenusTest {};

TEST_F(MenuCommandsTest, EditWithScribentPassesTheAddressAsOneArgument) {
    // The quotes, the & and the ; would split this address in a shell, so the expected call
    // carries the whole string as one argument after the '|'.
    page.location = "https://h.example/p?a=1&b=\"2\" ; rm -rf x";
    click("00Edit With Scribent");
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.lastText(),
              "The Scribent component was not found.\nPlease run Kelvane AutoUpdate.");
    EXPECT_EQ(messages.shown().last().title, "Kelvane III - Error");
    // Without scribent.exe in the program folder, the command only shows the error and starts
    // nothing.
    EXPECT_TRUE(host->calls.isEmpty());

    // Only the file's presence matters here; its content is never run.
    writeFile("prog/scribent.exe", "#!/bin/sh\n");
    click("00Edit With Scribent");
    EXPECT_EQ(host->calls,
              QStringList({"start:" + programDir() + "scribent.exe|" + page.location}));
}

TEST_F(MenuCommandsTest, LocalHelpShownWhenTheFileExists) {
    const QString file = writeFile("prog/help/index.html", "<p>help</p>");
    click("30Contents");
    // An existing local help file is opened as a file URL through a webinfo call.
    EXPECT_EQ(host->calls, QStringList({"webinfo:Help|The Kelvane help file|" +
                                        QUrl::fromLocalFile(file).toString() + "|help"}));
}

TEST_F(MenuCommandsTest, MissingLocalHelpOffersTheOnlineHelp) {
    // The first answer is No, so nothing is navigated; the second click answers Yes and goes to
    // the online help page.
    messages.answer(MessageBox::AnswerNo);
    click("30Contents");
    EXPECT_TRUE(page.navigations.isEmpty());
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.lastText(),
              "Local help is not available.\nWould you like to try the online help files?");
    EXPECT_EQ(messages.shown().last().buttons, MessageBox::YesNo);
    EXPECT_EQ(messages.shown().last().icon, MessageBox::Question);
    messages.answer(MessageBox::AnswerYes);
    click("30Contents");
    EXPECT_EQ(page.navigations, QStringList({"https://main.example/help"}));
}

TEST_F(MenuCommandsTest, SitePages) {
    set(KVLibrary::SitesKey, "releases", "https://rel.example/");
    click("30Release Notes");
    EXPECT_EQ(host->calls,
              QStringList({"webinfo:Online Help|https://rel.example/|https://rel.example/|help"}));
    host->calls.clear();
    set(KVLibrary::SitesKey, "infosupport", ""); // the user has switched the page off
    // An empty value under SitesKey switches the page off, so the click shows the AutoUpdate
    // notice and makes no host call.
    click("32infosupport");
    EXPECT_TRUE(host->calls.isEmpty());
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.lastText(),
              "Feature not ready. You may have an outdated\nversion of Kelvane. Please run "
              "AutoUpdate.");
    EXPECT_EQ(messages.shown().last().title, "Kelvane - AutoUpdate");
    // Out of the box every page of the Online Help menu is one of the built-in site's.
    for (const char* word : {"infosupport", "updates", "versions", "internationalusers", "security",
                             "aboutkvonline"}) {
        store->remove(KVLibrary::SitesKey, word);
        host->calls.clear();
        click(QString("32") + word);
        ASSERT_EQ(host->calls.size(), 1) << word;
        EXPECT_TRUE(host->calls.first().startsWith("webinfo:Online Help|res://kv30plus.dll/site/"))
            << qPrintable(host->calls.first());
    }
}

// An empty address means the page's own location; the title is %-decoded, "untitled" replaces an
// empty one, and a given address is trimmed of spaces.
TEST_F(MenuCommandsTest, AddToBookmarksRules) {
    struct Case {
        QString address, title, pageTitle, expected;
    } cases[] = {
        {"", "", "Example%20Page", "bookmark:https://www.example.org/page.html|Example Page"},
        {"", "", "", "bookmark:https://www.example.org/page.html|untitled"},
        {"  https://o.example/  ", "My%20Own%20Title", "x",
         "bookmark:https://o.example/|My Own Title"},
    };
    for (const Case& c : cases) {
        host->calls.clear();
        host->status.clear();
        page.title = c.pageTitle;
        menus().commands().addToBookmarks(c.address, c.title);
        EXPECT_EQ(host->calls, QStringList({c.expected})) << qPrintable(c.expected);
        // The status bar says what was added.
        EXPECT_EQ(host->status, "Added to Bookmarks: " + c.expected.section('|', 1))
            << qPrintable(c.expected);
    }
    // Nothing added (the store refused it): nothing said.
    host->status.clear();
    // bookmarkAdded false makes the host report that the store refused the bookmark, so no status
    // text is set.
    host->bookmarkAdded = false;
    menus().commands().addToBookmarks({}, {});
    EXPECT_EQ(host->status, "");
    host->bookmarkAdded = true;
    // Not available on a page that is no real page.
    host->calls.clear();
    // On about:blank both add commands do nothing.
    page.location = "about:blank";
    menus().commands().addToBookmarks("https://o.example/", "t");
    menus().commands().addToLinks();
    EXPECT_TRUE(host->calls.isEmpty());
}

TEST_F(MenuCommandsTest, AvailabilityTest) {
    page.unavailable << DocumentCommand::Print;
    MenuCommands& c = menus().commands();
    // Commands can be looked up by key or by name; names match regardless of case, and unknown
    // names are unavailable.
    EXPECT_TRUE(c.isAvailable("70"));
    EXPECT_FALSE(c.isAvailable("27"));
    EXPECT_TRUE(c.isAvailable("Add To Bookmarks"));
    EXPECT_TRUE(c.isAvailable("add to links"));
    EXPECT_TRUE(c.isAvailable("FIND IN PAGE"));
    EXPECT_TRUE(c.isAvailable("edit bookmarks"));
    EXPECT_FALSE(c.isAvailable("something else"));
    // Turning off find support, the bookmarks feature and the location makes the matching commands
    // unavailable.
    page.canFind = false;
    host->bookmarks = false;
    page.location = "";
    EXPECT_FALSE(c.isAvailable("find next"));
    EXPECT_FALSE(c.isAvailable("edit bookmarks"));
    EXPECT_FALSE(c.isAvailable("add to bookmarks"));
}

TEST_F(MenuCommandsTest, FontSizes) {
    // Size1 sets zoom 1 and stores FontSize 1; only the Size1 item is then checked.
    click("0CSize1");
    EXPECT_EQ(page.zoom, 1);
    EXPECT_EQ(get(state.userKey, "FontSize"), QVariant(1));
    for (int n = 0; n <= 4; ++n)
        EXPECT_EQ(qvx().itemChecked(item("0CSize" + QString::number(n))), n == 1) << n;
    // Not a size from 0 to 4: nothing changes.
    page.calls.clear();
    // Keys that are not a single size from 0 to 4 are ignored, leaving the zoom, the setting and
    // the checks as they were.
    for (const char* key : {"0CSize5", "0CSize", "0CSize-1", "0CSizex", "0CSize12", "0CSelect"})
        click(key);
    EXPECT_TRUE(page.calls.isEmpty());
    EXPECT_EQ(get(state.userKey, "FontSize"), QVariant(1));
    EXPECT_TRUE(qvx().itemChecked(item("0CSize1")));
    // Start-up applies the stored size without writing it.
    menus().applyFontSize(4);
    EXPECT_EQ(page.zoom, 4);
    EXPECT_TRUE(qvx().itemChecked(item("0CSize4")));
    EXPECT_FALSE(qvx().itemChecked(item("0CSize1")));
    EXPECT_EQ(get(state.userKey, "FontSize"), QVariant(1));
}

TEST_F(MenuCommandsTest, NoInstalledProgramShowsNoneDisabled) {
    // With no programs listed, a disabled "(None)" placeholder sits under the "2E" popup.
    const int none = item("2Es");
    ASSERT_NE(none, 0);
    EXPECT_EQ(qvx().itemCaption(none), "(None)");
    EXPECT_FALSE(qvx().itemEnabled(none));
    EXPECT_EQ(qvx().itemParent(none), menus().popupId("2E"));
    EXPECT_EQ(menus().installedProgramCount(), 0);
}

TEST_F(MenuCommandsTest, InstalledProgramsOpenOrAreDisabled) {
    const QString tool = writeFile("tools/viewer", "x");
    set(InstalledPrograms::Key, "Viewer", tool);
    set(InstalledPrograms::Key, "Gone & Lost\tCtrl+W", root() + "/tools/gone");
    set(InstalledPrograms::Key + "\\Sub", "Nested", tool); // a sub-key's value is no program
    // Only the two values directly under the key count; the value under Sub is skipped.
    EXPECT_EQ(menus().installedProgramCount(), 2);
    EXPECT_EQ(item("2Es"), 0);
    // Items are numbered in caption order, so "Gone & Lost" is 2E0 and "Viewer" is 2E1.
    const int gone = item("2E0"), viewer = item("2E1"); // sorted by caption
    EXPECT_EQ(qvx().itemCaption(gone), "Gone & Lost\tCtrl+W");
    // The name is shown as it stands: no mnemonic, no shortcut.
    EXPECT_EQ(qvx().action(gone)->text(), "Gone && Lost Ctrl+W");
    EXPECT_TRUE(qvx().action(gone)->shortcut().isEmpty());
    EXPECT_EQ(qvx().itemDescription(viewer), tool);
    qvx().click(viewer);
    EXPECT_EQ(host->calls, QStringList({"open:" + tool}));
    // Clicking a program whose file is gone shows an error and disables its item.
    qvx().click(gone);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.lastText(),
              "An unexpected error has occurred.\nGone & Lost\tCtrl+W was not found.");
    EXPECT_EQ(messages.shown().last().icon, MessageBox::Exclamation);
    EXPECT_EQ(messages.shown().last().title, "Kelvane III");
    EXPECT_FALSE(qvx().itemEnabled(gone));
}
