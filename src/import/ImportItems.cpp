/*
 * Helpers shared by the importers: counting the bookmarks in a tree, deciding whether an address
 * may be taken over, and pruning refused bookmarks from a tree in place.
 */
#include "import/ImportItems.h"

#include <QStringList>

int CountBookmarks(const ImportedBookmark& tree) {
    int n = tree.kind == ImportedBookmark::Bookmark ? 1 : 0;
    for (const ImportedBookmark& child : tree.children)
        n += CountBookmarks(child);
    return n;
}

bool IsImportableUrl(const QString& url) {
    const QString trimmed = url.trimmed();
    const qsizetype colon = trimmed.indexOf(QLatin1Char(':'));
    // No colon, or a colon at the start, means there is no scheme, so ":x" and "about" are
    // refused.
    if (colon <= 0) return false;
    const QString scheme = trimmed.left(colon).toLower();
    static const QStringList allowed = {QStringLiteral("http"), QStringLiteral("https"),
                                        QStringLiteral("ftp"), QStringLiteral("file"),
                                        QStringLiteral("mailto")};
    if (!allowed.contains(scheme)) return false;
    // A line break or a NUL inside would cut the entry when stored.
    for (QChar c : trimmed)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) return false;
    return true;
}

void DropRefusedBookmarks(ImportedBookmark& tree, int& refused) {
    // Walks backwards so removeAt does not shift the indices still to visit; folders are pruned
    // recursively and separators are kept.
    for (qsizetype i = tree.children.size() - 1; i >= 0; --i) {
        ImportedBookmark& child = tree.children[i];
        if (child.kind == ImportedBookmark::Bookmark && !IsImportableUrl(child.url)) {
            ++refused;
            tree.children.removeAt(i);
        } else if (child.kind == ImportedBookmark::Folder) {
            DropRefusedBookmarks(child, refused);
        }
    }
}
