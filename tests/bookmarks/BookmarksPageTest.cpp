/*
 * Checks the HTML page that BuildBookmarksPage writes from the loaded store: its fixed head,
 * nested lists for folders, rules for separators, comments as title attributes, escaping, and the
 * cases with no bookmarks or an unwritable path. The page is read back as Latin-1 and split on
 * CRLF, so the tests compare whole lines by their position.
 */
#include "BookmarkFixture.h"

#include "bookmarks/BookmarksPage.h"
#include "platform/KvError.h"

// Adds a helper that turns compact entry strings into an ndf3 body and returns only the list lines
// of the built page.
class BookmarksPageTest : public BookmarkTest {
protected:
    // Loads the entries ("level|title|url|comment") and returns the page's lines after the
    // fixed head.
    QStringList entryLines(const QStringList& entries) {
        QByteArray body;
        for (const QString& e : entries) {
            const QStringList p = e.split('|');
            body += "lev=" + p[0].toUtf8() + "\nttl=" + p[1].toUtf8() + "\nurl=" + p[2].toUtf8() +
                    "\n" + (p.value(3).isEmpty() ? QByteArray() : "com=" + p[3].toUtf8() + "\n");
        }
        bookmarkFile("page.ndf3", body);
        // The load returns the number of entries it read, which must equal the number of strings
        // given.
        EXPECT_EQ(load(LoadReplace, root() + "/page.ndf3"), entries.size());
        const QString path = BuildBookmarksPage(*store, "");
        // With an empty path the page goes to a file in the program folder whose name starts with
        // kvt_bmk.
        EXPECT_TRUE(path.startsWith(programDir() + "kvt_bmk")) << qPrintable(path);
        const QStringList lines = QString::fromLatin1(read(path)).split("\r\n");
        // The outer list line is matched exactly, and nested lists carry a style attribute, so
        // indexOf finds the outer one. The lines after it are returned.
        const qsizetype start = lines.indexOf("<ul id=\"foldinglist\">");
        return lines.mid(start + 1);
    }
};

