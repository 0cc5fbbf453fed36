#pragma once

#include <QByteArrayView>
#include <cstring>

// The lines of the bookmark file: a line ends at CR LF, at a lone CR or at the end of the
// file; leading and trailing spaces do not count; a line "key=value" with one of the five
// keys (compared without case) gives a field, every other line is ignored.
namespace BookmarkLines {

enum Key { Level = 0, Title = 1, Url = 2, Comment = 3, Data = 4, None = -1 };

QByteArrayView TrimSpaces(QByteArrayView line);
Key KeyOf(QByteArrayView trimmedLine);

// Calls field(key, value) for each line of bytes that has a key, in order.
template <typename Field> void ForEachField(QByteArrayView bytes, Field&& field) {
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    while (p < end) {
        const char* cr = static_cast<const char*>(std::memchr(p, '\r', size_t(end - p)));
        const QByteArrayView line = TrimSpaces(QByteArrayView(p, cr ? cr : end));
        const Key key = KeyOf(line);
        if (key != None) field(key, line.sliced(4));
        if (!cr) break;
        p = cr + 1;
        if (p < end && *p == '\n') ++p;
    }
}

} // namespace BookmarkLines
