#pragma once

#include "import/ImportItems.h"

#include <QByteArray>
#include <QList>
#include <QString>

// qutebrowser's files: "bookmarks/urls" (a line per bookmark: the address, a space, the
// title), "quickmarks" (a line per quickmark: the name, a space, the address) and
// "history.sqlite" (a row per visit, read through a copy). False with `error` naming the file
// when it cannot be used.
namespace QutebrowserImport {

enum class TextKind { None, Bookmarks, Quickmarks };
// What a text file holds, from its lines: every line "ADDRESS[ TITLE]" is a bookmarks file,
// every line "NAME ADDRESS" a quickmarks file.
TextKind RecogniseText(const QByteArray& bytes);

// The lines as bookmarks, in file order, under the root.
bool ParseBookmarks(const QByteArray& text, TextKind kind, ImportedBookmarks& out);
// "bookmarks/urls" as a folder "Bookmarks", "quickmarks" as a folder "Quickmarks" (either
// may be missing, not both; empty ones left out).
bool ReadBookmarks(const QString& urlsFile, const QString& quickmarksFile, ImportedBookmarks& out,
                   QString& error);

// Every visited address (redirects left out) with its newest title, first and last visit
// and number of visits.
bool ReadHistory(const QString& historyFile, QList<ImportedVisit>& out, QString& error);

} // namespace QutebrowserImport
