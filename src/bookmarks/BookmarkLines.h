#pragma once

#include <QByteArrayView>
#include <cstring>

// The lines of the bookmark file: a line ends at CR LF, at a lone CR, at a lone LF or at the
// end of the file; leading and trailing spaces do not count; a line "key=value" with one of the
// five keys (compared without case) gives a field, every other line is ignored.
namespace BookmarkLines {

enum Key { Level = 0, Title = 1, Url = 2, Comment = 3, Data = 4, None = -1 };

QByteArrayView TrimSpaces(QByteArrayView line);
Key KeyOf(QByteArrayView trimmedLine);

// Whether the bytes hold no more than a data file's header: its first line, "format=",
// "param=" and "tag=" lines and blank lines. A file that holds more and gives no entry could
// not be read, and a save must not replace it.
bool HeaderOnly(QByteArrayView bytes);

// Calls field(key, value) for each line of bytes that has a key, in order.
template <typename Field> void ForEachField(QByteArrayView bytes, Field&& field) {
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    // The next CR and the next LF, each searched for again only once it has been passed.
    const char* cr = p;
    const char* lf = p;
    const auto next = [end](const char* from, char c) {
        const void* found = std::memchr(from, c, size_t(end - from));
        return found ? static_cast<const char*>(found) : end;
    };
    while (p < end) {
        if (cr < p || (cr == p && *cr != '\r')) cr = next(p, '\r');
        if (lf < p || (lf == p && *lf != '\n')) lf = next(p, '\n');
        const char* eol = cr < lf ? cr : lf;
        const QByteArrayView line = TrimSpaces(QByteArrayView(p, eol));
        const Key key = KeyOf(line);
        if (key != None) field(key, line.sliced(4));
        if (eol == end) break;
        p = eol + 1;
        if (*eol == '\r' && p < end && *p == '\n') ++p;
    }
}

} // namespace BookmarkLines
