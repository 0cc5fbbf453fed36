// Finding the profiles under a home folder, and kelvane-tool import over them.
#include "import/BrowserProfiles.h"
#include "import/ImportTestSupport.h"
#include "support/Sandbox.h"
#include "support/ToolRun.h"

#include <QDir>

namespace {

// Parent folders are made first because QFile::copy does not create them. The assertion ends the
// current test if the copy fails, for example when the target already exists.
void copyFixture(const QString& fixture, const QString& target) {
    QDir().mkpath(QFileInfo(target).path());
    ASSERT_TRUE(QFile::copy(ImportFixture(fixture), target)) << target.toStdString();
}

} // namespace

// HOME is pointed at root()/home and both XDG variables are removed. Anything resolved through
// them, including the tool runs below, therefore lands in the sandbox. TearDown restores HOME
// only.
class ImportToolTest : public SandboxTest {
protected:
    void SetUp() override {
        SandboxTest::SetUp();
        // The folder is not created here; makeProfiles writes into it through writeFile and
        // copyFixture.
        home = root() + "/home";
        savedHome = qgetenv("HOME");
        qputenv("HOME", home.toUtf8());
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("XDG_DATA_HOME");
    }
    void TearDown() override {
        qputenv("HOME", savedHome);
        SandboxTest::TearDown();
    }
    // A home folder with a profile of each browser; Firefox has two, the second the default.
    void makeProfiles() {
        // profiles.ini lists default and default-esr, and the install section names
        // a1b2.default-esr as Default. Only that folder gets places.sqlite; k3x9.default holds
        // just an empty prefs.js.
        writeFile("home/.mozilla/firefox/profiles.ini",
                  "[Profile1]\nName=default\nIsRelative=1\nPath=k3x9.default\n\n"
                  "[Profile0]\nName=default-esr\nIsRelative=1\nPath=a1b2.default-esr\n\n"
                  "[General]\nStartWithLastProfile=1\nVersion=2\n\n"
                  "[Install3B6073811A6ABF12]\nDefault=a1b2.default-esr\nLocked=1\n");
        copyFixture("firefox/places.sqlite",
                    home + "/.mozilla/firefox/a1b2.default-esr/places.sqlite");
        writeFile("home/.mozilla/firefox/k3x9.default/prefs.js", "");
        // Local State gives the Default profile the display name "Person 1", which the list output
        // prints.
        writeFile("home/.config/chromium/Local State",
                  R"({"profile": {"info_cache": {"Default": {"name": "Person 1"}}}})");
        copyFixture("chromium/Bookmarks", home + "/.config/chromium/Default/Bookmarks");
        copyFixture("chromium/History", home + "/.config/chromium/Default/History");
        copyFixture("falkon-profiles/profiles.ini", home + "/.config/falkon/profiles/profiles.ini");
        copyFixture("falkon/bookmarks.json",
                    home + "/.config/falkon/profiles/default/bookmarks.json");
        copyFixture("falkon/browsedata.db",
                    home + "/.config/falkon/profiles/default/browsedata.db");
        // qutebrowser's text files go under .config and its history database under .local/share,
        // the paths implied by the home once the XDG variables are unset.
        copyFixture("qutebrowser/config/quickmarks", home + "/.config/qutebrowser/quickmarks");
        copyFixture("qutebrowser/config/bookmarks/urls",
                    home + "/.config/qutebrowser/bookmarks/urls");
        copyFixture("qutebrowser/data/history.sqlite",
                    home + "/.local/share/qutebrowser/history.sqlite");
    }

    QString home;
    QByteArray savedHome;
};

// Each line has the browser key, profile name, "default", two counts and the profile folder,
// separated by tabs, in the order firefox, chromium, falkon, qutebrowser. The first Firefox count,
// 9, matches the number reported by the bookmark import test.
TEST_F(ImportToolTest, ListNamesEveryProfileWithItsCounts) {
    makeProfiles();
    const ToolResult r = RunTool({"import", "list"});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.toStdString(), ("firefox\tdefault-esr\tdefault\t9\t5\t" + home +
                                    "/.mozilla/firefox/a1b2.default-esr\n"
                                    "chromium\tPerson 1\tdefault\t5\t6\t" +
                                    home +
                                    "/.config/chromium/Default\n"
                                    "falkon\tdefault\tdefault\t5\t6\t" +
                                    home +
                                    "/.config/falkon/profiles/default\n"
                                    "qutebrowser\tdefault\tdefault\t6\t6\t" +
                                    home + "/.config/qutebrowser\n")
                                       .toStdString());
}

