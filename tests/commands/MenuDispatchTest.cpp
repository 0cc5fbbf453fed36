/*
 * Drives the main menus through the fixture's fake window and page and checks what each command
 * does. Commands run either by key through runMenuCommand or by clicking built items through
 * qvx(). Each run is judged by the lines left in host->calls, page.calls and page.navigations,
 * together with shown message boxes and about captions. The fakes only ever append, so tests that
 * need per-command effects clear those lists themselves. Settings are written before the first
 * click, because that click is what builds the menus.
 */
#include "MenusFixture.h"

#include "commands/Translation.h"

// Adds nothing to MenusTest; it only groups the dispatch tests under their own name.
class MenuDispatch : public MenusTest {};

// One row per command key, with the exact lines it must leave in each record. QStringList equality
// is ordered, so "00Exit" must record closeOthers before close, and "2EExit All" must record the
// broadcast first.
TEST_F(MenuDispatch, EveryCommandOfTheTable) {
    const QString loc = page.location;
    // An empty list in a row means that command must leave that record untouched, so rows such as
    // "0CSelect" assert that nothing happens at all.
    struct Case {
        QString key;
        QStringList host, page, navigations;
    } cases[] = {
        {"00New Window", {"asked:1"}, {"NavigateFlags:1"}, {"res://kv30plus.dll/blank.htm"}},
        {"00Open", {"openLocation"}, {}, {}},
        {"00Save", {}, {"ExecCommand:70:1"}, {}},
        {"00Save As", {}, {"ExecCommand:71:1"}, {}},
        {"00Print", {}, {"ExecCommand:27:1"}, {}},
        {"00Print Preview", {}, {"ExecCommand:2003:1"}, {}},
        {"00Page Setup", {}, {"ExecCommand:2004:1"}, {}},
        {"00Close", {"close"}, {}, {}},
        {"00Exit", {"closeOthers", "close"}, {}, {}},
        {"02Cut", {}, {"ExecCommand:16:0"}, {}},
        {"02Copy", {}, {"ExecCommand:15:0"}, {}},
        {"02Paste", {}, {"ExecCommand:26:0"}, {}},
        {"02Delete", {}, {"ExecCommand:17:0"}, {}},
        {"02Select All", {}, {"ExecCommand:31:0"}, {}},
        {"02Find in Page", {}, {"Find"}, {}},
        {"02Find Next", {}, {"FindNext"}, {}},
        {"02Options", {"options"}, {}, {}},
        {"04FullScreen", {"fullScreen"}, {}, {}},
        {"04Theater Mode", {"theaterMode"}, {}, {}},
        {"04History", {"history"}, {}, {}},
        {"04Last Surfing's Info", {}, {}, {}},
        {"04Page Source", {}, {}, {"view-source:" + loc}},
        {"04Page Properties", {}, {"ExecWB:10:0"}, {}},
        {"06Navigation Toolbar", {"bar:Navigation Toolbar:1"}, {}, {}},
        {"06MenuBar", {"bar:MenuBar:1"}, {}, {}},
        {"06WebInfo", {"webinfoVisible:1"}, {}, {}},
        {"06Customize Toolbar", {"customizeToolbar"}, {}, {}},
        {"06Customize Links", {"customizeLinks"}, {}, {}},
        {"08BookMarks", {"view:1"}, {}, {}},
        {"08History", {"view:2"}, {}, {}},
        {"08Instructions", {"view:3"}, {}, {}},
        {"08Compare", {"view:4"}, {}, {}},
        // No translation site of our own: the page goes to the translation service.
        {"0AenTogr",
         {},
         {},
         {"https://translate.google.com/translate?sl=en&tl=el&u=" + QUrl::toPercentEncoding(loc)}},
        {"0CSize3", {}, {"ExecWB:19:2"}, {}},
        {"0CSelect", {}, {}, {}},
        {"0EBack", {"press:Back"}, {}, {}},
        {"0EForward", {"press:Forward"}, {}, {}},
        {"0EStop", {"press:Stop"}, {}, {}},
        {"0EHome", {"press:Home"}, {}, {}},
        {"22Add to Bookmarks", {"bookmark:" + loc + "|Example Page"}, {}, {}},
        {"24", {"editBookmarks"}, {}, {}},
        {"22Add to Links", {"addToLinks"}, {}, {}},
        {"2EAutoUpdate", {"autoUpdate"}, {}, {}},
        {"2EMinimize All", {"general:1001"}, {}, {}},
        {"2EExit All", {"general:1000", "closeOthers", "close"}, {}, {}},
        {"30Release Notes", {}, {}, {}}, // no address for "releases" (set below): nothing
        {"32security",
         {"webinfo:Online Help|" + KVLibrary::DefaultSiteAddress("security") + "|" +
          KVLibrary::DefaultSiteAddress("security") + "|help"},
         {},
         {}},
    };
    // The fake's button table holds only Back, Forward and Stop, and a missing key reads as false.
    // Home is switched on here so that "0EHome" presses it, since a disabled button is never
    // pressed.
    host->buttons["Home"] = true;
    set(KVLibrary::SitesKey, "releases", ""); // switched off by the user
    for (const Case& c : cases) {
        // Each row starts from empty records, so its expectations see its own effects only.
        host->calls.clear();
        page.calls.clear();
        page.navigations.clear();
        // ASSERT stops the run at the first key that runMenuCommand reports false for. The key is
        // streamed into every failure message to name the failing row.
        ASSERT_TRUE(click(c.key)) << qPrintable(c.key);
        EXPECT_EQ(host->calls, c.host) << qPrintable(c.key);
        EXPECT_EQ(page.calls, c.page) << qPrintable(c.key);
        EXPECT_EQ(page.navigations, c.navigations) << qPrintable(c.key);
    }
    // Checked once after the whole table: no row, including the ones expecting no effect, may
    // raise a message box.
    EXPECT_TRUE(messages.shown().isEmpty());
}

