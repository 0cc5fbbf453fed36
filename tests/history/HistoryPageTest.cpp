/*
 * Tests for the history page: a HistoryTest fixture writes records to `path`, BuildHistoryPage
 * reads them and writes a page into the program folder, returning its path or an empty string, and
 * the tests read the bytes back and compare them with kHead, the entries and kTail.
 * HistoryPageText can also be fed records directly, with finish() returning the whole text, which
 * is how the plain and script forms are compared. ShowHistory is driven through a fake window that
 * logs each call it gets, and a scripted message box that keeps each message shown.
 */
#include "history/HistoryPage.h"
#include "history/HistoryTestSupport.h"
#include "history/ShowHistory.h"
#include "support/ScriptedMessageBox.h"

using namespace HistoryFormat;

namespace {
// The exact bytes every page starts with for the user "Anna" and the default logo, with CRLF line
// ends; its style gives each block a 40px indent and lets the engine skip laying out blocks far
// from the view, reserving 4800px for each.
const QByteArray kHead =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\r\n"
    "<html>\r\n"
    "<head>\r\n"
    "<title>KelvaneBrowser History</title>\r\n"
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">\r\n"
    "\r\n"
    "<style type=\"text/css\">\r\n"
    "<!--\r\n"
    "a:active {color: #00CC00; text-decoration: none;  cursor: default}\r\n"
    "a {color: #000099; text-decoration: none;  cursor: default}\r\n"
    "a:hover {color: #3333FF; text-decoration: underline;  cursor: hand}\r\n"
    "\r\n"
    "body {font: medium/1.5 sans-serif;\r\n"
    " scrollbar-face-color: #A7D3F6;\r\n"
    " scrollbar-shadow-color: #3333cc;\r\n"
    " scrollbar-highlight-color: white;\r\n"
    " scrollbar-3dlight-color: white;\r\n"
    " scrollbar-darkshadow-color: white;\r\n"
    " scrollbar-track-color: white;\r\n"
    " scrollbar-arrow-color: green\r\n"
    "}\r\n"
    "ol {padding-left: 0} div.entries ol {margin: 0}\r\n"
    "div.entries {padding-left: 40px; content-visibility: auto; contain-intrinsic-size: auto "
    "4800px;}\r\n"
    "-->\r\n"
    "</style>\r\n"
    "\r\n"
    "</head>\r\n"
    "<body bgcolor=\"white\" text=\"#0000FF\" link=\"#000000\" vlink=\"#00CC00\" "
    "alink=\"#5B5B5B\"\r\n"
    "      background=\"res://kv30plus.dll/custom/rid_wilogo\"oncontextmenu=\"return "
    "false\">\r\n"
    "\r\n"
    "Kelvane History for Anna<br><br>\r\n"
    "\r\n"
    "<font style=\"font: medium/1.5 sans-serif\" face=\"Verdana, Arial, Helvetica, "
    "sans-serif\">\r\n"
    "\r\n"
    "<ol>\r\n";
// Written between "<ol>" and kTail, with no block around it, when no record yields an entry.
const QByteArray kNoLinks = "  There are presently no History links. Please try \r\n"
                            "  again after you have visited a few pages.\r\n";
// Follows the last block's "</ol></div>" or kNoLinks.
const QByteArray kTail = "</ol>\r\n\r\n</body>\r\n</html>\r\n";

// An unreadable page reads as empty, so a failed build shows up as a mismatch in the comparison
// rather than a crash.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class HistoryPageTest : public HistoryTest {
protected:
    // EXPECT_FALSE records an empty path but lets the test go on, so the comparison then fails
    // against the empty bytes that readAll gives.
    QByteArray build() {
        const QString page = BuildHistoryPage(path, programDir(), "Anna");
        EXPECT_FALSE(page.isEmpty());
        return readAll(page);
    }
};

// A record with no address or no title gives no entry, and the record written last comes first, so
// only B and A are listed, in one block starting at 1.
TEST_F(HistoryPageTest, EveryLineNewestFirst) {
    writeRecords({record("http://a.example/", "Page A"), record("", "blanked"),
                  record("http://untitled.example/", ""), record("http://b.example/", "Page B")});
    EXPECT_EQ(build(), kHead +
                           "<div class=\"entries\"><ol start=\"1\">\r\n"
                           "  <li> <a href=\"http://b.example/\">Page B</a><br>\r\n"
                           "  <li> <a href=\"http://a.example/\">Page A</a><br>\r\n"
                           "</ol></div>\r\n" +
                           kTail);
}

