/*
 * Reads a Falkon profile's bookmarks JSON into an ImportedBookmarks tree and its history database
 * into a list of visits. ParseBookmarks parses the top object and checks for the roots. It then
 * hands the roots to AddJsonRoots with node as the builder for each object, and node recurses into
 * children. ReadBookmarks only reads the file before parsing. ReadHistory opens the database
 * through SourceDatabase, checks for the history table and turns each row into one visit, using
 * its single date for both the first and the last visit.
 */
#include "import/FalkonImport.h"

#include "import/JsonImport.h"
#include "import/SourceDatabase.h"

#include <QJsonArray>
#include <QJsonObject>
#include <climits>

namespace {

// Nesting limit: a folder at this depth keeps its kind but its children are not read, so a very
// deeply nested file cannot run the recursion out of stack.
constexpr int kMaxDepth = 64;

// The kinds are tested in order: type "separator" wins, then a "folder" type or any "children" key
// makes a folder, and everything else is a bookmark; children that are not objects are skipped.
ImportedBookmark node(const QJsonObject& o, int depth) {
    ImportedBookmark item;
    item.title = o.value(QStringLiteral("name")).toString();
    const QString type = o.value(QStringLiteral("type")).toString();
    if (type == QLatin1String("separator")) {
        item.kind = ImportedBookmark::Separator;
        // Separators carry no title even when the file gives one.
        item.title.clear();
    } else if (type == QLatin1String("folder") || o.contains(QStringLiteral("children"))) {
        item.kind = ImportedBookmark::Folder;
        if (depth < kMaxDepth)
            for (const auto& child : o.value(QStringLiteral("children")).toArray())
                if (child.isObject()) item.children.append(node(child.toObject(), depth + 1));
    } else {
        item.kind = ImportedBookmark::Bookmark;
        item.url = o.value(QStringLiteral("url")).toString();
        // A bookmark without a name shows its address instead.
        if (item.title.isEmpty()) item.title = item.url;
    }
    return item;
}

} // namespace

// Detection needs "roots.bookmark_menu", while ParseBookmarks also accepts a file with only
// "bookmark_bar", so such a file parses but is not recognised here.
bool FalkonImport::IsBookmarksJson(const QByteArray& bytes) {
    QJsonObject o;
    QString error;
    if (!ParseJsonObject(bytes, QString(), o, error)) return false;
    const QJsonObject roots = o.value(QStringLiteral("roots")).toObject();
    return roots.contains(QStringLiteral("bookmark_menu"));
}

bool FalkonImport::ParseBookmarks(const QByteArray& json, const QString& file,
                                  ImportedBookmarks& out, QString& error) {
    out = ImportedBookmarks();
    QJsonObject o;
    if (!ParseJsonObject(json, file, o, error)) return false;
    const QJsonObject roots = o.value(QStringLiteral("roots")).toObject();
    if (!roots.contains(QStringLiteral("bookmark_menu")) &&
        !roots.contains(QStringLiteral("bookmark_bar"))) {
        error = file + QStringLiteral(" is not a Falkon bookmarks file (no bookmark roots).");
        return false;
    }
    // The roots' own names are ignored (ownTitle false), and node starts at depth 1 so the roots
    // count toward kMaxDepth.
    AddJsonRoots(
        roots,
        {{"bookmark_bar", "Bookmarks Toolbar"},
         {"bookmark_menu", "Bookmarks Menu"},
         {"other", "Unsorted Bookmarks"}},
        false, [](const QJsonObject& o) { return node(o, 1); }, out);
    return true;
}

bool FalkonImport::ReadBookmarks(const QString& bookmarksFile, ImportedBookmarks& out,
                                 QString& error) {
    QByteArray bytes;
    return ReadSourceFile(bookmarksFile, bytes, error) &&
           ParseBookmarks(bytes, bookmarksFile, out, error);
}

bool FalkonImport::ReadHistory(const QString& browsedataFile, QList<ImportedVisit>& out,
                               QString& error) {
    out.clear();
    SourceDatabase db;
    if (!db.open(browsedataFile)) {
        error = db.error();
        return false;
    }
    if (!db.hasTables({QStringLiteral("history")})) {
        error = browsedataFile + QStringLiteral(" is not a Falkon history file (no history "
                                                "table).");
        return false;
    }
    // The date column is taken as milliseconds with no conversion.
    const bool read = db.query(
        "SELECT url, title, date, count FROM history ORDER BY date", [&](const QVariant* c, int) {
            ImportedVisit visit;
            visit.url = c[0].toString();
            visit.title = c[1].toString();
            visit.lastVisitMs = c[2].toLongLong();
            visit.firstVisitMs = visit.lastVisitMs;
            // The count is clamped into 1..INT_MAX: a zero or negative count still becomes one
            // visit, and a huge one cannot overflow qint32.
            visit.visitCount = qint32(std::clamp<qint64>(c[3].toLongLong(), 1, INT_MAX));
            out.append(std::move(visit));
        });
    if (!read) error = db.error();
    return read;
}
