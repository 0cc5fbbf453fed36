#pragma once

#include <QString>

class BookmarkStore;

// The HTML bookmark page shown in the side panel: the bookmarks as a folding list (a click on
// a folder shows or hides its list). Titles, addresses and comments are escaped.
//
// Writes the page to `path` ("": a new temporary page "kvt_bmk#####.htm" in the program folder)
// and returns the path written; "" (after a message) when there are no bookmarks. Throws
// KvError when the page cannot be written; the caller reports it.
QString BuildBookmarksPage(BookmarkStore& store, const QString& path);

// The page's text (without writing it), for a table that is not empty.
QString BookmarksPageText(BookmarkStore& store);

// A page's text built line by line (CR LF line ends). It starts with the doctype and the
// content-type line every page the bookmarks write opens with.
struct PageLines {
    explicit PageLines(qsizetype reserve);
    void operator()(const QString& line) {
        text += line;
        text += QLatin1String("\r\n");
    }
    // The body's opening tag (two lines) with this background picture; no page menu.
    void body(const QString& background);
    // n blanks (none for n below 1).
    static QString spaces(int n) { return QString(qMax(0, n), QLatin1Char(' ')); }
    QString text;
};

// HTML text and attribute escaping (the page is UTF-8: every other character stays as it is).
QString EscapeForPage(const QString& text);
