/*
 * Reads Chromium and Chrome bookmarks (JSON) and history (SQLite) into the importer's common
 * items. node turns each root's JSON object into a bookmark tree, recursively. FromChromiumTime
 * converts times stored as microseconds since 1601 into Unix milliseconds. IsBookmarksJson lets
 * the foreign-file reader tell this format from Falkon's JSON, which also has roots. History is a
 * single query that folds all visits of an address into one item.
 */
#include "import/ChromiumImport.h"

#include "import/JsonImport.h"
#include "import/SourceDatabase.h"

#include <QJsonArray>
#include <QJsonObject>
#include <climits>

namespace {

// A folder reached at this depth keeps its entry but drops its children, which bounds the
// recursion.
constexpr int kMaxDepth = 64;
// From 1 January 1601 to 1 January 1970, in milliseconds.
constexpr qint64 kEpochDifferenceMs = 11644473600000LL;

ImportedBookmark node(const QJsonObject& o, int depth) {
    ImportedBookmark item;
    item.title = o.value(QStringLiteral("name")).toString();
    bool ok = false;
    // date_added is stored as a string of digits. A non-numeric or zero value leaves addedMs
    // unset.
    const qint64 added = o.value(QStringLiteral("date_added")).toString().toLongLong(&ok);
    if (ok && added > 0) item.addedMs = ChromiumImport::FromChromiumTime(added);
    // Any type other than "folder", including a missing one, is read as a bookmark.
    if (o.value(QStringLiteral("type")).toString() == QLatin1String("folder")) {
        item.kind = ImportedBookmark::Folder;
        if (depth < kMaxDepth)
            for (const auto& child : o.value(QStringLiteral("children")).toArray())
                if (child.isObject()) item.children.append(node(child.toObject(), depth + 1));
    } else {
        item.kind = ImportedBookmark::Bookmark;
        item.url = o.value(QStringLiteral("url")).toString();
        // A bookmark without a name takes its address as its title.
        if (item.title.isEmpty()) item.title = item.url;
    }
    return item;
}

} // namespace

// Truncating division, then a shift of epoch. For example, 13000000000000000 µs gives
// 13000000000000 ms, minus 11644473600000, which is 1355526400000 ms.
qint64 ChromiumImport::FromChromiumTime(qint64 microseconds) {
    return microseconds / 1000 - kEpochDifferenceMs;
}

// Needs a bookmark_bar root and no bookmark_menu root; text that does not parse gives false.
bool ChromiumImport::IsBookmarksJson(const QByteArray& bytes) {
    QJsonObject o;
    QString error;
    if (!ParseJsonObject(bytes, QString(), o, error)) return false;
    const QJsonObject roots = o.value(QStringLiteral("roots")).toObject();
    return roots.contains(QStringLiteral("bookmark_bar")) &&
           !roots.contains(QStringLiteral("bookmark_menu"));
}

bool ChromiumImport::ParseBookmarks(const QByteArray& json, const QString& file,
                                    ImportedBookmarks& out, QString& error) {
    // out is reset first, so a failed parse leaves it empty.
    out = ImportedBookmarks();
    QJsonObject o;
    if (!ParseJsonObject(json, file, o, error)) return false;
    const QJsonObject roots = o.value(QStringLiteral("roots")).toObject();
    if (!roots.contains(QStringLiteral("bookmark_bar"))) {
        error = file + QStringLiteral(" is not a Chromium bookmarks file (no bookmark bar).");
        return false;
    }
    AddJsonRoots(
        roots,
        {{"bookmark_bar", "Bookmarks bar"},
         {"other", "Other bookmarks"},
         {"synced", "Mobile bookmarks"}},
        true, [](const QJsonObject& o) { return node(o, 1); }, out);
    return true;
}

bool ChromiumImport::ReadBookmarks(const QString& bookmarksFile, ImportedBookmarks& out,
                                   QString& error) {
    QByteArray bytes;
    // The parse runs only after a successful read; error comes from whichever step failed.
    return ReadSourceFile(bookmarksFile, bytes, error) &&
           ParseBookmarks(bytes, bookmarksFile, out, error);
}

bool ChromiumImport::ReadHistory(const QString& historyFile, QList<ImportedVisit>& out,
                                 QString& error) {
    out.clear();
    SourceDatabase db;
    if (!db.open(historyFile)) {
        error = db.error();
        return false;
    }
    // Both tables must exist before the query; otherwise the error names the file.
    if (!db.hasTables({QStringLiteral("urls"), QStringLiteral("visits")})) {
        error = historyFile + QStringLiteral(" is not a Chromium history file (no urls, visits "
                                             "table).");
        return false;
    }
    // Transitions 3 and 4: pages shown inside others. The visits are read in the order they
    // were stored, not jumping about the file through the index by address.
    const bool read =
        db.query("SELECT u.url, u.title, v.first, v.last, v.n FROM urls u JOIN "
                 "(SELECT url, MIN(visit_time) AS first, MAX(visit_time) AS last, COUNT(*) AS n "
                 " FROM visits NOT INDEXED WHERE (transition & 255) NOT IN (3, 4) GROUP BY url) v "
                 "ON v.url = u.id WHERE u.hidden = 0",
                 [&](const QVariant* c, int) {
                     ImportedVisit visit;
                     visit.url = c[0].toString();
                     visit.title = c[1].toString();
                     visit.firstVisitMs = FromChromiumTime(c[2].toLongLong());
                     visit.lastVisitMs = FromChromiumTime(c[3].toLongLong());
                     // The count is clamped to INT_MAX before being narrowed to 32 bits.
                     visit.visitCount = qint32(std::min<qint64>(c[4].toLongLong(), INT_MAX));
                     out.append(std::move(visit));
                 });
    if (!read) error = db.error();
    return read;
}
