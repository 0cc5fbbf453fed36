#pragma once

#include "import/ImportItems.h"

#include <QList>
#include <QString>

// Firefox's places.sqlite: bookmarks (moz_bookmarks over moz_places) and history
// (moz_historyvisits). Read through a copy (see SourceDatabase); false with `error` naming the
// file when it cannot be used.
namespace FirefoxImport {

// The toolbar, the menu, the other and the mobile bookmarks as folders (empty ones left out),
// with their folders, bookmarks and separators in order and the dates they were added.
bool ReadBookmarks(const QString& placesFile, ImportedBookmarks& out, QString& error);

// Every visited address with its title, its first and last visit and its number of visits
// (pages shown inside others, downloads and hidden addresses left out).
bool ReadHistory(const QString& placesFile, QList<ImportedVisit>& out, QString& error);

} // namespace FirefoxImport
