#pragma once

#include <QList>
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

// The process's bookmarks: entries 1..upperIndex() in file order (a depth-first walk of the
// folder tree); entry 0 exists and is never used. An upper index of 0 means no bookmarks.
// Indexes are not limited to 16 bits.
class BookmarkTable {
public:
    BookmarkTable() : m_entries(1) {}

    int upperIndex() const { return int(m_entries.size()) - 1; }
    bool isEmpty() const { return upperIndex() == 0; }
    BookmarkRecord& operator[](int i) { return m_entries[i]; }
    const BookmarkRecord& operator[](int i) const { return m_entries[i]; }
    const BookmarkRecord& at(int i) const { return m_entries.at(i); }

    // Keeps entries 0..upper (adding empty ones as needed).
    void resize(int upper) { m_entries.resize(qsizetype(upper) + 1); }
    void clear() { m_entries.resize(1), m_entries[0] = BookmarkRecord(); }
    void reserve(int upper) { m_entries.reserve(qsizetype(upper) + 1); }
    void append(BookmarkRecord record) { m_entries.append(std::move(record)); }

    const QList<BookmarkRecord>& entries() const { return m_entries; } // with entry 0

private:
    QList<BookmarkRecord> m_entries;
};
