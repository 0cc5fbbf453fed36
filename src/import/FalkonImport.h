#pragma once

#include "import/ImportItems.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Falkon's profile files: "bookmarks.json" and "browsedata.db" (SQLite, read through a copy).
// False with `error` naming the file when it cannot be used.
namespace FalkonImport {

bool IsBookmarksJson(const QByteArray& bytes);
// The toolbar, the menu and the unsorted bookmarks as folders (empty ones left out), with
// separators.
bool ParseBookmarks(const QByteArray& json, const QString& file, ImportedBookmarks& out,
                    QString& error);
bool ReadBookmarks(const QString& bookmarksFile, ImportedBookmarks& out, QString& error);

// Every address of the history with its title, last visit and number of visits (Falkon keeps
// no first visit: it is the last one).
bool ReadHistory(const QString& browsedataFile, QList<ImportedVisit>& out, QString& error);

} // namespace FalkonImport
