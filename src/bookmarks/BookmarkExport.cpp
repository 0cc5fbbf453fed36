/*
 * Builds the exported bookmarks page as text, line by line, and writes it to a file whole.
 * ExportHtmlText walks the table's entries from 1 to upperIndex in order and takes the nesting
 * only from each entry's level and the level of the entry after it, closing open <dl> lists
 * whenever the levels drop. ExportHtml encodes that text with FileText::encode and passes it to
 * SaveWholeFile.
 */
#include "bookmarks/BookmarkExport.h"

#include "bookmarks/BookmarkTable.h"
#include "bookmarks/BookmarksPage.h"
#include "common/BuiltinAddresses.h"
#include "common/FileUtils.h"
#include "platform/FileText.h"
#include "platform/SafeSave.h"

QString ExportHtmlText(const BookmarkTable& table, const BookmarkPageInfo& given) {
    const QString user = given.userName.isEmpty() ? QStringLiteral("Default") : given.userName;
    const QString site = given.mainSite.isEmpty()
                             ? BuiltinAddresses::Root + QStringLiteral("/site/")
                             : given.mainSite;
    const QString background =
        given.background.isEmpty() ? BuiltinAddresses::WebInfoLogo : given.background;
    const QString possessive = EscapeForPage(MakePossessiveTitle(user, true));
    const QString q = QStringLiteral("\"");
    const int last = table.upperIndex();

    // The room is guessed at 2048 bytes for the fixed parts plus 96 for each entry, so 100 entries
    // reserve 11648.
    PageLines line(2048 + qsizetype(last) * 96);
    const auto sp = &PageLines::spaces;
    line("<html>");
    line("<head>");
    line("<title>Kelvane III - " + possessive + "</title>");
    line("</head>");
    line("");
    line.body(background);
    line("");
    line("<table width=" + q + "100%" + q + ">");
    line("<td valign=top><h2>" + possessive + "</h2>");
    line("<td align=right><a href=" + q + EscapeForPage(site) + q + ">Kelvane III</a>");
    line("</table><hr>");
    line("");
    line("<dl><p>");
    for (int i = 1; i <= last; ++i) {
        const BookmarkRecord& e = table.at(i);
        const int level = table.levelOf(i);
        const QString ind = sp(2 * level);
        // After the last entry every list still open is closed, down to the top level.
        const int next = i < last ? table.levelOf(i + 1) : 1;
        // The kind is worked out from the address here, not read from the record's Kind field.
        const qint16 kind = KindOfUrl(e.Url);
        if (kind == BookmarkRecord::Folder) {
            line(ind + "<dt><h3>" + EscapeForPage(e.Title) + "</h3>");
            line(ind + "<dl><p>");
            // A folder without entries: its list ends at once, so the entries after it stay
            // outside it.
            if (next <= level) line(ind + "</dl><p>");
        } else if (kind == BookmarkRecord::Separator) {
            line("<hr>");
        } else {
            QString item = ind + "<dt><a href=" + q + EscapeForPage(e.Url) + q;
            if (!e.Comment.isEmpty()) item += " title=" + q + EscapeForPage(e.Comment) + q;
            item += ">" + EscapeForPage(e.Title) + "</a>";
            line(item);
        }
        // One list is closed for each level dropped before the next entry, each at its own indent:
        // an entry at level 3 followed by one at level 1 closes two lists, indented 4 and then 2
        // spaces.
        for (int k = 1; k <= level - next; ++k)
            line(sp(2 * (level - k)) + "</dl><p>");
    }
    // This closes the top-level list opened before the loop, which the closing inside the loop
    // never reaches because it stops at level 1.
    line("</dl><p>");
    line("");
    line("</body>");
    line("</html>");
    return line.text;
}

bool ExportHtml(const BookmarkTable& table, const QString& path, QString* error,
                const BookmarkPageInfo& info) {
    return SaveWholeFile(path, FileText::encode(ExportHtmlText(table, info)), error);
}
