/*
 * Tests the options logic without its window. ValidateOptionsPage refuses values that cannot be
 * stored and says why. ApplyOptions and ApplySecurityOptions write the user's settings, update the
 * running StartupState and notify the program through shell messages. The file also covers the
 * mapping of the download-control flags onto the web engine and the buttons that act at once. All
 * tests use the OptionsTest fixture, whose fake message boxes take queued answers and whose
 * receiver records each shell message as "message:param".
 */
#include "OptionsFixture.h"

#include "history/HistoryFile.h"
#include "history/HistoryRecord.h"
#include "pagecontrol/SecurityFlags.h"
#include "support/FileSizeLimit.h"

#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

using namespace SecurityFlags;

namespace {
// A path that does not exist, for rows where the bookmark file must be missing.
const QString kNoFile = "/nonexistent/bookmark.htm";
}

TEST_F(OptionsTest, ValidateOptionsPageRefusesWhatCannotBeStored) {
    const QString bookmarks = writeFile("ns/bookmark.htm", "<DL></DL>");
    struct Case {
        const char* name;
        OptionsPage page;
        bool keep;
        QString days;
        bool netscape;
        QString path;
        MessageBox::Answer answer; // to the zero-days question
        bool ok;
        QString message;
        MessageBox::Icon icon;
    };
    // Asked when Days to Keep is zero; Yes means the user wants to change it, so the page is
    // refused.
    const QString zero = "Choosing 0 for 'Days to Keep' is the same as\nchoosing 'Don't keep my "
                         "History. Do you want\nto change the zero?";
    // On the General page with history kept, empty days are refused outright; "0" or "00" asks the
    // question, and only No lets it through; with history off the days are not checked. On the
    // Advanced page, a bookmark path that is missing or names a folder is refused only while the
    // box is ticked, and the Settings page checks neither field.
    const QList<Case> cases{
        {"no days",
         OptionsPage::General,
         true,
         "",
         false,
         {},
         MessageBox::AnswerYes,
         false,
         "You must provide a value for History 'Days to Keep'.",
         MessageBox::Exclamation},
        {"zero, change it",
         OptionsPage::General,
         true,
         "0",
         false,
         {},
         MessageBox::AnswerYes,
         false,
         zero,
         MessageBox::Question},
        {"zero, keep it",
         OptionsPage::General,
         true,
         "00",
         false,
         {},
         MessageBox::AnswerNo,
         true,
         zero,
         MessageBox::Question},
        {"days",
         OptionsPage::General,
         true,
         "30",
         false,
         {},
         MessageBox::AnswerYes,
         true,
         {},
         MessageBox::NoIcon},
        {"history off, no days",
         OptionsPage::General,
         false,
         "",
         false,
         {},
         MessageBox::AnswerYes,
         true,
         {},
         MessageBox::NoIcon},
        {"netscape file missing", OptionsPage::Advanced, true, "", true, kNoFile,
         MessageBox::AnswerYes, false,
         "The specified Netscape bookmarks file does\nnot exist. Please choose another.",
         MessageBox::Information},
        {"netscape path is a folder", OptionsPage::Advanced, true, "", true, root(),
         MessageBox::AnswerYes, false,
         "The specified Netscape bookmarks file does\nnot exist. Please choose another.",
         MessageBox::Information},
        {"netscape file there",
         OptionsPage::Advanced,
         true,
         "",
         true,
         bookmarks,
         MessageBox::AnswerYes,
         true,
         {},
         MessageBox::NoIcon},
        {"netscape off",
         OptionsPage::Advanced,
         true,
         "",
         false,
         kNoFile,
         MessageBox::AnswerYes,
         true,
         {},
         MessageBox::NoIcon},
        {"settings page",
         OptionsPage::Settings,
         true,
         "",
         true,
         kNoFile,
         MessageBox::AnswerYes,
         true,
         {},
         MessageBox::NoIcon},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        messages.answer(c.answer);
        OptionsValues v;
        v.keepHistory = c.keep;
        v.historyDays = c.days;
        v.useNetscapeBmks = c.netscape;
        v.netscapeBmkPath = c.path;
        EXPECT_EQ(ValidateOptionsPage(*context, c.page, v), c.ok);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(messages.shown().isEmpty()) << messages.lastText().toStdString();
        } else {
            ASSERT_EQ(messages.shown().size(), 1);
            EXPECT_EQ(messages.lastText(), c.message);
            EXPECT_EQ(messages.shown().last().icon, c.icon);
            EXPECT_EQ(messages.shown().last().title, "Kelvane III");
        }
    }
}

