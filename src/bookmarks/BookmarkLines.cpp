/*
 * Byte-level helpers for the lines of a bookmark file: trimming spaces, recognising the five keys,
 * and telling whether a file holds nothing but a header.
 */
#include "bookmarks/BookmarkLines.h"

namespace BookmarkLines {

QByteArrayView TrimSpaces(QByteArrayView line) {
    // Only the space character is trimmed; tabs stay part of the line.
    qsizetype b = 0, e = line.size();
    while (b < e && line[b] == ' ')
        ++b;
    while (e > b && line[e - 1] == ' ')
        --e;
    return line.sliced(b, e - b);
}

Key KeyOf(QByteArrayView line) {
    // The '=' must be the fourth byte, so every key has three letters; a shorter line or one such
    // as "title=" gives None.
    if (line.size() < 4 || line[3] != '=') return None;
    // Lower case by setting 0x20; a byte that is not a letter cannot then match.
    const char a = char(line[0] | 0x20), b = char(line[1] | 0x20), c = char(line[2] | 0x20);
    switch (a) {
    case 'l':
        return b == 'e' && c == 'v' ? Level : None;
    case 't':
        return b == 't' && c == 'l' ? Title : None;
    case 'u':
        return b == 'r' && c == 'l' ? Url : None;
    case 'c':
        return b == 'o' && c == 'm' ? Comment : None;
    case 'd':
        return b == 'a' && c == 't' ? Data : None;
    default:
        return None;
    }
}

bool HeaderOnly(QByteArrayView bytes) {
    bool first = true;
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    while (p < end) {
        const char* eol = p;
        // CR and LF each end a line here, so CR LF leaves an empty line between them, which is
        // skipped like any other blank line.
        while (eol < end && *eol != '\r' && *eol != '\n')
            ++eol;
        QByteArrayView line = TrimSpaces(QByteArrayView(p, eol));
        while (!line.isEmpty() && line.back() == '\0') // the NUL a resource file ends with
            line.chop(1);
        if (!line.isEmpty()) {
            // The first non-blank line counts as the header line whatever it says; each later one
            // must start with one of the three keys, compared with case, unlike KeyOf.
            if (!first && !line.startsWith("format=") && !line.startsWith("param=") &&
                !line.startsWith("tag="))
                return false;
            first = false;
        }
        p = eol + 1;
    }
    return true;
}

} // namespace BookmarkLines
