/*
 * Checks how LoadStartupSettings turns stored values into a StartupState and what it writes back
 * to the store. The fixture's load() builds a fresh state and passes it, the library, the message
 * recorder and an environment to the loader, so only the store carries over between calls in one
 * test. The tests cover a missing install, program-folder paths, version stamps, start-page
 * choice, numeric and switch defaults, and profile selection. They also call GetUserAgent,
 * StoredFontSize and LoadSiteAddresses directly.
 */
#include "common/Startup.h"
#include "common/BuiltinAddresses.h"
#include "support/LibraryFixture.h"

class StartupTest : public LibraryTest {
protected:
    // Resets the whole state on every call, so a second load in the same test sees only what the
    // store now holds and nothing left from the previous run.
    bool load() {
        state = StartupState{};
        state.versionText = ProgramVersionText();
        return LoadStartupSettings(state, *library, messages, env());
    }
    // Program folder, program name and two version strings; the two versions come back as the
    // qvxcmctl and qvxsbtmr component entries in VersionsAndStartTimeAreWritten.
    StartupEnvironment env() const { return {programDir(), "kelvane", "1.00.0004", "1.00"}; }
    StartupState state;
};

TEST_F(StartupTest, NotInstalledShowsTheMessageAndEnds) {
    // Two passes: App Path absent, and App Path holding a single NUL character; both must count as
    // not installed.
    for (const QVariant& appPath : {QVariant(), QVariant(QString(QChar(0)))}) {
        // The invalid QVariant marks the pass that leaves the value unset.
        if (appPath.isValid()) set(KVLibrary::MainKey, "App Path", appPath);
        // The recorders are cleared each pass so the size-1 check counts only this pass's message.
        messages.clear();
        ui.commands.clear();
        EXPECT_FALSE(load());
        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_EQ(messages.lastText(), "Kelvane Browser was not properly installed.\n\n"
                                       "Please rerun Kelvane Browser setup.");
        EXPECT_EQ(messages.shown().first().title, "Kelvane III - Error");
        EXPECT_EQ(messages.shown().first().icon, MessageBox::Critical);
        // The only UI command on failure is the unload with code 0.
        EXPECT_EQ(ui.commands, QStringList{"Unload:0"});
    }
}

// A stale App Path is replaced by the executable's folder, and the file defaults are that folder
// with the name appended by plain concatenation.
TEST_F(StartupTest, ProgramFolderFollowsTheExecutable) {
    set(KVLibrary::MainKey, "App Path", "/somewhere/else");
    ASSERT_TRUE(load());
    EXPECT_EQ(state.programFolder, programDir());
    EXPECT_EQ(get(KVLibrary::MainKey, "App Path").toString(), programDir());
    EXPECT_EQ(state.bookmarksFile, programDir() + "kvbmk_Kelvane.qvx");
    EXPECT_EQ(state.linksFile, programDir() + "kvlnk_Kelvane.qvx");
    EXPECT_EQ(state.historyFile, programDir() + "kvh_Default.dat");
    EXPECT_EQ(state.helpAddress, programDir() + "help/index.html");
    EXPECT_EQ(state.userKey, "\\KelvaneBrowser\\Users\\Default");
    EXPECT_TRUE(state.firstWindowFlag);
    EXPECT_TRUE(messages.shown().isEmpty());
}

// Whatever load() put into versionText beforehand, after loading it reads 3.00.0012, the same text
// stored as App Version and as the kelvane component.
TEST_F(StartupTest, VersionsAndStartTimeAreWritten) {
    install();
    ASSERT_TRUE(load());
    EXPECT_EQ(state.versionText, "3.00.0012");
    EXPECT_EQ(get(KVLibrary::MainKey, "App Version").toString(), "3.00.0012");
    EXPECT_EQ(get(KVLibrary::MainKey, "App Name").toString(), "kelvane.exe");
    EXPECT_FALSE(get(KVLibrary::MainKey, "LastTimeDate").toString().isEmpty());
    EXPECT_EQ(get("\\Components", "kelvane").toString(), "3.00.0012");
    EXPECT_EQ(get("\\Components", "kv30plus").toString(), library->GetLibraryVersion());
    EXPECT_EQ(get("\\Components", "qvxcmctl").toString(), "1.00.0004");
    EXPECT_EQ(get("\\Components", "qvxsbtmr").toString(), "1.00");
}