// Entries go out in blocks of 200, each a list starting at its first entry's number.
TEST_F(HistoryPageTest, EntriesComeInNumberedBlocks) {
    QList<QByteArray> records;
    for (int i = 1; i <= 401; ++i)
        records << record("http://" + QByteArray::number(i) + ".example/",
                          "P" + QByteArray::number(i));
    // Inserted between records 200 and 201, the blanked record takes no number, so the block edges
    // fall where they would without it.
    records.insert(200, record("", "blanked")); // skipped entries do not count
    writeRecords(records);
    const QByteArray page = build();
    QByteArray entries;
    // Tracing newest first: block one holds 401 down to 202 (200 entries), block two starts at 201
    // and holds 201 down to 2, and block three starts at 401 with record 1 alone.
    for (int i = 401; i >= 1; --i) {
        if (i == 401) entries += "<div class=\"entries\"><ol start=\"1\">\r\n";
        if (i == 201) entries += "</ol></div>\r\n<div class=\"entries\"><ol start=\"201\">\r\n";
        if (i == 1) entries += "</ol></div>\r\n<div class=\"entries\"><ol start=\"401\">\r\n";
        entries += "  <li> <a href=\"http://" + QByteArray::number(i) + ".example/\">P" +
                   QByteArray::number(i) + "</a><br>\r\n";
    }
    EXPECT_EQ(page, kHead + entries + "</ol></div>\r\n" + kTail);
}

// The form for a view that runs scripts writes the blocks past the fifth as data blocks, after
// their style and with the script that puts them into the list at the list's end; taken out,
// those leave the plain page byte for byte. Up to five blocks the two forms are the same page.
TEST(HistoryPageForms, LaterBlocksAreDataBlocksOfThePlainBlocks) {
    // A data block is the plain block's div wrapped in a div.later and a script whose type the
    // engine does not run, so closeData is the plain "</ol></div>" plus the two closing tags.
    const QByteArray openData = "<div class=\"later\"><script type=\"text/x-kelvane-entries\">";
    const QByteArray closeData = "</ol></div></script></div>";
    // The counts sit around five blocks: 1000 entries make exactly five blocks and no data block,
    // 1001 make six with one data block, and 2345 make twelve with seven.
    for (const int entries : {0, 1, 1000, 1001, 1200, 2345}) {
        HistoryPageText plain("Anna", "logo"),
            lazy("Anna", "logo", HistoryPageForm::LaterBlocksByScript);
        for (int i = 0; i < entries; ++i) {
            const QByteArray r =
                MakeHistoryRecord("http://" + QByteArray::number(i) + ".example/",
                                  "P" + QByteArray::number(i), 45000.0, 45000.5, 1);
            plain.addRecord(r.constData());
            lazy.addRecord(r.constData());
        }
        const QByteArray plainText = plain.finish();
        QByteArray lazyText = lazy.finish();
        // Rounds up: (2345 + 199) / 200 = 12 blocks.
        const int blocks = (entries + 199) / 200;
        const int dataBlocks = std::max(0, blocks - 5);
        SCOPED_TRACE(entries);
        EXPECT_EQ(lazyText.count(openData), dataBlocks);
        EXPECT_EQ(lazyText.count(closeData), dataBlocks);
        // A data block's text ends only at its own end: no "<" but those of its markup.
        EXPECT_EQ(lazyText.count("</script"), dataBlocks + (dataBlocks ? 1 : 0));
        if (dataBlocks == 0) {
            EXPECT_EQ(lazyText, plainText);
            continue;
        }
        // The first data block is the sixth block, right after the data blocks' style, and the
        // script follows the last block.
        const qsizetype style = lazyText.indexOf("<style type=\"text/css\">div.later");
        // 10 is the length of "</style>\r\n", so styleEnd is the first byte after the data blocks'
        // style.
        const qsizetype styleEnd = lazyText.indexOf("</style>\r\n", style) + 10;
        ASSERT_GT(style, 0);
        EXPECT_TRUE(lazyText.mid(0, style).endsWith("</ol></div>\r\n"));
        EXPECT_TRUE(lazyText.mid(styleEnd).startsWith(
            openData + "<div class=\"entries\"><ol start=\"1001\">\r\n"));
        // The page's script tag has no type, unlike a data block's, so the last "<script>" is the
        // page's own.
        const qsizetype script = lazyText.lastIndexOf("<script>");
        const qsizetype scriptEnd = lazyText.lastIndexOf("</script>\r\n");
        ASSERT_TRUE(script > 0 && scriptEnd > script);
        EXPECT_TRUE(lazyText.mid(0, script).endsWith(closeData + "\r\n"));
        EXPECT_EQ(lazyText.mid(scriptEnd), "</script>\r\n" + kTail);
        // The script comes after the style, so removing it first leaves the offset `style` still
        // pointing at the style; 11 is the length of "</script>\r\n".
        lazyText.remove(script, scriptEnd + 11 - script);
        lazyText.remove(style, styleEnd - style);
        EXPECT_EQ(lazyText.replace(openData, "").replace(closeData, "</ol></div>"), plainText);
    }
}

