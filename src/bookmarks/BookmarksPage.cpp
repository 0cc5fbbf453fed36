/*
 * Builds the bookmark side-panel page as CR LF lines through PageLines and writes it to disk.
 * BookmarksPageText emits a fixed head (styles plus a script that shows or hides a folder's list
 * when its line is clicked), then walks entries 1..upperIndex() in file order. It compares each
 * entry's level with the next entry's level to decide how many nested lists to open and close.
 * Every title, address, comment and user name goes through EscapeForPage before it is placed in
 * the page. BuildBookmarksPage refuses an empty table, picks a path, encodes the text with
 * FileText, and throws KvError when no path can be made or the save fails.
 */
#include "bookmarks/BookmarksPage.h"

#include "bookmarks/BookmarkStore.h"
#include "common/BuiltinAddresses.h"
#include "common/FileUtils.h"
#include "common/StartupState.h"
#include "platform/FileText.h"
#include "platform/KVLibrary.h"
#include "platform/KvError.h"
#include "platform/MessageBox.h"
#include "platform/SafeSave.h"

PageLines::PageLines(qsizetype reserve) {
    // Reserving before the two opening lines lets a typical page be built without reallocating.
    text.reserve(reserve);
    (*this)(QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">"));
    (*this)(
        QStringLiteral("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">"));
}

void PageLines::body(const QString& background) {
    (*this)(QStringLiteral("<body bgcolor=\"white\" text=\"#0000FF\" link=\"#000000\" "
                           "vlink=\"#00CC00\" alink=\"#5B5B5B\""));
    (*this)("      background=\"" + EscapeForPage(background) +
            "\"oncontextmenu=\"return false\">");
}

QString EscapeForPage(const QString& text) {
    QString out;
    // The 16 spare characters give room for a few entities before the string has to grow.
    out.reserve(text.size() + 16);
    // Escapes one character at a time; only &, <, > and " are replaced. For example, a<b & "c"
    // becomes a&lt;b &amp; &quot;c&quot;.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            continue;
        case '<':
            out += QLatin1String("&lt;");
            continue;
        case '>':
            out += QLatin1String("&gt;");
            continue;
        case '"':
            out += QLatin1String("&quot;");
            continue;
        default:
            out += c;
        }
    }
    return out;
}

