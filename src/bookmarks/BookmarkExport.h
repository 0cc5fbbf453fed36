#pragma once

#include <QString>

class BookmarkTable;

// What the exported page says besides the bookmarks. Empty fields take the defaults: the
// user "Default", the built-in site and the built-in background picture.
struct BookmarkPageInfo {
    QString userName;
    QString mainSite;   // the "Kelvane III" link at the top right
    QString background; // the page's background picture
};

// The bookmarks as a page in the layout of a Netscape bookmark file ("Save As HTML"), so that
// other browsers and our own Netscape import read it back: folders as headings with their
// list, bookmarks as links with the comment as their TITLE, separators as rules. Titles,
// addresses and comments are escaped. The page is UTF-8 and says so.
QString ExportHtmlText(const BookmarkTable& table, const BookmarkPageInfo& info = {});

// Writes that page to `path`, whole or not at all. False, with the reason in `error`, when it
// could not be written; a file that was there then stays as it was.
bool ExportHtml(const BookmarkTable& table, const QString& path, QString* error,
                const BookmarkPageInfo& info = {});