// A title of only spaces counts as no title.
TEST_F(HistoryPageTest, NoLinksText) {
    for (const QList<QByteArray>& records :
         {QList<QByteArray>{}, QList<QByteArray>{record("http://a.example/", "  ")}}) {
        writeRecords(records);
        EXPECT_EQ(build(), kHead + kNoLinks + kTail);
    }
    // A foreign file becomes an empty history first.
    writeHistory("not a history file");
    EXPECT_EQ(build(), kHead + kNoLinks + kTail);
    EXPECT_EQ(bytes(), HistoryHeaderRecord());
}

TEST_F(HistoryPageTest, AddressesAndTitlesAreEscaped) {
    // Both the address and the title are written as HTML, with &, quotes, < and > turned into
    // entities, so neither can end its attribute or add markup.
    writeRecords({record("http://a.example/?a=1&b=\"><script>x()</script>",
                         "<b>Tom & \"Jerry\"</b> '\xE1\xE2\x01\xFF'"),
                  record("http://b.example/日本", "Café Müller 日本 Ελλάδα 😀")});
    const QByteArray page = build();
    EXPECT_TRUE(page.contains("  <li> <a href=\"http://a.example/?a=1&amp;b=&quot;&gt;&lt;"
                              "script&gt;x()&lt;/script&gt;\">&lt;b&gt;Tom &amp; "
                              "&quot;Jerry&quot;&lt;/b&gt; &#39;αβ ÿ&#39;</a><br>\r\n"))
        << page.toStdString();
    // UTF-8 goes through as it is; a title of an older file in windows-1253 (above) is converted.
    EXPECT_TRUE(page.contains("<a href=\"http://b.example/日本\">Café Müller 日本 Ελλάδα 😀</a>"));
    // With no records, finish() gives the head, kNoLinks and kTail; the user name and the logo
    // address are escaped the same way as entries.
    HistoryPageText text("<Eve>", "x\"y");
    const QByteArray head = text.finish();
    EXPECT_TRUE(head.contains("Kelvane History for &lt;Eve&gt;<br><br>\r\n"));
    EXPECT_TRUE(head.contains("background=\"x&quot;y\"oncontextmenu="));
}

// Page names count up from kvt_hst00000.htm in the program folder, one new file per build, and
// each page is left without owner write permission.
TEST_F(HistoryPageTest, EachBuildWritesANewReadOnlyFile) {
    ASSERT_TRUE(history->RecordVisit("http://a.example/", "A"));
    const QString first = BuildHistoryPage(path, programDir(), "Anna");
    const QString second = BuildHistoryPage(path, programDir(), "Anna");
    EXPECT_EQ(first, programDir() + "kvt_hst00000.htm");
    EXPECT_EQ(second, programDir() + "kvt_hst00001.htm");
    EXPECT_FALSE(QFileInfo(first).permissions() & QFileDevice::WriteOwner);
    // A visit again moves the page to the top.
    ASSERT_TRUE(history->RecordVisit("http://b.example/", "B"));
    ASSERT_TRUE(history->RecordVisit("http://a.example/", "A"));
    EXPECT_TRUE(readAll(BuildHistoryPage(path, programDir(), "Anna"))
                    .contains("<ol start=\"1\">\r\n  <li> <a href=\"http://a.example/\">"));
}

// An output folder that does not exist, or a history path that is a folder, makes the build return
// an empty path and write no page.
TEST_F(HistoryPageTest, FailuresGiveNoPath) {
    EXPECT_EQ(BuildHistoryPage(path, root() + "/no-such-folder/", "Anna"), QString());
    QFile::remove(path);
    ASSERT_TRUE(QDir().mkpath(path)); // a folder where the history file should be
    EXPECT_EQ(BuildHistoryPage(path, programDir(), "Anna"), QString());
    EXPECT_FALSE(QFile::exists(programDir() + "kvt_hst00000.htm"));
}