QString BookmarksPageText(BookmarkStore& store) {
    const QString root = BuiltinAddresses::Root;
    const QString fold = root + "/gifs/fold.gif";
    const QString open = root + "/gifs/open.gif";
    const QString list = root + "/gifs/list.gif";
    const QString user = store.services().library.GetProfileUserName();
    // An empty logo setting falls back to the built-in logo address.
    const QString background = store.services().state.webInfoLogo.isEmpty()
                                   ? BuiltinAddresses::WebInfoLogo
                                   : store.services().state.webInfoLogo;
    const QString q = QStringLiteral("\"");
    const BookmarkTable& table = store.table();
    const int last = table.upperIndex();

    // The estimate is 4096 characters for the fixed parts plus 96 per entry, so 100 entries
    // reserve 13696.
    PageLines line(4096 + qsizetype(last) * 96);
    // sp(n) gives n blanks, so each nesting level indents by two.
    const auto sp = &PageLines::spaces;
    line("<meta name=" + q + "Author" + q + " Content=" + q + "Kelvane.exe" + q + ">");
    line("<meta name=" + q + "Generator" + q + " Content=" + q +
         "Quorvex Internal Builder Machine 1.0" + q + ">");
    line("<html>");
    line("<head>");
    line("<title>Kelvane III - Bookmarks for " + EscapeForPage(user) + "</title>");
    line("<style>");
    line("<!--");
    line("  #foldheader{cursor: hand; list-style-image: url(" + fold + "); list-style: disc;}");
    line("  #foldinglist{list-style-image: url(" + list + "); list-style: square;}");
    line("  a:active  {color: #00CC00; text-decoration: none; cursor: default;}");
    line("  a         {color: #000099; text-decoration: none; cursor: default;}");
    line("  a:hover   {color: #3333FF; text-decoration: underline; cursor: hand;}");
    line("");
    // Readable on today's screens: sans-serif at the normal size (same lines as ever).
    line("body {font: medium/1.5 sans-serif;");
    line(" scrollbar-face-color: #A7D3F6;");
    line(" scrollbar-shadow-color: #3333cc;");
    line(" scrollbar-highlight-color: white;");
    line(" scrollbar-3dlight-color: white;");
    line(" scrollbar-darkshadow-color: white;");
    line(" scrollbar-track-color: white;");
    line(" scrollbar-arrow-color: green");
    line("}");
    line("-->");
    line("</style>");
    line("");
    line("<script language=" + q + "JavaScript1.2" + q + ">");
    line("<!--");
    line("  var head=" + q + "display:''" + q);
    line("  img1=new Image()");
    line("  img1.src=" + q + fold + q);
    line("  img2=new Image()");
    line("  img2.src=" + q + open + q);
    line("");
    line("  function change(){");
    // The folder's list is the element that follows its line.
    line(sp(4) + "if(!window.event || !event.srcElement)");
    line(sp(6) + "return");
    line(sp(4) + "if (event.srcElement.id==" + q + "foldheader" + q + ") {");
    line(sp(6) + "var folder = event.srcElement");
    line(sp(6) + "var nested = folder.nextElementSibling");
    line(sp(6) + "if (nested.style.display==" + q + "none" + q + ") {");
    line(sp(8) + "nested.style.display=''");
    line(sp(8) + "event.srcElement.style.listStyleImage=" + q + "url(" + open + ")" + q);
    line(sp(8) + "event.srcElement.style.listStyle='circle';");
    line(sp(6) + "}");
    line(sp(6) + "else {");
    line(sp(8) + "nested.style.display=" + q + "none" + q);
    line(sp(8) + "event.srcElement.style.listStyleImage=" + q + "url(" + fold + ")" + q);
    line(sp(8) + "event.srcElement.style.listStyle='disc';");
    line(sp(6) + "}");
    line(sp(4) + "}");
    line("  }");
    line("  document.onclick=change");
    line("//-->");
    line("</script>");
    line("</head>");
    line("");
    line.body(background);
    line("");
    // The possessive heading is built from the profile user name and escaped like every other
    // text.
    line(EscapeForPage(MakePossessiveTitle(user, true)) + "<br><br>");
    line("<ul id=" + q + "foldinglist" + q + ">");

    // Set when a folder's list is opened and cleared whenever lists are closed, so the end of the
    // page knows whether one is still open.
    bool listOpen = false;
    for (int i = 1; i <= last; ++i) {
        const BookmarkRecord& e = table.at(i);
        const int level = e.Level;
        const QString ind = sp(2 * level);
        // The next entry's level is read through levelOf, which needs no decoding; after the last
        // entry it is 0, and the closing step below skips the last entry.
        const int next = i < last ? table.levelOf(i + 1) : 0;
        if (e.Kind == BookmarkRecord::Folder) {
            line(ind + "<li id=" + q + "foldheader" + q + ">" + EscapeForPage(e.Title) + "</li>");
            line(ind + "<ul id=" + q + "foldinglist" + q + " style=" + q + "display:none" + q +
                 " style=&{head};>");
            listOpen = true;
            // For example, a folder at level 2 followed by an entry at level 2 or lower closes its
            // own list straight away.
            if (i == last || next <= level) {
                // A folder without entries: its list ends at once, so that the entries after
                // it stay outside.
                line(ind + "</ul>");
                listOpen = false;
            }
        } else if (e.Kind == BookmarkRecord::Separator) {
            line("<hr>");
        } else {
            // Only a comment that is not blank after trimming becomes a title attribute, which
            // browsers show as a tooltip.
            QString item = ind + "<li><a href=" + q + EscapeForPage(e.Url) + q;
            const QString comment = e.Comment.trimmed();
            if (!comment.isEmpty()) item += " title=" + q + EscapeForPage(comment) + q;
            item += ">" + EscapeForPage(e.Title) + "</a></li>";
            line(item);
        }
        // An entry at level 3 followed by one at level 1 closes two lists, indented by 4 and then
        // 2 blanks.
        if (i < last && next < level) {
            for (int k = 1; k <= level - next; ++k)
                line(sp(2 * (level - k)) + "</ul>");
            listOpen = false;
        }
    }
    // A list still open after the last entry is closed here, and then the outer list is closed.
    if (listOpen) line(sp(2) + "</ul>");
    line("</ul>");
    line("");
    line("</body>");
    line("</html>");
    return line.text;
}

QString BuildBookmarksPage(BookmarkStore& store, const QString& requested) {
    // For an empty table the user is told and "" is returned; no file is written.
    if (store.table().isEmpty()) {
        store.services().messages.show(
            QStringLiteral("There are no Kelvane Bookmarks.\nA Bookmark file will not be made."),
            MessageBox::Information, kTitleInfo);
        return {};
    }
    QString path = requested;
    // With no requested path, a new temporary .htm name is made in the program folder.
    if (path.isEmpty())
        path = MakeTempFileName(store.services().state.programFolder, QStringLiteral("bmk"),
                                QStringLiteral("htm"));
    // An empty name from MakeTempFileName means no file could be made there.
    if (path.isEmpty()) throw KvError(KvErrors::FileNotFound, QStringLiteral("File not found"));
    const QByteArray bytes = FileText::encode(BookmarksPageText(store));
    QString error;
    // The error text filled in by SaveWholeFile is carried in the KvError so the caller can report
    // it.
    if (!SaveWholeFile(path, bytes, &error)) throw KvError(KvErrors::PathFileAccess, error);
    return path;
}
