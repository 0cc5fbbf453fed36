#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// What the importers read from another browser's profile, before it becomes ours: a tree of
// bookmarks and a list of visited addresses. Both are plain values; the importers are
// functions from a file to these.

// One bookmark, folder or separator, with its children in their order.
struct ImportedBookmark {
    enum Kind { Bookmark, Folder, Separator };

    Kind kind = Bookmark;
    QString title;
    QString url;
    qint64 addedMs = 0; // when it was added, milliseconds since 1970 (UTC); 0: not known
    QList<ImportedBookmark> children;

    static ImportedBookmark folder(const QString& title, qint64 addedMs = 0) {
        ImportedBookmark f;
        f.kind = Folder;
        f.title = title;
        f.addedMs = addedMs;
        return f;
    }
    bool operator==(const ImportedBookmark&) const = default;
};

// The bookmarks of one source: the top folders of the source (toolbar, menu...) as the
// children of `root`, and how many bookmarks were left out because their address is not one
// we open (scripts, the other browser's own pages, saved searches).
struct ImportedBookmarks {
    ImportedBookmark root = ImportedBookmark::folder(QString());
    int refused = 0;
};

// One address of the source's history, its visits summed up.
struct ImportedVisit {
    QString url;
    QString title;
    qint64 firstVisitMs = 0; // milliseconds since 1970 (UTC)
    qint64 lastVisitMs = 0;
    qint32 visitCount = 0;
};

// Counts of a bookmark tree: bookmarks (not folders or separators).
int CountBookmarks(const ImportedBookmark& tree);
// Whether an address may be taken over: a web, file or mail address. The other browser's own
// pages, scripts, saved searches and our own command addresses are refused.
bool IsImportableUrl(const QString& url);
// Drops bookmarks whose address is refused (counting them in `refused`), in place.
void DropRefusedBookmarks(ImportedBookmark& tree, int& refused);