// Every item the menus build runs a command (its key has a row in the table of menu commands),
// but for the few that have none in this version.
TEST_F(MenuDispatch, EveryItemTheMenusBuildRunsACommand) {
    // Compared whole against each clicked key, so each entry must equal an item key exactly.
    // Clicking these keys must leave every record as it was.
    const QStringList noCommand = {"04Last Surfing's Info", "0CSize", "0CSelect", "2Es"};
    // Home enabled and the navigation toolbar shown, so items whose effect depends on them change
    // something the walk can detect.
    host->buttons["Home"] = true;
    host->bars["Navigation Toolbar"] = true;
    // One recent page makes the "3C" entry a real, enabled item instead of the disabled "(Empty)"
    // placeholder.
    menus().rebuildRecentPages({{"https://recent.example/", "Recent"}}, 0);
    // What a click did, as one text.
    const auto effects = [&] {
        return QStringList{host->calls.join(','),      page.calls.join(','),
                           page.navigations.join(','), QString::number(messages.shown().size()),
                           ui.aboutCaptions.join(','), QString::number(page.offline)};
    };
    // Queue of popups to visit, seeded with the top-level menus. It grows as submenus are found,
    // so the walk is breadth-first.
    QList<int> popups;
    for (const char* key : {"00", "02", "04", "0E", "22", "2E", "30"})
        popups << menus().popupId(key);
    // A popup with nothing in it has no children and would look like a leaf item. These two are
    // listed so their ids are skipped rather than clicked.
    const QList<int> emptyPopups = {menus().popupId("2C"), menus().popupId("2A")};
    QStringList clicked;
    while (!popups.isEmpty()) {
        const int popup = popups.takeFirst();
        for (int id : qvx().children(popup)) {
            // A child that has children of its own is a submenu. It is queued to be walked later
            // instead of being clicked.
            if (!qvx().children(id).isEmpty()) {
                popups << id;
                continue;
            }
            if (qvx().isSeparator(id) || emptyPopups.contains(id)) continue;
            const QString key = qvx().itemKey(id);
            clicked << key;
            const QStringList before = effects();
            qvx().click(id);
            // Each leaf must change something exactly when its key is not in noCommand. A command
            // that silently does nothing fails here, and so does one on the list that starts
            // working.
            EXPECT_EQ(effects() != before, !noCommand.contains(key)) << qPrintable(key);
        }
    }
    // The walk reached every menu, submenus included.
    for (const char* key :
         {"00Exit", "02Options", "06Customize Links", "08Compare", "0AgrToen", "0CSize0", "3C",
          "22Add to Links", "2EExit All", "32security", "34About KVLibrary"})
        EXPECT_TRUE(clicked.contains(key)) << key;
}

// The bars table starts empty, so the status bar reads as hidden. The first click shows it
// ("bar:StatusBar:1") and the second hides it again, with the check mark following each time.
TEST_F(MenuDispatch, ToolbarsItemsInvertTheirCheckMark) {
    click("06StatusBar");
    EXPECT_TRUE(qvx().itemChecked(item("06StatusBar")));
    click("06StatusBar");
    EXPECT_FALSE(qvx().itemChecked(item("06StatusBar")));
    EXPECT_EQ(host->calls, QStringList({"bar:StatusBar:1", "bar:StatusBar:0"}));
}

// Each click flips the page's offline switch, so two clicks bring it back to where it started.
TEST_F(MenuDispatch, OfflineSurfingInvertsThePageSwitch) {
    click("00Offline Surfing");
    EXPECT_TRUE(page.offline);
    click("00Offline Surfing");
    EXPECT_FALSE(page.offline);
}

