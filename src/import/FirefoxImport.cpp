/*
 * Reads Firefox's places database: the bookmark tree from moz_bookmarks joined to moz_places, and
 * a summary of moz_historyvisits for each address. ReadBookmarks loads every bookmark row into a
 * hash by id, listing each row under its parent and recording its guid. Then build walks down from
 * the known root guids, sharing one seen set so that a row reached twice, or through a loop, is
 * taken once. Root titles are replaced by fixed names, empty roots are dropped and refused
 * addresses are removed last. Both readers convert Firefox's microseconds to milliseconds by
 * dividing by 1000.
 */
#include "import/FirefoxImport.h"

#include "import/SourceDatabase.h"

#include <QHash>
#include <QSet>
#include <climits>

namespace {

// moz_bookmarks.type
constexpr qint64 kTypeBookmark = 1;
constexpr qint64 kTypeFolder = 2;
constexpr qint64 kTypeSeparator = 3;
// Deeper than this the tree is not followed (a damaged file could loop).
constexpr int kMaxDepth = 64;

// One moz_bookmarks row as loaded; children holds the ids of the rows whose parent is this one, in
// position order.
struct Row {
    qint64 type = 0;
    QString title;
    QString url;
    qint64 addedMs = 0;
    QList<qint64> children;
};

// Opens the file and requires the listed tables; on failure `error` names both the file and the
// tables.
bool openPlaces(SourceDatabase& db, const QString& path, const QStringList& tables,
                QString& error) {
    if (!db.open(path)) {
        error = db.error();
        return false;
    }
    if (!db.hasTables(tables)) {
        error = path + QStringLiteral(" is not a Firefox places file (no ") +
                tables.join(QStringLiteral(", ")) + QStringLiteral(" table).");
        return false;
    }
    return true;
}

// A child is skipped if it was seen already (the set is shared across all roots, so a row filed
// twice or inside its own subtree appears once), if it has no row, or if its type is none of the
// three known.
ImportedBookmark build(const QHash<qint64, Row>& rows, qint64 id, QSet<qint64>& seen, int depth) {
    const Row& row = rows[id];
    ImportedBookmark item;
    item.addedMs = row.addedMs;
    item.title = row.title;
    if (row.type == kTypeSeparator) {
        item.kind = ImportedBookmark::Separator;
    } else if (row.type == kTypeFolder) {
        item.kind = ImportedBookmark::Folder;
        if (depth < kMaxDepth)
            for (qint64 child : row.children) {
                if (seen.contains(child) || !rows.contains(child)) continue;
                seen.insert(child);
                const Row& c = rows[child];
                if (c.type != kTypeBookmark && c.type != kTypeFolder && c.type != kTypeSeparator)
                    continue;
                item.children.append(build(rows, child, seen, depth + 1));
            }
    } else {
        item.kind = ImportedBookmark::Bookmark;
        item.url = row.url;
        // An untitled bookmark takes its address as its title.
        if (item.title.isEmpty()) item.title = row.url;
    }
    return item;
}

} // namespace

bool FirefoxImport::ReadBookmarks(const QString& placesFile, ImportedBookmarks& out,
                                  QString& error) {
    out = ImportedBookmarks();
    SourceDatabase db;
    if (!openPlaces(db, placesFile, {QStringLiteral("moz_bookmarks"), QStringLiteral("moz_places")},
                    error))
        return false;
    QHash<qint64, Row> rows;
    QHash<QString, qint64> roots;
    // The LEFT JOIN keeps folders and separators, which have no place, with an empty url.
    const bool read = db.query("SELECT b.id, b.type, b.parent, b.title, b.dateAdded, b.guid, p.url "
                               "FROM moz_bookmarks b LEFT JOIN moz_places p ON p.id = b.fk "
                               "ORDER BY b.parent, b.position, b.id",
                               [&](const QVariant* c, int) {
                                   const qint64 id = c[0].toLongLong();
                                   Row& row = rows[id];
                                   row.type = c[1].toLongLong();
                                   row.title = c[3].toString();
                                   // dateAdded is in microseconds, so 1700000000000000 becomes
                                   // 1700000000000 ms.
                                   row.addedMs = c[4].toLongLong() / 1000;
                                   row.url = c[6].toString();
                                   const qint64 parent = c[2].toLongLong();
                                   // rows[parent] creates the parent's entry if its own row has
                                   // not been read yet; the row fills it in later. Ordering by
                                   // parent and then position keeps each children list in position
                                   // order. A row naming itself as its parent is not linked to
                                   // itself.
                                   if (parent != id) rows[parent].children.append(id);
                                   // Keyed by guid, so the root guids found here are where build
                                   // starts.
                                   roots.insert(c[5].toString(), id);
                               });
    if (!read) {
        error = db.error();
        return false;
    }
    // The roots' own titles are short names ("toolbar"); Firefox shows these.
    static const struct {
        const char* guid;
        const char* title;
    } kRoots[] = {{"toolbar_____", "Bookmarks Toolbar"},
                  {"menu________", "Bookmarks Menu"},
                  {"unfiled_____", "Other Bookmarks"},
                  {"mobile______", "Mobile Bookmarks"}};
    QSet<qint64> seen;
    // Roots are taken in this fixed order, and a guid the file lacks is skipped. Each root goes
    // into seen before building, so no child can lead back to it.
    for (const auto& r : kRoots) {
        const auto found = roots.constFind(QLatin1String(r.guid));
        if (found == roots.constEnd()) continue;
        seen.insert(*found);
        ImportedBookmark folder = build(rows, *found, seen, 1);
        folder.title = QString::fromLatin1(r.title);
        // A root with nothing under it is left out.
        if (!folder.children.isEmpty()) out.root.children.append(folder);
    }
    // Refused addresses are dropped after the whole tree is built and are counted into
    // out.refused.
    DropRefusedBookmarks(out.root, out.refused);
    return true;
}

bool FirefoxImport::ReadHistory(const QString& placesFile, QList<ImportedVisit>& out,
                                QString& error) {
    out.clear();
    SourceDatabase db;
    if (!openPlaces(db, placesFile,
                    {QStringLiteral("moz_places"), QStringLiteral("moz_historyvisits")}, error))
        return false;
    // Visit types: 4 a page shown inside another, 7 a download, 8 a link followed in a frame.
    // The visits are read in the order they were stored (by time): through the index by place
    // each would be a jump to another part of the file.
    const bool read = db.query(
        "SELECT p.url, p.title, v.first, v.last, v.n FROM moz_places p JOIN "
        "(SELECT place_id, MIN(visit_date) AS first, MAX(visit_date) AS last, COUNT(*) AS n "
        " FROM moz_historyvisits NOT INDEXED WHERE visit_type NOT IN (4, 7, 8) GROUP BY place_id) "
        "v "
        "ON v.place_id = p.id WHERE p.hidden = 0",
        [&](const QVariant* c, int) {
            ImportedVisit visit;
            visit.url = c[0].toString();
            visit.title = c[1].toString();
            // visit_date is in microseconds; dividing by 1000 gives milliseconds.
            visit.firstVisitMs = c[2].toLongLong() / 1000;
            visit.lastVisitMs = c[3].toLongLong() / 1000;
            // The count is capped at INT_MAX rather than wrapped when narrowed to qint32.
            visit.visitCount = qint32(std::min<qint64>(c[4].toLongLong(), INT_MAX));
            out.append(std::move(visit));
        });
    if (!read) error = db.error();
    return read;
}