TEST_F(OptionsTest, ApplyOptionsWritesEveryValue) {
    const QString a = program("apps/a"), c = program("apps/c");
    setUser("Netscape Bmk Path", "/old/bookmark.htm");
    setUser("Netscape Bmk Err", 1);
    OptionsValues v;
    v.startPageType = 2;
    v.homePage = "http://home.example/";
    v.keepHistory = true;
    v.historyDays = "45";
    v.useNetscapeBmks = true;
    v.netscapeBmkPath = "/new/bookmark.htm";
    v.runAppUse = true;
    v.runAppClose = false;
    // Blanks around a program path are trimmed when stored, and the unused third slot is written
    // empty.
    v.programs = {" " + a + " ", c};
    v.downloadCtrl = DlImages | DlNoScripts;
    v.hostInfo = HiFormsAutoComplete;
    v.useAutoUpdate = false;
    v.useHeadlines = false;
    v.allowPopups = true;
    ApplyOptions(*context, v);

    // Booleans are stored as 0 and 1, and the bookmark error goes back to 0 because the path
    // changed.
    const QList<std::pair<QString, QVariant>> expected{
        {"User StartPage Type", 2},
        {"User HomePage", "http://home.example/"},
        {"History Expiry", 45},
        {"Download Ctrl", DlImages | DlNoScripts},
        {"Host Info", HiFormsAutoComplete},
        {"Use AutoUpdate", 0},
        {"Use Headlines", 0},
        {"Allow Popups", 1},
        {"Use Netscape Bmks", 1},
        {"Netscape Bmk Path", "/new/bookmark.htm"},
        {"Netscape Bmk Err", 0},
        {"RunApp Use", 1},
        {"RunApp Close", 0},
        {"RunApp1", a},
        {"RunApp2", c},
        {"RunApp3", ""},
    };
    for (const auto& [name, value] : expected) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(user(name), value);
    }
    // The running program follows at once.
    EXPECT_EQ(state.historyExpiry, 45);
    // The cutoff is the fixture clock's day less the 45 days kept.
    EXPECT_EQ(state.historyCutoff, QDate(2026, 5, 1));
    EXPECT_EQ(state.downloadCtrl, DlImages | DlNoScripts);
    EXPECT_FALSE(state.useAutoUpdate);
    EXPECT_EQ(state.netscapeBmkPath, "/new/bookmark.htm");
    // Exactly one shell message reaches this copy after applying.
    EXPECT_EQ(received, QStringList{"4:1003"});
}