// Each row gives stored type, home page and last page, and the expected start page. Type 0 trims
// the home page; 1 takes the last page; 2 gives the blank page; 5 and -1 fall back to the home
// page text. A home page of "x" is rejected for the default home, text "1" acts as 1, and
// unreadable "two" gives the default home.
TEST_F(StartupTest, StartPageRules) {
    install();
    const QString home = BuiltinAddresses::DefaultHome;
    struct Case {
        QVariant type, homePage, lastPage;
        QString expected;
    } cases[] = {
        {QVariant(), "http://a.example/", QVariant(), home},
        {0, "  http://a.example/  ", QVariant(), "http://a.example/"},
        {1, "http://a.example/", "http://last.example/", "http://last.example/"},
        {2, "http://a.example/", QVariant(), BuiltinAddresses::BlankPage},
        {5, "http://a.example/", QVariant(), "http://a.example/"},
        {-1, "http://a.example/", QVariant(), "http://a.example/"},
        {0, "x", QVariant(), home},
        {"1", QVariant(), "http://last.example/", "http://last.example/"},
        {"two", "http://a.example/", QVariant(), home},
    };
    for (const Case& c : cases) {
        // Removing the profile key first keeps values from the previous row out of this one.
        store->deleteKey("\\KelvaneBrowser\\Users\\Default");
        if (c.type.isValid()) setUser("User StartPage Type", c.type);
        if (c.homePage.isValid()) setUser("User HomePage", c.homePage);
        if (c.lastPage.isValid()) setUser("User LastPage", c.lastPage);
        ASSERT_TRUE(load());
        // The stored type is printed on failure so the failing row can be told apart.
        EXPECT_EQ(state.startPage, c.expected) << qPrintable(c.type.toString());
    }
}

// First pass: an empty profile gives every default and is not created by loading. Second pass:
// out-of-range or unreadable values fall back, while 0 and "0" switch off. A text "no" leaves
// AutoUpdate on. Third pass: expiry 0 is accepted and puts the cutoff at today.
TEST_F(StartupTest, NumbersAndSwitchesFallBackToTheirDefaults) {
    install();
    ASSERT_TRUE(load());
    EXPECT_EQ(state.historyExpiry, 30);
    EXPECT_TRUE(state.useAutoUpdate && state.useNetscapeBmks && state.useHeadlines &&
                state.allowPopups);
    EXPECT_EQ(state.downloadCtrl, -1);
    EXPECT_EQ(state.hostInfo, 128);
    EXPECT_TRUE(state.netscapeBmkPath.isEmpty());
    // Nothing is written to a profile that holds no values.
    EXPECT_FALSE(store->keyExists("\\KelvaneBrowser\\Users\\Default"));

    setUser("History Expiry", -4);
    setUser("Use AutoUpdate", "no");
    setUser("Use Headlines", 0);
    setUser("Allow Popups", "0");
    setUser("Download Ctrl", 0);
    setUser("Host Info", "lots");
    // A path to a file that does not exist is dropped, leaving the Netscape path empty.
    setUser("Netscape Bmk Path", root() + "/missing.html");
    ASSERT_TRUE(load());
    EXPECT_EQ(state.historyExpiry, 30);
    EXPECT_TRUE(state.useAutoUpdate);
    EXPECT_FALSE(state.useHeadlines);
    EXPECT_FALSE(state.allowPopups);
    EXPECT_EQ(state.downloadCtrl, 0);
    EXPECT_EQ(state.hostInfo, 128);
    EXPECT_TRUE(state.netscapeBmkPath.isEmpty());

    setUser("History Expiry", 0);
    const QString netscape = writeFile("bookmarks.html", "<dl></dl>");
    // The same setting pointing at an existing file is kept as given.
    setUser("Netscape Bmk Path", netscape);
    ASSERT_TRUE(load());
    EXPECT_EQ(state.historyCutoff, QDate::currentDate());
    EXPECT_EQ(state.netscapeBmkPath, netscape);
}

