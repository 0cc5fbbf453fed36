#pragma once

#include "bookmarks/BookmarkRecord.h"
#include "import/ImportItems.h"

#include <QList>
#include <QString>

class BookmarkStore;

// Imported bookmarks as entries of our bookmarks file.

// One top-level folder `folderTitle` holding the tree (the root's children) in order: folders,
// bookmarks and separators, levels from 2 down (at most 32: deeper entries stay at 32). The
// date a bookmark was added goes into its data line as "added=" and the UTC date and time
// (ISO 8601); line breaks in titles become spaces.
QList<BookmarkRecord> ImportedBookmarkRecords(const ImportedBookmark& root,
                                              const QString& folderTitle);

// Appends the entries to the store's current bookmarks file under its lock: the file is read
// again first, so entries another copy has just added stay, then saved, and every window
// rebuilds its menu. False with `error` when nothing was saved.
bool AddImportedBookmarks(BookmarkStore& store, const QList<BookmarkRecord>& records,
                          QString& error);

// A bookmarks file of another browser chosen by the user, recognised by its content (not its
// name): Firefox's places.sqlite, Chromium's Bookmarks, Falkon's bookmarks.json,
// qutebrowser's bookmarks/urls or quickmarks.
enum class ForeignFile { NotRecognised, Read, Failed };
ForeignFile ReadForeignBookmarksFile(const QString& path, ImportedBookmarks& out,
                                     QString& folderTitle, QString& error);