TEST_F(OptionsTest, ApplyOptionsHistoryHomePageAndNetscapeError) {
    struct Case {
        bool keep;
        QString days;
        int stored;
    };
    // With history kept, empty days store 365 and digits store their value; with history off, 0 is
    // stored whatever was typed.
    for (const Case& c : QList<Case>{
             {true, "", 365}, {true, "0", 0}, {false, "45", 0}, {true, "7", 7}, {false, "", 0}}) {
        SCOPED_TRACE(c.days.toStdString());
        OptionsValues v;
        v.keepHistory = c.keep;
        v.historyDays = c.days;
        ApplyOptions(*context, v);
        EXPECT_EQ(user("History Expiry"), c.stored);
    }
    // An empty home page is the site's home address.
    OptionsValues v;
    // Every field is left at its default, so the home page is empty and falls back to the
    // library's "home" site address.
    ApplyOptions(*context, v);
    EXPECT_EQ(user("User HomePage"), library->GetSiteAddress("home"));
    EXPECT_FALSE(user("User HomePage").toString().isEmpty());

    // The import error is forgotten only when the path really changes.
    struct PathCase {
        QString path;
        int error;
    };
    // The first row differs only in case and keeps the error, so paths are compared without regard
    // to case; the last row repeats the path the second row stored, so it keeps the error too.
    setUser("Netscape Bmk Path", "/a/Bookmark.htm");
    for (const PathCase& c :
         QList<PathCase>{{"/A/bookmark.HTM", 1}, {"/b/bookmark.htm", 0}, {"/b/bookmark.htm", 1}}) {
        SCOPED_TRACE(c.path.toStdString());
        setUser("Netscape Bmk Err", 1);
        // v is reused, so each row also stores its path for the next row to compare against.
        v.netscapeBmkPath = c.path;
        ApplyOptions(*context, v);
        EXPECT_EQ(user("Netscape Bmk Err"), c.error);
    }
}

TEST_F(OptionsTest, EachSecurityItemSetsOrClearsItsOwnBit) {
    // Starting masks for every row; each row's wanted tick is chosen so that its item starts in
    // the other state.
    const int dl = DlImages | DlSounds | DlNoJava, hi = HiFlatScrollBars;
    struct Case {
        QString caption;
        bool tick;
        int downloadCtrl;
        int hostInfo;
    };
    // Each row changes one bit in one of the two masks and leaves the other mask as it started,
    // whether the caption names a feature or a refusal of it.
    const QList<Case> cases{
        {"Always use flat scroll bars", false, dl, 0},
        {"Don't display frames", true, dl | DlNoFrames, hi},
        {"Do not perform any client pull operations", true, dl | DlNoClientPull, hi},
        {"Disable Java", false, DlImages | DlSounds, hi},
        {"Do not run any scripts", true, dl | DlNoScripts, hi},
        {"Do not execute any script when loading pages", true, dl, hi | HiNoScriptWhileLoading},
        {"Do not run ActiveX controls", true, dl | DlNoRunActiveX, hi},
        {"Do not download ActiveX controls", true, dl | DlNoDownloadActiveX, hi},
        {"Enable AutoComplete for web page Forms", true, dl, hi | HiFormsAutoComplete},
        {"Play sounds in web pages", false, DlImages | DlNoJava, hi},
        {"Play videos in web pages", true, dl | DlVideos, hi},
        {"Show pictures", false, DlSounds | DlNoJava, hi},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        const auto found =
            std::find_if(SecurityItems().begin(), SecurityItems().end(),
                         [&](const SecurityItem& i) { return c.caption == i.caption; });
        ASSERT_NE(found, SecurityItems().end());
        OptionsValues v;
        v.downloadCtrl = dl;
        v.hostInfo = hi;
        // The item must start opposite to the wanted tick, so the change below is real.
        EXPECT_NE(SecurityItemChecked(*found, v), c.tick);
        SetSecurityItem(*found, c.tick, v);
        EXPECT_EQ(SecurityItemChecked(*found, v), c.tick);
        ApplySecurityOptions(*context, v);
        EXPECT_EQ(user("Download Ctrl"), c.downloadCtrl);
        EXPECT_EQ(user("Host Info"), c.hostInfo);
    }
    // Each ApplySecurityOptions call sends one shell message.
    EXPECT_EQ(received.size(), cases.size());
    EXPECT_EQ(received.first(), "4:1003");
}

