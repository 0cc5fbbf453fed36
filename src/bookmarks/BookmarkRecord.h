#pragma once

#include <QByteArrayView>
#include <QString>

// One entry of the bookmark table.
struct BookmarkRecord {
    enum Kinds : qint16 { Bookmark = 0, Folder = 1, Separator = 2 };

    qint16 Kind = Bookmark; // derived from Url whenever the menu is built
    qint16 Level = 1;       // nesting depth, 1 = top level
    QString Title;
    QString Url; // "<folder>" for a folder, "<separator>" for a separator
    QString Comment;
    QString Data;    // carried from load to save, never shown
    QString NodeKey; // the editor's tree node; never stored

    bool operator==(const BookmarkRecord&) const = default;
};

inline const QString kFolderUrl = QStringLiteral("<folder>");
inline const QString kSeparatorUrl = QStringLiteral("<separator>");

// The kind an address gives an entry.
inline qint16 KindOfUrl(const QString& url) {
    return url == kSeparatorUrl ? BookmarkRecord::Separator
           : url == kFolderUrl  ? BookmarkRecord::Folder
                                : BookmarkRecord::Bookmark;
}
inline qint16 KindOfUrl(QByteArrayView url) {
    return url == "<separator>" ? BookmarkRecord::Separator
           : url == "<folder>"  ? BookmarkRecord::Folder
                                : BookmarkRecord::Bookmark;
}
