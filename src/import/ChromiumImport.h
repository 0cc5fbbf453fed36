#pragma once

#include "import/ImportItems.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Chromium's and Chrome's profile files: "Bookmarks" (JSON) and "History" (SQLite, read
// through a copy). False with `error` naming the file when it cannot be used.
namespace ChromiumImport {

// Whether the bytes are a Chromium bookmarks file.
bool IsBookmarksJson(const QByteArray& bytes);
// The bookmarks bar, the other and the mobile bookmarks as folders (empty ones left out).
bool ParseBookmarks(const QByteArray& json, const QString& file, ImportedBookmarks& out,
                    QString& error);
bool ReadBookmarks(const QString& bookmarksFile, ImportedBookmarks& out, QString& error);

// Every visited address with its title, first and last visit and number of visits (pages
// shown inside others and hidden addresses left out).
bool ReadHistory(const QString& historyFile, QList<ImportedVisit>& out, QString& error);

// Chromium's times: microseconds since 1 January 1601 (UTC) -> milliseconds since 1970.
qint64 FromChromiumTime(qint64 microseconds);

} // namespace ChromiumImport