namespace {
// A HistoryWindow that answers from its public fields and logs every call in order;
// buildHistoryPage calls `done` at once with the preset page, so ShowHistory finishes within the
// call.
class FakeWindow : public HistoryWindow {
public:
    bool theater = false, resizable = false, visible = true;
    QString page;
    QStringList calls;
    bool inTheaterMode() override { return theater; }
    bool resizableFeatureSet() override { return resizable; }
    void setBusyPointer(bool busy) override { calls << (busy ? "busy" : "idle"); }
    void buildHistoryPage(std::function<void(const QString&)> done) override {
        calls << "build";
        done(page);
    }
    void selectWebInfoEntry(int index) override { calls << QString("select %1").arg(index); }
    void showPageInWebInfo(const QString& caption, const QString& description,
                           const QString& path) override {
        calls << caption + "|" + description + "|" + path;
    }
    bool webInfoVisible() override { return visible; }
    void showDefaultWebInfo() override { calls << "default"; }
};
} // namespace

TEST(ShowHistoryTest, Outcomes) {
    // Each case sets the window's state, the preset page and the shown flag before the call, then
    // gives the flag, calls and message prefix expected after it.
    struct Case {
        bool theater, resizable, visible;
        QString page;
        bool shownBefore, shownAfter;
        QStringList calls;
        QString message;
    } cases[] = {
        {false,
         false,
         true,
         "/p/kvt_hst00000.htm",
         false,
         true,
         {"busy", "build", "select 2", "History|Kelvane History File|/p/kvt_hst00000.htm", "idle"},
         ""},
        {false,
         false,
         true,
         "",
         true,
         false,
         {"busy", "build", "default", "idle"},
         "An error has occurred while creating the History file.\nUser History is not "
         "available right now."},
        {false, false, false, "", true, false, {"busy", "build", "idle"}, "An error"},
        {true,
         false,
         true,
         "/p/x.htm",
         true,
         true,
         {},
         "History is not available in Theater mode."},
        {true, true, true, "/p/x.htm", false, false, {}, ""},
    };
    // Traced: a built page selects entry 2, shows it and sets shown; an empty page restores the
    // default view only when the panel is visible and shows an error, clearing shown; Theater mode
    // without the resizable feature does nothing but inform, leaving shown as it was; with the
    // feature it does nothing and shows no message.
    for (const Case& c : cases) {
        FakeWindow window;
        window.theater = c.theater;
        window.resizable = c.resizable;
        window.visible = c.visible;
        window.page = c.page;
        ScriptedMessageBox messages;
        bool shown = c.shownBefore;
        ShowHistory(window, messages, shown);
        EXPECT_EQ(shown, c.shownAfter);
        EXPECT_EQ(window.calls, c.calls);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(messages.shown().isEmpty());
        } else {
            ASSERT_EQ(messages.shown().size(), 1);
            const auto& m = messages.shown()[0];
            EXPECT_TRUE(m.text.startsWith(c.message));
            // Only the Theater mode message is informational; the build failure is an error, with
            // its own icon and title.
            EXPECT_EQ(m.icon, c.theater ? MessageBox::Information : MessageBox::Exclamation);
            EXPECT_EQ(m.title, c.theater ? kTitleInfo : kTitleError);
        }
    }
    // Of the four combinations tried, only (true, true, false) asks for a rebuild.
    EXPECT_TRUE(RebuildHistoryAfterVisit(true, true, false));
    EXPECT_FALSE(RebuildHistoryAfterVisit(true, true, true));
    EXPECT_FALSE(RebuildHistoryAfterVisit(true, false, false));
    EXPECT_FALSE(RebuildHistoryAfterVisit(false, true, false));
}

// The blocks' indent holds the longest number the list may reach: 40 pixels hold three digits.
TEST(HistoryPageForms, IndentHoldsTheLongestNumber) {
    // Past 999 entries the indent is the longest number plus ". " in ch: 1000 gives 4 + 2 = 6ch,
    // 99999 gives 7ch and 1000000 gives 9ch.
    const std::pair<int, QByteArray> cases[] = {
        {0, "40px"}, {999, "40px"}, {1000, "6ch"}, {99999, "7ch"}, {1000000, "9ch"}};
    for (const auto& [length, indent] : cases)
        EXPECT_TRUE(HistoryPageText("Anna", "logo", HistoryPageForm::Plain, length)
                        .finish()
                        .contains("div.entries {padding-left: " + indent + ";"))
            << length;
}