TEST_F(BookmarksPageTest, HeadAsSpecifiedWithAFoldingScriptForTheEngine) {
    bookmarkFile("one.ndf3", "lev=1\nttl=A\nurl=http://a/\n");
    ASSERT_EQ(load(LoadReplace, root() + "/one.ndf3"), 1);
    const QString path = BuildBookmarksPage(*store, root() + "/page.htm");
    EXPECT_EQ(path, root() + "/page.htm");
    const QStringList lines = QString::fromLatin1(read(path)).split("\r\n");
    // The head is fixed, so single lines are checked by index; 63 lines come before the first
    // entry.
    ASSERT_GT(lines.size(), 63);
    EXPECT_EQ(lines[0], "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">");
    EXPECT_EQ(lines[1], "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">");
    EXPECT_EQ(lines[6], "<title>Kelvane III - Bookmarks for Default</title>");
    EXPECT_EQ(lines[9], "  #foldheader{cursor: hand; list-style-image: "
                        "url(res://kv30plus.dll/gifs/fold.gif); list-style: disc;}");
    EXPECT_EQ(lines[29], "  var head=\"display:''\"");
    EXPECT_EQ(lines[38], "    if (event.srcElement.id==\"foldheader\") {");
    EXPECT_EQ(
        lines[43],
        "        event.srcElement.style.listStyleImage=\"url(res://kv30plus.dll/gifs/open.gif)\"");
    EXPECT_EQ(lines[53], "  document.onclick=change");
    EXPECT_EQ(
        lines[59],
        "      background=\"res://kv30plus.dll/custom/rid_wilogo\"oncontextmenu=\"return false\">");
    EXPECT_EQ(lines[61], "Default's Bookmarks<br><br>");
    EXPECT_EQ(lines[62], "<ul id=\"foldinglist\">");
    EXPECT_EQ(lines.mid(63), QStringList({"  <li><a href=\"http://a/\">A</a></li>", "</ul>", "",
                                          "</body>", "</html>", ""}));
    EXPECT_FALSE(QString::fromLatin1(read(path)).contains("sourceIndex"));
}

TEST_F(BookmarksPageTest, ListsOpenAndClose) {
    // A comment made only of spaces gives no title attribute, and a comment with surrounding
    // spaces is trimmed. A separator becomes a bare rule. Each level indents two more spaces, and
    // a folder's list closes as soon as a shallower entry or the end of the entries arrives.
    EXPECT_EQ(entryLines({"1|F|<folder>", "2|G|<folder>", "3|deep|http://d/", "1|top|http://t/|  ",
                          "1|s|<separator>", "1|c|http://c/|  note  "}),
              QStringList({"  <li id=\"foldheader\">F</li>",
                           "  <ul id=\"foldinglist\" style=\"display:none\" style=&{head};>",
                           "    <li id=\"foldheader\">G</li>",
                           "    <ul id=\"foldinglist\" style=\"display:none\" style=&{head};>",
                           "      <li><a href=\"http://d/\">deep</a></li>", "    </ul>", "  </ul>",
                           "  <li><a href=\"http://t/\">top</a></li>", "<hr>",
                           "  <li><a href=\"http://c/\" title=\"note\">c</a></li>", "</ul>", "",
                           "</body>", "</html>", ""}));
}

TEST_F(BookmarksPageTest, EmptyFolderDoesNotSwallowWhatFollows) {
    // An empty folder still gets a list that opens and closes at once, so the level-1 entry after
    // it stays outside it.
    EXPECT_EQ(
        entryLines({"1|E|<folder>", "1|after|http://a/", "1|L|<folder>", "2|x|http://x/"}),
        QStringList({"  <li id=\"foldheader\">E</li>",
                     "  <ul id=\"foldinglist\" style=\"display:none\" style=&{head};>", "  </ul>",
                     "  <li><a href=\"http://a/\">after</a></li>", "  <li id=\"foldheader\">L</li>",
                     "  <ul id=\"foldinglist\" style=\"display:none\" style=&{head};>",
                     "    <li><a href=\"http://x/\">x</a></li>", "  </ul>", "</ul>", "", "</body>",
                     "</html>", ""}));
}

TEST_F(BookmarksPageTest, TitlesAddressesAndCommentsAreEscaped) {
    // Quotes and angle brackets in the address and the comment, and the ampersand in the title,
    // become entities; the apostrophe is left as it is.
    const QStringList lines = entryLines({"1|<script>alert(1)</script> & co|http://a/?x=\"><img "
                                          "src=x onerror=alert(2)>|it's \"q\""});
    EXPECT_EQ(lines[0],
              "  <li><a href=\"http://a/?x=&quot;&gt;&lt;img src=x onerror=alert(2)&gt;\" "
              "title=\"it's &quot;q&quot;\">&lt;script&gt;alert(1)&lt;/script&gt; "
              "&amp; co</a></li>");
}

TEST_F(BookmarksPageTest, EveryLetterStaysAsItIs) {
    // Letters beyond ASCII, including one outside the basic plane, pass through unchanged.
    EXPECT_EQ(EscapeForPage(QString::fromUtf8("Ωmega жук 😀 Café")),
              QString::fromUtf8("Ωmega жук 😀 Café"));
}

TEST_F(BookmarksPageTest, NoBookmarksNoPage) {
    // With nothing loaded, the builder returns an empty path, shows a message and writes no file.
    EXPECT_EQ(BuildBookmarksPage(*store, root() + "/p.htm"), "");
    EXPECT_EQ(messages.lastText(),
              "There are no Kelvane Bookmarks.\nA Bookmark file will not be made.");
    EXPECT_FALSE(QFile::exists(root() + "/p.htm"));
}

TEST_F(BookmarksPageTest, WriteErrorsGoToTheCaller) {
    // LoadDefault reads the two installed bookmarks. Writing into a folder that does not exist
    // then throws KvError instead of returning an empty path.
    ASSERT_EQ(load(LoadDefault), 2);
    EXPECT_THROW(BuildBookmarksPage(*store, root() + "/missing/folder/p.htm"), KvError);
}
