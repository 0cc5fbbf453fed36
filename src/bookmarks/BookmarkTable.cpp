/*
 * Holds the bookmark entries as rows that either point at a byte range of a shared source buffer
 * or index a decoded BookmarkRecord. at() decodes a source row the first time it is asked for and
 * caches the result in the deque, marking the row through its mutable record index. Writers go
 * through operator[], which detaches the shared data first and then cuts the row off from its
 * bytes. Rows from a file are built by addSource, beginSourceEntry and endSourceEntry;
 * appendOriginal copies such a row into another table while still sharing its buffer.
 */
#include "bookmarks/BookmarkTable.h"

#include "bookmarks/BookmarkFile.h"
#include "platform/FileText.h"

#include <algorithm>
#include <limits>
#include <utility>

BookmarkTable::BookmarkTable() : d(new Shared) {
    // Row 0 is the unused placeholder, so a new table has upperIndex() 0 and counts as empty.
    d->rows.resize(1);
}

const BookmarkRecord& BookmarkTable::at(int i) const {
    const Row& row = d->rows.at(size_t(i));
    // A row decoded earlier is answered from the cache without touching its bytes again.
    if (row.record >= 0) return d->decoded[size_t(row.record)];
    BookmarkRecord record;
    record.Level = row.level;
    if (row.source >= 0) {
        QByteArrayView texts[4];
        // The four texts are title, url, comment and data, in the order of `fields` below; an
        // empty text leaves its field at its default.
        BookmarkFile::EntryTexts(
            QByteArrayView(d->sources.at(row.source)).sliced(row.begin, row.end - row.begin),
            texts);
        QString* fields[4] = {&record.Title, &record.Url, &record.Comment, &record.Data};
        for (int f = 0; f < 4; ++f)
            if (!texts[f].isEmpty()) *fields[f] = FileText::decode(texts[f]);
        record.Kind = KindOfUrl(texts[1]);
    }
    // The deque never moves existing records on push_back, so references handed out earlier stay
    // valid while the cache grows behind a const method.
    row.record = qint32(d->decoded.size());
    d->decoded.push_back(std::move(record));
    return d->decoded.back();
}

BookmarkRecord& BookmarkTable::operator[](int i) {
    // Detach first, so the decoded cache and the row written below belong to this copy alone.
    d.detach();
    BookmarkRecord& record = const_cast<BookmarkRecord&>(at(i));
    // With no source, appendOriginal refuses this row, and it is never again treated as its
    // original bytes.
    d->rows[size_t(i)].source = -1; // its bytes no longer say what it holds
    return record;
}

void BookmarkTable::deriveKinds() {
    // Only decoded entries can have changed (the others get their kind when decoded); nothing
    // is copied unless one has.
    const auto stale = [](const BookmarkRecord& e) { return e.Kind != KindOfUrl(e.Url); };
    // Reading through a const view does not detach; the copy happens only once some Kind is
    // actually stale.
    const auto& decoded = std::as_const(d)->decoded;
    if (std::none_of(decoded.begin(), decoded.end(), stale)) return;
    for (BookmarkRecord& e : d->decoded)
        e.Kind = KindOfUrl(e.Url);
}

void BookmarkTable::resize(int upper) {
    // Upper index 5 keeps rows 0..5, so six rows.
    d->rows.resize(size_t(upper) + 1);
}

void BookmarkTable::clear() {
    // A fresh Shared rather than clearing in place, so other copies that share the old data keep
    // it.
    d = new Shared;
    d->rows.resize(1);
}

void BookmarkTable::reserve(int upper) {
    d->rows.reserve(size_t(upper) + 1);
}

void BookmarkTable::append(BookmarkRecord record) {
    Row row;
    row.record = qint32(d->decoded.size());
    d->decoded.push_back(std::move(record));
    d->rows.push_back(row);
}

bool BookmarkTable::appendOriginal(const BookmarkTable& from, int i, qint16 level) {
    const Row& row = from.d->rows.at(size_t(i));
    if (row.source < 0) return false;
    const QByteArray& bytes = from.d->sources.at(row.source);
    Shared& mine = *d;
    // Searches backwards for the same buffer, meaning the same data pointer and size, so a source
    // already shared is not stored twice.
    int source = int(mine.sources.size()) - 1;
    while (source >= 0 && !(mine.sources.at(source).constData() == bytes.constData() &&
                            mine.sources.at(source).size() == bytes.size()))
        --source;
    if (source < 0) {
        mine.sources.append(bytes);
        source = int(mine.sources.size()) - 1;
    }
    // A record index of -1 means the row is decoded on its first at().
    mine.rows.push_back(Row{row.begin, row.end, source, -1, level});
    return true;
}

int BookmarkTable::addSource(const QByteArray& bytes) {
    // Row offsets are qint32, so larger buffers are refused with -1.
    if (bytes.size() > std::numeric_limits<qint32>::max()) return -1;
    d->sources.append(bytes);
    return int(d->sources.size()) - 1;
}

bool BookmarkTable::sourceLines(int i, QByteArrayView& lines) const {
    const Row& row = d->rows.at(size_t(i));
    // A row without a source, such as one added by resize(), gives an empty view and true.
    if (row.record >= 0) return false;
    lines = row.source < 0
                ? QByteArrayView()
                : QByteArrayView(d->sources.at(row.source)).sliced(row.begin, row.end - row.begin);
    return true;
}

bool BookmarkTable::operator==(const BookmarkTable& other) const {
    // Comparing at() decodes every entry of both tables.
    if (upperIndex() != other.upperIndex()) return false;
    for (int i = 0; i <= upperIndex(); ++i)
        if (!(at(i) == other.at(i))) return false;
    return true;
}
