// The bookmark file ("ndf3"): the entries read at once and read in small pieces must be the
// same, the written file reads back to itself, the Bookmarks menu built from what was read
// holds every entry once, and decoded entries write the bytes they were read from.

#include "FuzzSupport.h"

#include "bookmarks/BookmarkFile.h"
#include "bookmarks/BookmarkMenuModel.h"

#include <QIODevice>
#include <cstring>

namespace {

// A file that hands out at most `step` bytes per read, as a slow disk or a pipe might.
class TrickleFile : public QIODevice {
public:
    TrickleFile(const QByteArray& bytes, qint64 step) : m_bytes(bytes), m_step(step) {
        open(QIODevice::ReadOnly);
    }
    qint64 size() const override { return m_bytes.size(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override {
        const qint64 n = qMin(qMin(maxSize, m_step), m_bytes.size() - pos());
        std::memcpy(data, m_bytes.constData() + pos(), size_t(n));
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qint64 m_step;
};

const QString kHeader = BookmarkFile::Header(QStringLiteral("Fuzz"), false);

// Every item of the menu once; the menu is a tree over the table's entries.
int walk(const BookmarkMenuModel& menu, int parent, int depth) {
    FUZZ_CHECK(depth <= BookmarkMenuModel::MaxLevel + 1);
    int items = 0;
    for (const MenuItemSpec& item : menu.children(parent)) {
        ++items;
        FUZZ_CHECK(item.id >= 1 && item.id <= menu.entryCount());
        FUZZ_CHECK(menu.parentOf(item.id) == parent);
        if (item.hasChildren) items += walk(menu, item.id, depth + 1);
    }
    return items;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = Fuzz::Bytes(data, size);

    BookmarkTable whole;
    const bool read = BookmarkFile::ReadEntries(bytes, whole, 0);
    const QByteArray written = BookmarkFile::Write(whole, kHeader);

    // Pieces of 1, 7 and 61 bytes end inside lines, inside "lev=" and inside the scanner's
    // 64-byte blocks.
    for (const qint64 step : {1, 7, 61}) {
        if (step == 1 && size > 4096) continue;
        BookmarkTable pieces;
        TrickleFile file(bytes, step);
        FUZZ_CHECK(BookmarkFile::ReadEntries(file, pieces, 0) == read);
        FUZZ_CHECK(pieces.upperIndex() == whole.upperIndex());
        FUZZ_CHECK(BookmarkFile::Write(pieces, kHeader) == written);
    }

    // A merge: the keys before the first entry go to the last entry already there.
    BookmarkTable merged;
    merged.append(BookmarkRecord{});
    merged.append(BookmarkRecord{});
    BookmarkFile::ReadEntries(bytes, merged, merged.upperIndex());

    if (!read) return 0;
    // Written, read and written again, the file stays as it is. (Once only, a value may lose
    // the end it had: a line feed is written as a space, which reading then drops.)
    BookmarkTable back;
    FUZZ_CHECK(BookmarkFile::ReadEntries(written, back, 0));
    FUZZ_CHECK(back.upperIndex() == whole.upperIndex());
    for (int i = 1; i <= whole.upperIndex(); ++i)
        FUZZ_CHECK(back.levelOf(i) == whole.levelOf(i));
    const QByteArray rewritten = BookmarkFile::Write(back, kHeader);
    BookmarkTable again;
    FUZZ_CHECK(BookmarkFile::ReadEntries(rewritten, again, 0));
    FUZZ_CHECK(BookmarkFile::Write(again, kHeader) == rewritten);

    // Entries taken over at other depths (as the editor moves them) write as their texts do.
    BookmarkTable moved, movedTexts;
    for (int i = 1; i <= back.upperIndex(); ++i) {
        const qint16 level = qint16(i % 3 + 1);
        FUZZ_CHECK(moved.appendOriginal(back, i, level));
        BookmarkRecord record = back.at(i);
        record.Level = level;
        movedTexts.append(record);
    }
    FUZZ_CHECK(BookmarkFile::Write(moved, kHeader) == BookmarkFile::Write(movedTexts, kHeader));

    if (const auto menu = BookmarkMenuModel::build(whole)) {
        if (menu->entryCount() > 0) FUZZ_CHECK(walk(*menu, -1, 0) == menu->entryCount());
    }
    // Every entry decoded (as the menu and the editor see them) writes the same bytes: the
    // code page keeps every byte.
    for (int i = 1; i <= whole.upperIndex(); ++i)
        (void)whole.at(i);
    FUZZ_CHECK(BookmarkFile::Write(whole, kHeader) == written);
    return 0;
}