// With no folder given, firefox resolves to the default-esr profile. Its bookmarks arrive as one
// top folder titled "From Firefox (default-esr)", and the output reports 2 addresses left out.
TEST_F(ImportToolTest, BookmarksGoIntoTheUsersFileAsOneNewFolder) {
    makeProfiles();
    const ToolResult r = RunTool({"import", "bookmarks", "firefox"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // The built-in file is never written: the user gets a file of their own.
    const QString mine = programDir() + "kvbmk_Default.ndf3";
    EXPECT_TRUE(r.out.startsWith("9 bookmarks imported into \"From Firefox (default-esr)\" of " +
                                 mine + "; 2 left out"))
        << r.out.toStdString();
    const ToolResult list = RunTool({"bookmarks", "list"});
    // Each list row is index, title, "<folder>" and an empty address. The imported folder is item
    // 1 and the Bookmarks Toolbar item 2 directly under it.
    EXPECT_TRUE(
        list.out.contains("1\tFrom Firefox (default-esr)\t<folder>\t\n2\tBookmarks Toolbar"))
        << list.out.toStdString();

    // A second source, from a folder named on the command line, goes after it.
    const ToolResult again =
        RunTool({"import", "bookmarks", "chromium", home + "/.config/chromium/Default"});
    ASSERT_EQ(again.status, 0) << again.err.toStdString();
    // The folder title takes its profile name, Default, from the last part of the path given on
    // the command line.
    const QStringList lines = RunTool({"bookmarks", "list"}).out.split('\n', Qt::SkipEmptyParts);
    EXPECT_TRUE(lines.contains("1\tFrom Chromium (Default)\t<folder>\t"));
    EXPECT_TRUE(lines.first().startsWith("1\tKelvane Browser")); // the defaults stay first
}

TEST_F(ImportToolTest, HistoryGoesIntoTheUsersHistory) {
    makeProfiles();
    // The source is named without a folder, so the qutebrowser profile found under the sandbox
    // home is used and reported as "default".
    const ToolResult r = RunTool({"import", "history", "qutebrowser"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith("6 addresses read from qutebrowser (default): "))
        << r.out.toStdString();
    const ToolResult list = RunTool({"history", "list"});
    // history list prints one line per address, so six newlines mean six addresses arrived.
    EXPECT_EQ(list.out.count('\n'), 6) << list.out.toStdString();
    // Newest last: the last visit of the list is the newest of the source.
    EXPECT_TRUE(list.out.split('\n', Qt::SkipEmptyParts).last().contains("emoji.html"))
        << list.out.toStdString();
}

// Usage errors exit with 2, and a bad folder or missing profile with 1. Each case only checks that
// stderr contains the given text. makeProfiles is not called, so no Falkon profile exists.
TEST_F(ImportToolTest, CommandLineAndMissingSources) {
    struct Case {
        QStringList args;
        int status;
        const char* err;
    } cases[] = {
        {{"import"}, 2, "Usage: kelvane-tool import list"},
        {{"import", "bookmarks", "netscape"}, 2, "SOURCE: firefox"},
        {{"import", "history"}, 2, "Usage"},
        {{"import", "bookmarks", "firefox", "/no/such/folder"}, 1, "/no/such/folder"},
        {{"import", "history", "falkon"}, 1, "No Falkon profile was found."},
    };
    for (const Case& c : cases) {
        const ToolResult r = RunTool(c.args);
        EXPECT_EQ(r.status, c.status) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.err)) << r.err.toStdString();
    }
    // A profile folder without the file: the error names it.
    QDir().mkpath(root() + "/empty");
    // "chrome" is accepted as a source here with an explicit folder. The error must name the full
    // path of the History file that folder lacks.
    const ToolResult r = RunTool({"import", "history", "chrome", root() + "/empty"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(root() + "/empty/History")) << r.err.toStdString();
}

// An empty home yields no profiles. Three google-chrome folders then each get a Bookmarks file,
// yet only two come back: "System Profile" is left out, and Default is listed first and marked
// default although Profile 2 was made first.
TEST(ImportProfiles, TheDefaultOfEachBrowserComesFirst) {
    QTemporaryDir dir;
    // The home, config and data folders all sit under the temporary folder, in the XDG layout.
    ProfileHome where{dir.path(), dir.path() + "/.config", dir.path() + "/.local/share"};
    EXPECT_TRUE(FindProfiles(where).isEmpty());
    QDir().mkpath(dir.path() + "/.config/google-chrome/Profile 2");
    QDir().mkpath(dir.path() + "/.config/google-chrome/Default");
    QDir().mkpath(dir.path() + "/.config/google-chrome/System Profile");
    for (const char* p : {"Profile 2", "Default", "System Profile"})
        QFile::copy(ImportFixture("chromium/Bookmarks"),
                    dir.path() + "/.config/google-chrome/" + p + "/Bookmarks");
    const QList<BrowserProfile> found = FindProfiles(where);
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found[0].name, "Default");
    EXPECT_TRUE(found[0].isDefault);
    EXPECT_EQ(found[1].name, "Profile 2");
    EXPECT_FALSE(found[1].isDefault);
    // The google-chrome folder gives the title "From Chrome", not "From Chromium".
    EXPECT_EQ(found[0].importFolderTitle(), "From Chrome (Default)");
}
