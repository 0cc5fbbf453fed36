#pragma once

#include "bookmarks/BookmarkTable.h"

#include <QByteArrayView>
#include <optional>

// Finds the entries of a bookmark file's bytes as they arrive, so each piece is looked at
// while it is still in the processor's cache. Only the "lev=" lines are read here: they are
// found by searching for "l??=" 16 bytes at a time, not line by line, and an entry's other
// lines are read when the entry is first asked for. Lines before the first entry are read
// whole; their keys change entry `start`.
class EntryScanner {
public:
    EntryScanner(BookmarkTable& table, int start, int source)
        : m_table(table), m_start(start), m_source(source) {}

    // data[0, available) has arrived (data may have moved since the last call, the bytes
    // before `available` may not change); final: that is all of it. False when a level does
    // not fit in 16 bits: the table then holds the entries before it.
    bool feed(const char* data, qsizetype available, bool final);

private:
    // A "lev=" line: where it starts, its "=", and how far its end has been looked for.
    struct Pending {
        qsizetype lineStart, equals, searched;
    };
    bool plainLevel(qsizetype i);
    bool candidate(qsizetype i);
    bool levelValue(Pending line);
    bool levelLine(qsizetype lineStart, qsizetype valueStart, qsizetype valueEnd);
    void keysBeforeEntries(qsizetype end);

    BookmarkTable& m_table;
    const int m_start;
    const int m_source;
    const char* m_data = nullptr;
    qsizetype m_available = 0;
    bool m_final = false;
    qsizetype m_scanned = 0;          // bytes searched for "l??="
    std::optional<Pending> m_pending; // a "lev=" line whose end had not arrived
    bool m_own = false;               // whether an entry of this file has started
};
