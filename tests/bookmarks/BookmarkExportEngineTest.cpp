/*
 * Exports a table whose titles, addresses, comments and user name contain markup, quotes and
 * non-Latin text through ExportHtml, then loads the page in the engine. Script queries then check
 * that each text comes back literally, that no element or script was injected, that the page is
 * UTF-8, and that a bookmark at level 2 sits in the list under its level-1 folder heading.
 */
#include "engine/EngineFixture.h"

#include "bookmarks/BookmarkExport.h"
#include "bookmarks/BookmarkTable.h"

#include <QJsonArray>
#include <QJsonDocument>

// The exported page in the real engine: the texts show as written, none of them becomes
// markup or script, and the folders hold their bookmarks.
TEST_F(EngineTest, ExportedBookmarksPageShowsTheTextsAsWritten) {
    struct Entry {
        int level;
        QString title, url, comment;
    };
    const QList<Entry> entries = {
        {1, "Folder <i>x</i>", "<folder>", ""},
        {2, "<script>window.owned = 1</script>", "http://a.example/?q=1&r=\"2\"",
         "\"><img src=x onerror=window.owned=2>"},
        {1, "Ελληνικά & 中文", "http://b.example/", ""},
        {1, "Café Müller 日本語 Ελλάδα 😀", "http://c.example/café/日本?q=Müller", "Ünïcödé ✓"},
    };
    BookmarkTable table;
    for (const Entry& e : entries) {
        BookmarkRecord r;
        r.Level = qint16(e.level);
        r.Title = e.title;
        r.Url = e.url;
        r.Comment = e.comment;
        table.append(r);
    }
    const QString path = root() + "/export.htm";
    QString error;
    // The first field of the last argument names the user; it appears in the page title and itself
    // contains markup.
    ASSERT_TRUE(ExportHtml(table, path, &error, {"Ann <b>", "", ""}));
    ASSERT_TRUE(load(path));

    EXPECT_EQ(js("document.title").toString(), "Kelvane III - Ann <b>'s Bookmarks");
    EXPECT_EQ(js("document.querySelectorAll('script, img, i, b').length").toInt(), 0);
    // The injected script or the onerror handler would set window.owned, so "undefined" shows that
    // neither ran.
    EXPECT_EQ(js("String(window.owned)").toString(), "undefined");
    EXPECT_EQ(js("document.querySelector('h3').textContent").toString(), "Folder <i>x</i>");
    // For each link: its text, its href, its title attribute, and the text of the element just
    // before the list that holds it, which is the folder heading, or empty when there is none.
    const QString links = js("JSON.stringify([...document.querySelectorAll('dl a')].map(a => "
                             "[a.textContent, a.getAttribute('href'), a.getAttribute('title'), "
                             "a.closest('dl').previousElementSibling ? "
                             "a.closest('dl').previousElementSibling.textContent : '']))")
                              .toString();
    const QJsonArray got = QJsonDocument::fromJson(links.toUtf8()).array();
    EXPECT_EQ(js("document.characterSet").toString(), "UTF-8");
    // The folder entry gives a heading and no link, so three of the four entries appear here.
    ASSERT_EQ(got.size(), 3) << links.toStdString();
    EXPECT_EQ(got[0].toArray()[0].toString(), entries[1].title);
    EXPECT_EQ(got[0].toArray()[1].toString(), entries[1].url);
    EXPECT_EQ(got[0].toArray()[2].toString(), entries[1].comment);
    EXPECT_EQ(got[0].toArray()[3].toString(), "Folder <i>x</i>"); // inside the folder's list
    EXPECT_EQ(got[1].toArray()[0].toString(), entries[2].title);
    // An empty comment gives no title attribute, so getAttribute returns null, and JSON keeps it
    // as null.
    EXPECT_TRUE(got[1].toArray()[2].isNull()); // no comment, no TITLE
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(got[2].toArray()[i].toString(),
                  (QStringList{entries[3].title, entries[3].url, entries[3].comment}[i]));
}