// Current User is trimmed, "  Anna " becomes Anna, which names both the profile key and
// kvh_Anna.dat. A stored file that exists is kept, a missing one falls back to the default in the
// program folder.
TEST_F(StartupTest, ProfileDecidesUserKeyAndHistoryFile) {
    install();
    set(KVLibrary::MainKey, "Current User", "  Anna ");
    const QString bookmarks = writeFile("mine.qvx", "format=ndf3");
    set("\\KelvaneBrowser\\Users\\Anna", "User Bookmarks File", bookmarks);
    set("\\KelvaneBrowser\\Users\\Anna", "User Links File", root() + "/gone.qvx");
    ASSERT_TRUE(load());
    EXPECT_EQ(state.userKey, "\\KelvaneBrowser\\Users\\Anna");
    EXPECT_EQ(state.historyFile, programDir() + "kvh_Anna.dat");
    EXPECT_EQ(state.bookmarksFile, bookmarks);
    EXPECT_EQ(state.linksFile, programDir() + "kvlnk_Kelvane.qvx");
}

// A user agent that is blank or not text gives the default, and any other text is returned
// untrimmed. Font sizes 0 to 4 are kept and anything else falls back to 2, even when stored as
// text like "3".
TEST_F(StartupTest, UserAgentFontSizeAndSites) {
    const QString key = "\\KelvaneBrowser\\Users\\Default";
    EXPECT_EQ(GetUserAgent(*library, key), kUserAgentDefault);
    setUser("UserAgent", "   ");
    EXPECT_EQ(GetUserAgent(*library, key), kUserAgentDefault);
    setUser("UserAgent", 7);
    EXPECT_EQ(GetUserAgent(*library, key), kUserAgentDefault);
    setUser("UserAgent", " Mine/1.0 ");
    EXPECT_EQ(GetUserAgent(*library, key), " Mine/1.0 ");

    for (auto [stored, expected] : {std::pair{QVariant(), 2},
                                    {QVariant(0), 0},
                                    {QVariant(4), 4},
                                    {QVariant(5), 2},
                                    {QVariant(-1), 2},
                                    {QVariant("3"), 3}}) {
        store->remove(key, "FontSize");
        if (stored.isValid()) setUser("FontSize", stored);
        EXPECT_EQ(StoredFontSize(*library, key), expected);
    }

    set("\\KelvaneBrowser\\Sites", "search", "https://find.example/");
    // One state is reused across the LoadSiteAddresses calls, so each later expectation also shows
    // that a call overwrites values the previous call set.
    StartupState s;
    s.programFolder = programDir();
    LoadSiteAddresses(s, *library);
    EXPECT_EQ(s.siteSearch, "https://find.example/");
    EXPECT_EQ(s.siteMain, KVLibrary::DefaultSiteAddress("main"));
    EXPECT_FALSE(s.siteHome.isEmpty());
    // The user's own search site takes queries in its own form, unless a query address is set.
    EXPECT_EQ(s.searchRequest, "");
    set(KVLibrary::SitesKey, "searchquery", " https://find.example/?q=%s ");
    LoadSiteAddresses(s, *library);
    EXPECT_EQ(s.searchRequest, "https://find.example/?q=%s");
    // Out of the box: a public search service, and the built-in home and main pages.
    store->remove(KVLibrary::SitesKey, "search");
    store->remove(KVLibrary::SitesKey, "searchquery");
    LoadSiteAddresses(s, *library);
    EXPECT_EQ(s.siteSearch, "https://duckduckgo.com/");
    EXPECT_EQ(s.searchRequest, "https://duckduckgo.com/?q=%s");
    EXPECT_EQ(s.siteHome, "res://kv30plus.dll/gohome.htm");
    EXPECT_EQ(s.siteMain, "res://kv30plus.dll/site/");
    // An empty text stored for the search site still gives the default site.
    set(KVLibrary::SitesKey, "search", "");
    LoadSiteAddresses(s, *library);
    EXPECT_EQ(s.siteSearch, "https://duckduckgo.com/");
    EXPECT_EQ(s.searchRequest, "https://duckduckgo.com/?q=%s");
}