TEST_F(OptionsTest, StoredMinusOneIsTheEnginesDefaultsAndOkKeepsScripts) {
    // -1 in the running state makes LoadOptions show the engine's own defaults as ticks.
    state.downloadCtrl = -1;
    const OptionsValues shown = LoadOptions(*context);
    auto checked = [&](const char* caption) {
        for (const SecurityItem& i : SecurityItems())
            if (QString::fromLatin1(i.caption) == caption) return SecurityItemChecked(i, shown);
        ADD_FAILURE() << caption;
        return false;
    };
    EXPECT_TRUE(checked("Show pictures"));
    EXPECT_TRUE(checked("Play sounds in web pages"));
    EXPECT_FALSE(checked("Do not run any scripts"));
    EXPECT_FALSE(checked("Don't display frames"));
    EXPECT_FALSE(checked("Do not perform any client pull operations"));
    EXPECT_TRUE(checked("Do not run ActiveX controls"));

    // Saving what was shown stores the concrete default mask rather than -1, and scripts stay
    // enabled under it.
    ApplyOptions(*context, shown);
    EXPECT_EQ(user("Download Ctrl"), EngineDefaultDownloadCtrl);
    EXPECT_TRUE(ForDownloadCtrl(user("Download Ctrl").toInt()).javascriptEnabled);
    EXPECT_EQ(ForDownloadCtrl(-1), ForDownloadCtrl(EngineDefaultDownloadCtrl));
}

