#pragma once

#include "bookmarkeditor/BookmarkTree.h"
#include "bookmarks/BookmarkTable.h"

#include <QStringList>
#include <initializer_list>

// Entries written as "level:kind:title" with kind "F" folder, "S" separator, "B" bookmark
// (address "http://" + title + "/", comment "c" + title).
inline BookmarkTable MakeTable(std::initializer_list<const char*> entries) {
    BookmarkTable table;
    for (const char* e : entries) {
        const QStringList parts = QString::fromLatin1(e).split(':');
        BookmarkRecord r;
        r.Level = qint16(parts[0].toInt());
        r.Title = parts[2];
        r.Url = parts[1] == "F"   ? kFolderUrl
                : parts[1] == "S" ? kSeparatorUrl
                                  : "http://" + parts[2] + "/";
        if (parts[1] == "B") r.Comment = "c" + parts[2];
        r.Kind = KindOfUrl(r.Url);
        table.append(r);
    }
    return table;
}

// The tree written as "depth:text" per node in display order, the root left out.
inline QString Shape(const BookmarkTree& tree) {
    QStringList out;
    for (int i = 1; i <= tree.count(); ++i)
        out << QString::number(tree.node(i).depth) + ":" + tree.text(i);
    return out.join(' ');
}

// The table written as "level:title" per entry.
inline QString Shape(const BookmarkTable& table) {
    QStringList out;
    for (int i = 1; i <= table.upperIndex(); ++i)
        out << QString::number(table.at(i).Level) + ":" + table.at(i).Title;
    return out.join(' ');
}

inline QString Selected(const BookmarkTree& tree) {
    QStringList out;
    for (int i : tree.selectedNodes())
        out << (i == 0 ? QStringLiteral("root") : tree.record(i).Title);
    return out.join(' ');
}
