#pragma once

#include <QString>

class BookmarkTable;
class QPrinter;

// Prints the bookmark list on `printer` (the default printer, or a PDF file when the user chose
// one) and ends the document: the possessive title ("Ann's Bookmarks") and two empty lines,
// then for every entry a line with its title and ":" and a line with its address, both
// indented by its level. userName "" counts as "Default". False, with the reason in `error`,
// when the printer cannot be used or reports an error.
bool PrintBookmarks(const BookmarkTable& table, QPrinter& printer, QString* error,
                    const QString& userName = {});