TEST_F(OptionsTest, DownloadCtrlMapsOntoTheEngine) {
    // -1 is what the engine does by itself.
    QWebEngineProfile profile;
    QWebEnginePage page(&profile);
    QWebEngineSettings* s = page.settings();
    const EngineSettings engine{s->testAttribute(QWebEngineSettings::AutoLoadImages),
                                s->testAttribute(QWebEngineSettings::JavascriptEnabled),
                                s->testAttribute(QWebEngineSettings::PluginsEnabled),
                                s->testAttribute(QWebEngineSettings::PlaybackRequiresUserGesture),
                                page.isAudioMuted()};
    // ...but for its PDF viewer, which is always on (PDFs open in the page).
    EngineSettings withPdf = engine;
    withPdf.pluginsEnabled = true;
    EXPECT_EQ(ForDownloadCtrl(-1), withPdf);

    struct Case {
        int flags;
        EngineSettings expected; // images, scripts, plug-ins, autoplay needs a click, muted
    };
    // With 0, images are off while scripts and plug-ins stay on, autoplay waits for a gesture and
    // sound is muted. DlImages turns images on, DlNoScripts turns scripts off, and DlSounds with
    // DlVideos together lift both the gesture rule and the mute. The other flags in this table
    // change nothing the engine sees.
    const QList<Case> cases{
        {0, {false, true, true, true, true}},
        {DlImages, {true, true, true, true, true}},
        {DlNoScripts, {false, false, true, true, true}},
        {DlSounds | DlVideos, {false, true, true, false, false}},
        {DlNoRunActiveX, {false, true, true, true, true}},
        {DlNoDownloadActiveX, {false, true, true, true, true}},
        {DlNoFrames | DlNoClientPull | DlNoJava, {false, true, true, true, true}},
        {int(0xFFFFFFFE), {true, false, true, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        EXPECT_EQ(ForDownloadCtrl(c.flags), c.expected);
        // Apply sets the same values on a real page, and the PDF viewer stays on for every mask.
        Apply(page, c.flags);
        EXPECT_EQ(s->testAttribute(QWebEngineSettings::AutoLoadImages), c.expected.autoLoadImages);
        EXPECT_EQ(s->testAttribute(QWebEngineSettings::JavascriptEnabled),
                  c.expected.javascriptEnabled);
        EXPECT_EQ(s->testAttribute(QWebEngineSettings::PluginsEnabled), c.expected.pluginsEnabled);
        EXPECT_TRUE(s->testAttribute(QWebEngineSettings::PdfViewerEnabled));
        EXPECT_EQ(s->testAttribute(QWebEngineSettings::PlaybackRequiresUserGesture),
                  c.expected.playbackRequiresUserGesture);
        EXPECT_EQ(page.isAudioMuted(), c.expected.audioMuted);
    }
}

TEST_F(OptionsTest, ButtonsThatActAtOnce) {
    // Clear History Now: on Yes only, and the history pages are told either way.
    ASSERT_TRUE(CreateHistoryFile(state.historyFile));
    ASSERT_TRUE(RecordVisit(state.historyFile, "http://a.example/", "A"));
    const qint64 full = QFileInfo(state.historyFile).size();
    messages.answer(MessageBox::AnswerNo);
    ClearHistoryNow(*context);
    EXPECT_EQ(QFileInfo(state.historyFile).size(), full);
    EXPECT_EQ(messages.lastText(), "Are you sure you want to clear your\nKelvane History?");
    EXPECT_EQ(messages.shown().last().defaultButton, MessageBox::DefaultSecond);
    messages.answer(MessageBox::AnswerYes);
    ClearHistoryNow(*context);
    EXPECT_EQ(QFileInfo(state.historyFile).size(), HistoryHeaderRecord().size());
    EXPECT_EQ(received, QStringList({"3:0", "3:0"}));
    // A clear that cannot be written says so.
    ASSERT_TRUE(RecordVisit(state.historyFile, "http://a.example/", "A"));
    {
        // The block bounds noRoom's lifetime; while it lives the clear cannot be written, the file
        // keeps its full size and an error text is shown.
        FileSizeLimit noRoom(0);
        messages.answer(MessageBox::AnswerYes);
        EXPECT_FALSE(ClearHistoryNow(*context));
    }
    EXPECT_EQ(QFileInfo(state.historyFile).size(), full);
    EXPECT_TRUE(messages.lastText().startsWith("Your History could not be cleared:\n"))
        << messages.lastText().toStdString();
    received.clear();

    // Reset all User prompts.
    setUser("Default Browser", 1);
    setUser("Connection Check", 2);
    // The queued No covers the first call, which changes nothing; the second call, with no answer
    // queued, resets both prompt settings to 0.
    messages.answer(MessageBox::AnswerNo);
    ResetUserPrompts(*context);
    EXPECT_EQ(user("Default Browser"), 1);
    ResetUserPrompts(*context);
    EXPECT_EQ(user("Default Browser"), 0);
    EXPECT_EQ(user("Connection Check"), 0);
    EXPECT_EQ(messages.lastText(), "Are you sure you want to reset all User prompts?");

    // The default browser.
    desktop.makeDefaultWorks = false;
    messages.clear();
    EXPECT_FALSE(MakeDefaultBrowserNow(*context));
    ASSERT_EQ(messages.shown().size(), 2);
    EXPECT_EQ(messages.shown()[0].text,
              "Are you sure you want to make Kelvane Browser\nthe default browser?");
    EXPECT_EQ(messages.shown()[1].text,
              "An error has occurred while attempting to make\nKelvane then default browser.");
    EXPECT_EQ(messages.shown()[1].title, "Kelvane III - Error");
    desktop.makeDefaultWorks = true;
    EXPECT_TRUE(MakeDefaultBrowserNow(*context));
    EXPECT_TRUE(desktop.isDefault);

    // Current page as home page.
    EXPECT_EQ(CurrentPageAsHome(*context), "http://example.org/page");
    // The blank page cannot be a home page, so an empty string comes back along with an
    // explanation.
    current = "about:blank";
    messages.clear();
    EXPECT_EQ(CurrentPageAsHome(*context), "");
    EXPECT_EQ(messages.lastText(),
              "The current page is an invalid Home Page.\nYou cannot select it.");
    EXPECT_EQ(OfflineHomePage(*context), BuiltinAddresses::DefaultHome);

    // A fourth program.
    messages.clear();
    // The argument is the count already listed: two allow a third, and three is the limit.
    EXPECT_TRUE(CanAddProgram(*context, 2));
    EXPECT_FALSE(CanAddProgram(*context, 3));
    EXPECT_EQ(messages.lastText(), "You can only add 3 programs to the list.\nPlease remove at "
                                   "least one before you\nattempt to Add another.");
}

TEST_F(OptionsTest, NetworkSettingsAndSynchronisationPrograms) {
    messages.clear();
    ShowInternetOptions(*library, messages, desktop, "\n");
    EXPECT_EQ(messages.lastText(), "This file was not found:\n\ngnome-control-center or "
                                   "systemsettings or nm-connection-editor\n\nUnable to complete "
                                   "action.");
    EXPECT_EQ(messages.shown().last().title, "Kelvane III - Error");
    EXPECT_EQ(messages.shown().last().icon, MessageBox::Information);
    // With two installed, the one named earlier in the message's list wins and is started with one
    // argument.
    desktop.installed = {"nm-connection-editor", "systemsettings"};
    ShowInternetOptions(*library, messages, desktop, "\n");
    EXPECT_EQ(desktop.started, QStringList{"/usr/bin/systemsettings kcm_proxy"});

    messages.clear();
    RunSynchronize(*library, messages, desktop, "\n");
    EXPECT_EQ(messages.lastText(),
              "This file was not found:\n\nunison-gtk or grsync\n\nUnable to complete action.");
    desktop.installed << "grsync";
    RunSynchronize(*library, messages, desktop, "\n");
    // The synchronising program is started with no arguments.
    EXPECT_EQ(desktop.started.last(), "/usr/bin/grsync");
}

TEST_F(OptionsTest, PageTextsAndCaption) {
    // The caption ends with the last part of the user key.
    EXPECT_EQ(OptionsCaption(*library), "Kelvane III Options for Default");
    EXPECT_EQ(OptionsPageText(OptionsPage::Settings),
              "This page allows you to set various Browser related options.");
    EXPECT_TRUE(OptionsPageText(OptionsPage::General)
                    .endsWith("\r\n\r\nYou can also set options specific to Microsoft Internet "
                              "Explorer."));
    // A page value with no text of its own falls back to a fixed text.
    EXPECT_EQ(OptionsPageText(OptionsPage(7)), "No Info available.");
}

// On a fresh profile (the switch on by default, no path of our own) without any Netscape file,
// the box shows off, OK passes on every page and the stored switch stays as it was. With a
// Netscape file where Netscape keeps it, the box shows on and the empty path passes.
TEST_F(OptionsTest, NetscapeBoxOnAFreshProfile) {
    // The key where the other browser keeps its bookmark list; at first it names a file that does
    // not exist.
    const QString netscapeKey = "\\Software\\Netscape\\Netscape Navigator\\Bookmark List";
    set(netscapeKey, "File Location", root() + "/none/bookmarks.html");
    for (const QVariant& stored : {QVariant(), QVariant(1)}) {
        if (stored.isValid()) setUser("Use Netscape Bmks", stored);
        messages.clear();
        // The box is ticked only when that bookmark file exists, whatever the stored switch says.
        const OptionsValues shown = LoadOptions(*context);
        EXPECT_FALSE(shown.useNetscapeBmks);
        for (OptionsPage page : {OptionsPage::General, OptionsPage::Appearance,
                                 OptionsPage::Settings, OptionsPage::Advanced})
            EXPECT_TRUE(ValidateOptionsPage(*context, page, shown)) << int(page);
        EXPECT_TRUE(messages.shown().isEmpty());
        ApplyOptions(*context, shown);
        EXPECT_EQ(user("Use Netscape Bmks"), stored);
    }

    set(netscapeKey, "File Location", writeFile("ns/bookmarks.html", "<DL></DL>"));
    OptionsValues shown = LoadOptions(*context);
    EXPECT_TRUE(shown.useNetscapeBmks);
    EXPECT_TRUE(shown.netscapeBmkPath.isEmpty());
    EXPECT_TRUE(ValidateOptionsPage(*context, OptionsPage::Advanced, shown));
    shown.useNetscapeBmks = false;
    ApplyOptions(*context, shown);
    // Unticking the box on purpose is written as 0.
    EXPECT_EQ(user("Use Netscape Bmks"), 0);
}