// Items under the bookmark and the "2A" popups navigate the page to their description. A "2C" item
// instead hands its file path to the host's openFavorite.
TEST_F(MenuDispatch, AddressItemsNavigateToTheirDescription) {
    const int bookmarks = menus().popupId("22");
    const int ie = menus().popupId("2C");
    // addItem takes caption, description (here the target address), parent popup, enabled flag and
    // key.
    const int site = qvx().addItem("Site", "https://b.example/", bookmarks, true, "28");
    const int ns =
        qvx().addItem("Netscape", "https://n.example/", menus().popupId("2A"), true, "2A");
    const int fav = qvx().addItem("Fav", "/home/u/Favorites/Fav.url", ie, true, "2C");
    qvx().click(site);
    qvx().click(ns);
    qvx().click(fav);
    // Only the two web addresses reach the page. The favorites file appears solely as a host call.
    EXPECT_EQ(page.navigations, QStringList({"https://b.example/", "https://n.example/"}));
    EXPECT_EQ(host->calls, QStringList({"favorite:/home/u/Favorites/Fav.url"}));
}

// "Refresh if Expired" first checks the address bar. When its text differs from the last address
// gone to from the bar, it navigates there and records it instead of refreshing.
TEST_F(MenuDispatch, RefreshIfExpiredGoesToATypedAddressFirst) {
    const int reload = qvx().addToolbarPopup("tbReloadButton");
    const int expired = qvx().addItem("Refresh if Expired", "", reload, true, "TBReload");
    const int full = qvx().addItem("Full Refresh", "", reload, true, "TBReload");
    // An address typed into the bar and not gone to yet is gone to, and remembered.
    host->last = "https://www.example.org/page.html";
    // "typed.example" differs from host->last, so the first click takes the navigate branch.
    host->edit.setText("typed.example");
    qvx().click(expired);
    EXPECT_EQ(page.navigations, QStringList({"typed.example"}));
    EXPECT_EQ(host->last, "typed.example");
    EXPECT_TRUE(page.calls.isEmpty());
    // Then the page itself is refreshed.
    qvx().click(expired);
    // By now the bar text equals host->last, so both items refresh the page. The two Refresh2
    // lines differ only in the level each item passes.
    qvx().click(full);
    EXPECT_EQ(page.navigations, QStringList({"typed.example"}));
    EXPECT_EQ(page.calls, QStringList({"Refresh2:1", "Refresh2:3"}));
}

// The key is stored with a tab and trailing text. A click cuts the key at the tab, stores the
// shortened key back on the item, and runs the command of the part before it.
TEST_F(MenuDispatch, KeyWithTabIsCutAndRewritten) {
    const int id = qvx().addItem("Odd...", "", menus().popupId("0E"), true, "00Open\textra");
    qvx().click(id);
    EXPECT_EQ(qvx().itemKey(id), "00Open");
    EXPECT_EQ(host->calls, QStringList({"openLocation"}));
}

// With Back disabled in the fake toolbar, the command records no press.
TEST_F(MenuDispatch, GoNetPressesOnlyEnabledButtons) {
    host->buttons["Back"] = false;
    click("0EBack");
    EXPECT_TRUE(host->calls.isEmpty());
}

// When the page reports it cannot find, both find commands do nothing, and no message box is shown
// either.
TEST_F(MenuDispatch, FindWithoutDocumentDoesNothing) {
    page.canFind = false;
    click("02Find in Page");
    click("02Find Next");
    EXPECT_TRUE(page.calls.isEmpty());
    EXPECT_TRUE(messages.shown().isEmpty());
}

// An unavailable command makes QueryCommand answer empty states. Save then shows exactly one
// information box and sends nothing to the page.
TEST_F(MenuDispatch, UnavailableDocumentCommandTellsTheUser) {
    page.unavailable << DocumentCommand::Save;
    click("00Save");
    EXPECT_TRUE(page.calls.isEmpty());
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.lastText(),
              "This action is cannot be executed at this time.\nPlease try again later.'");
    EXPECT_EQ(messages.shown().last().title, "Kelvane III");
    EXPECT_EQ(messages.shown().last().icon, MessageBox::Information);
}

// Report a Bug also opens through the about box. Both version captions carry the versionText set
// in SetUp.
TEST_F(MenuDispatch, AboutBoxes) {
    click("34About Kelvane");
    click("34About KVLibrary");
    click("30Report a Bug");
    EXPECT_EQ(ui.aboutCaptions, QStringList({"Kelvane Browser build 3.00.0012",
                                             "KVLibrary 3.00.0012", "Report a Bug"}));
}
