/*
 * Checks the export of a bookmark table to an HTML page. ExportHtml writes the page to a file and
 * reports failure through its error text, and ExportHtmlText returns the page as a string. The
 * round-trip test reads the written bytes back through Netscape::DecodeFile and Netscape::Parse.
 * It then compares table and menu after both describe overloads have turned them into the same
 * one-line-per-entry form. PageLayout pins the exact page text, and the last test makes the write
 * fail under a FileSizeLimit to show that the old page survives.
 */
#include "bookmarks/BookmarkExport.h"
#include "bookmarks/BookmarkTable.h"
#include "bookmarks/NetscapeImport.h"
#include "support/FileSizeLimit.h"
#include "support/Sandbox.h"

#include <QFile>

namespace {

// Fills Kind from the address through KindOfUrl, so callers give only level, title, address and,
// when wanted, a comment. An empty comment is what PageLayout expects to leave an anchor without a
// title attribute.
BookmarkRecord entry(int level, const QString& title, const QString& url,
                     const QString& comment = {}) {
    BookmarkRecord r;
    r.Level = qint16(level);
    r.Title = title;
    r.Url = url;
    r.Comment = comment;
    r.Kind = KindOfUrl(url);
    return r;
}

// Appends in the given order, so the first entry becomes index 1, the lowest index that describe
// reads.
BookmarkTable tableOf(const QList<BookmarkRecord>& entries) {
    BookmarkTable table;
    for (const BookmarkRecord& e : entries)
        table.append(e);
    return table;
}

// What survives a trip through a Netscape bookmark file: level, kind, title, address,
// comment (a separator's title does not: the page has no place for it).
QStringList describe(const BookmarkTable& table) {
    QStringList out;
    // Indexes run from 1 through upperIndex inclusive, and the kind is taken from the address
    // again rather than from the stored Kind.
    for (int i = 1; i <= table.upperIndex(); ++i) {
        const BookmarkRecord& e = table.at(i);
        const qint16 kind = KindOfUrl(e.Url);
        // Fields the page cannot carry are blanked: a separator's title, and the address and
        // comment of anything that is not a bookmark. So entry(2, "Inner", "<folder>") becomes
        // "2|k|Inner||", with k the folder kind's number.
        out << QStringLiteral("%1|%2|%3|%4|%5")
                   .arg(e.Level)
                   .arg(kind)
                   .arg(kind == BookmarkRecord::Separator ? QString() : e.Title)
                   .arg(kind == BookmarkRecord::Bookmark ? e.Url : QString())
                   .arg(kind == BookmarkRecord::Bookmark ? e.Comment : QString());
    }
    return out;
}

// FlattenMenu gives depth 0 for top-level items, so depth + 1 lines up with the table's levels,
// which start at 1.
QStringList describe(const MenuModel& menu) {
    QStringList out;
    for (const FlatMenuItem& f : FlattenMenu(menu)) {
        // A folder is an item without an address (the test has no bookmark without one).
        const qint16 kind = f.item.separator               ? BookmarkRecord::Separator
                            : f.item.description.isEmpty() ? BookmarkRecord::Folder
                                                           : BookmarkRecord::Bookmark;
        // For the two sides to match, an imported folder must come back with empty description and
        // comment, the blanks describe(table) writes for it.
        out << QStringLiteral("%1|%2|%3|%4|%5")
                   .arg(f.depth + 1)
                   .arg(kind)
                   .arg(f.item.separator ? QString() : f.item.caption)
                   .arg(f.item.description)
                   .arg(f.item.comment);
    }
    return out;
}

class BookmarkExportTest : public SandboxTest {
protected:
    QByteArray read(const QString& path) {
        QFile f(path);
        // A file that cannot be opened reads as "<missing>", which no expected content equals, so
        // the failure shows a readable value.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
};

} // namespace

// Titles, addresses and comments with markup, quotes, references, letters of the page's code
// page and beyond it come back from our own Netscape import as they went out, in the same tree:
// nested folders, an empty folder followed by a sibling, separators inside folders, and a
// deep last entry.
TEST_F(BookmarkExportTest, ExportedPageImportsBackToTheSameTree) {
    // Two titles already hold entity text ("&amp;", "&lt;...&gt;"), so they only come back
    // unchanged if the export escapes the ampersand itself. The separator titled "Named" loses its
    // title on both sides.
    const BookmarkTable table = tableOf({
        entry(1, "Plain", "http://example.org/"),
        entry(1, "Tags <b>bold</b> & <script>alert(1)</script>", "http://a.example/?x=1&y=2",
              "He said \"hi\" & left <i>"),
        entry(1, "Folder \"one\"", "<folder>"),
        entry(2, "Ελληνικά κείμενα", "http://b.example/\"><script>x()</script>",
              "Σχόλιο ' με απόστροφο"),
        entry(2, "", "<separator>"),
        entry(2, "Empty &amp; folder", "<folder>"),
        entry(2, "中文 and 🙂", "http://c.example/path#frag", "&lt;already escaped&gt;"),
        entry(2, "Inner", "<folder>"),
        entry(3, "Deep", "file:///tmp/a b.html"),
        entry(1, "After", "nic:bookmarks.addnew"),
        entry(1, "Named", "<separator>"),
        entry(1, "Last folder", "<folder>"),
        entry(2, "Deeper", "<folder>"),
        entry(3, "Deepest", "http://d.example/", "end"),
    });
    const QString path = root() + "/export.htm";
    QString error;
    // On failure, the error text is streamed into the assertion message.
    ASSERT_TRUE(ExportHtml(table, path, &error)) << error.toStdString();
    const QByteArray bytes = read(path);
    // Nothing of the texts became markup of the page.
    EXPECT_FALSE(bytes.contains("<script>"));
    EXPECT_FALSE(bytes.contains("<b>"));
    // The bookmarks are Plain, Tags, the Greek and Chinese titles, Deep, After and Deepest;
    // folders and separators add no anchor.
    EXPECT_EQ(bytes.count("<a href="), 8); // seven bookmarks and the site link

    int lines = 0;
    // lines is an out-parameter of Parse that this test does not check.
    const MenuModel menu = Netscape::Parse(Netscape::DecodeFile(bytes), lines);
    // Joined into one string, so a mismatch prints both whole trees.
    EXPECT_EQ(describe(menu).join('\n'), describe(table).join('\n'));
}

// The expected text shows the layout rules: CR LF line ends and two spaces of indent per level. A
// folder is an h3 followed by its own dl pair even when empty (E), a separator is an unindented
// <hr>, and a comment becomes the anchor's title attribute. The three header values give the
// user's name in the title and heading, the site link's address, and the body's background.
TEST_F(BookmarkExportTest, PageLayout) {
    const BookmarkTable table = tableOf({
        entry(1, "F", "<folder>"),
        entry(2, "A", "http://a/", "c"),
        entry(2, "", "<separator>"),
        entry(1, "E", "<folder>"),
        entry(1, "B", "http://b/"),
    });
    const QString page = ExportHtmlText(
        table, {"Ann", "http://site.example/", "res://kv30plus.dll/custom/rid_wilogo"});
    EXPECT_EQ(page,
              "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\r\n"
              "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">\r\n"
              "<html>\r\n"
              "<head>\r\n"
              "<title>Kelvane III - Ann's Bookmarks</title>\r\n"
              "</head>\r\n"
              "\r\n"
              "<body bgcolor=\"white\" text=\"#0000FF\" link=\"#000000\" vlink=\"#00CC00\" "
              "alink=\"#5B5B5B\"\r\n"
              "      background=\"res://kv30plus.dll/custom/rid_wilogo\"oncontextmenu=\"return "
              "false\">\r\n"
              "\r\n"
              "<table width=\"100%\">\r\n"
              "<td valign=top><h2>Ann's Bookmarks</h2>\r\n"
              "<td align=right><a href=\"http://site.example/\">Kelvane III</a>\r\n"
              "</table><hr>\r\n"
              "\r\n"
              "<dl><p>\r\n"
              "  <dt><h3>F</h3>\r\n"
              "  <dl><p>\r\n"
              "    <dt><a href=\"http://a/\" title=\"c\">A</a>\r\n"
              "<hr>\r\n"
              "  </dl><p>\r\n"
              "  <dt><h3>E</h3>\r\n"
              "  <dl><p>\r\n"
              "  </dl><p>\r\n"
              "  <dt><a href=\"http://b/\">B</a>\r\n"
              "</dl><p>\r\n"
              "\r\n"
              "</body>\r\n"
              "</html>\r\n");
}

// The 2000 entries give a page far beyond the 10000-byte limit, so the write fails partway; the
// limit holds only inside the inner braces. The old page must still read "old page" afterwards,
// and a path inside a folder that does not exist fails as well.
TEST_F(BookmarkExportTest, FailedExportSaysSoAndKeepsTheOldPage) {
    BookmarkTable table;
    for (int i = 0; i < 2000; ++i)
        table.append(entry(1, QString("Title %1").arg(i), QString("http://x%1.example/").arg(i)));
    const QString path = root() + "/old.htm";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old page");
    f.close();
    QString error;
    {
        FileSizeLimit full(10000);
        EXPECT_FALSE(ExportHtml(table, path, &error));
    }
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(read(path), "old page");
    EXPECT_FALSE(ExportHtml(table, root() + "/missing/folder/x.htm", &error));
    EXPECT_FALSE(error.isEmpty());
}
