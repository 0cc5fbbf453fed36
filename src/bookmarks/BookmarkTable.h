#pragma once

#include "bookmarks/BookmarkRecord.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QSharedDataPointer>
#include <deque>
#include <vector>

// The process's bookmarks: entries 1..upperIndex() in file order (a depth-first walk of the
// folder tree); entry 0 exists and is never used. An upper index of 0 means no bookmarks.
// Indexes are not limited to 16 bits.
//
// Entries read from a file keep pointing into the file's bytes: an entry's texts are decoded
// the first time the entry is asked for, so loading a large file costs little more than
// reading it. Levels are known without decoding. Copies share their data until
// one of them is changed.
class BookmarkTable {
public:
    BookmarkTable();

    int upperIndex() const { return int(d->rows.size()) - 1; }
    bool isEmpty() const { return upperIndex() == 0; }

    // An entry; the reference stays valid until the table is changed.
    const BookmarkRecord& at(int i) const;
    const BookmarkRecord& operator[](int i) const { return at(i); }
    // An entry to change (from then on it is written from its texts, not its bytes).
    BookmarkRecord& operator[](int i);

    qint16 levelOf(int i) const {
        const Row& row = d->rows[size_t(i)];
        return row.record < 0 ? row.level : d->decoded[size_t(row.record)].Level;
    }
    // Sets the Kind of every entry from its Url (an entry not yet decoded gets it when it is).
    void deriveKinds();

    // Keeps entries 0..upper (adding empty ones as needed).
    void resize(int upper);
    void clear();
    void reserve(int upper);
    void append(BookmarkRecord record);
    // Appends entry i of `from` at `level` as the bytes it was read from, sharing them, so it
    // is written as it was read; false (nothing appended) when the entry has no such bytes or
    // was changed since.
    bool appendOriginal(const BookmarkTable& from, int i, qint16 level);

    // Entries read from a file. The bytes are kept (shared, not copied); offsets are limited
    // to 31 bits, so a larger file cannot be taken (addSource gives -1). An entry is the
    // bytes of its lines, [begin, end) of its source, which BookmarkFile::EntryTexts reads.
    int addSource(const QByteArray& bytes);
    void setSource(int source, const QByteArray& bytes) { d->sources[source] = bytes; }
    void beginSourceEntry(int source, qsizetype begin, qint16 level) {
        d->rows.push_back(Row{qint32(begin), qint32(begin), source, -1, level});
    }
    void endSourceEntry(qsizetype end) { d->rows.back().end = qint32(end); }
    // The lines of an entry that has never been decoded (and so cannot have changed); false
    // when it has been.
    bool sourceLines(int i, QByteArrayView& lines) const;

    // Makes this copy share nothing that another copy may change or read into, so that it can
    // be read on another thread.
    void detach() { d.detach(); }

    bool operator==(const BookmarkTable& other) const;
    // Whether the two are copies of one table that neither has changed since.
    bool isSharedWith(const BookmarkTable& other) const {
        return d.constData() == other.d.constData();
    }

private:
    struct Row {
        qint32 begin = 0;
        qint32 end = 0;
        qint32 source = -1;         // -1: the entry lives in `decoded` only
        mutable qint32 record = -1; // index in `decoded` once decoded
        qint16 level = 1;
    };
    struct Shared : QSharedData {
        QList<QByteArray> sources;
        std::vector<Row> rows;
        mutable std::deque<BookmarkRecord> decoded; // stable references
    };

    QSharedDataPointer<Shared> d; // changes detach
};
