#include "bookmarks/BookmarkFile.h"

#include "bookmarks/BookmarkLines.h"
#include "bookmarks/EntryScanner.h"
#include "platform/FileText.h"

#include <QIODevice>
#include <charconv>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A decimal number with optional sign, fraction and exponent.
bool isNumeric(QByteArrayView v) {
    qsizetype i = 0;
    const qsizetype n = v.size();
    if (i < n && (v[i] == '+' || v[i] == '-')) ++i;
    bool digits = false;
    while (i < n && isDigit(v[i]))
        ++i, digits = true;
    if (i < n && v[i] == '.') {
        ++i;
        while (i < n && isDigit(v[i]))
            ++i, digits = true;
    }
    if (!digits) return false;
    if (i < n && (v[i] == 'e' || v[i] == 'E')) {
        ++i;
        if (i < n && (v[i] == '+' || v[i] == '-')) ++i;
        bool exp = false;
        while (i < n && isDigit(v[i]))
            ++i, exp = true;
        if (!exp) return false;
    }
    return i == n;
}

bool parseLevelBytes(QByteArrayView value, qint16& level) {
    // "lev= 2": spaces before the number do not count (those after it are gone with the line's).
    while (!value.isEmpty() && value.front() == ' ')
        value = value.sliced(1);
    // The common case: a few plain digits.
    if (!value.isEmpty() && value.size() <= 4) {
        int n = 0;
        bool plain = true;
        for (const char c : value) {
            if (!isDigit(c)) {
                plain = false;
                break;
            }
            n = n * 10 + (c - '0');
        }
        if (plain) {
            level = qint16(n);
            return true;
        }
    }
    if (!isNumeric(value)) {
        level = 1;
        return true;
    }
    bool ok = false;
    const double d = value.toByteArray().toDouble(&ok);
    if (!ok || !std::isfinite(d)) {
        // Too large to be a number at all.
        return false;
    }
    const double rounded = std::nearbyint(d); // halves to even
    if (rounded < -32768.0 || rounded > 32767.0) return false;
    level = qint16(rounded);
    return true;
}

// Appends key + the value that `appendText` writes + CR LF.
template <typename AppendText>
void appendField(QByteArray& out, const char* key, AppendText appendText) {
    out.append(key, 4);
    const qsizetype at = out.size();
    appendText(out);
    // A line break inside a value would end it early: it becomes a blank.
    char* text = out.data() + at; // one detach check, not one a character
    for (qsizetype i = 0, n = out.size() - at; i < n; ++i)
        if (text[i] == '\r' || text[i] == '\n') text[i] = ' ';
    out.append("\r\n", 2);
}

// Whether an entry's lines are exactly what the writer makes of them at `level`:
// "lev=", "ttl=" and "url=" lines, then "com=" and "dat=" lines with text, each ended by CR LF,
// without spaces around a value, in UTF-8 and with nothing else between them. Such an entry is
// copied as it is.
bool WrittenAsRead(QByteArrayView lines, qint16 level) {
    static const char* const keys[] = {"lev=", "ttl=", "url=", "com=", "dat="};
    const char* p = lines.data();
    const char* const end = p + lines.size();
    int key = 0;
    while (p < end) {
        if (end - p < 6) return false;
        // The next line's key: the first three in order, then what is left of the others.
        while (key < 5 && std::memcmp(p, keys[key], 4) != 0) {
            if (key < 3) return false;
            ++key;
        }
        if (key == 5) return false;
        const char* value = p + 4;
        const auto* cr = static_cast<const char*>(std::memchr(value, '\r', size_t(end - value)));
        if (!cr || cr + 1 == end || cr[1] != '\n') return false;
        const QByteArrayView text(value, cr);
        if (std::memchr(value, '\n', size_t(cr - value))) return false;
        if (key == 0) {
            char digits[8];
            const auto written = std::to_chars(digits, digits + sizeof digits, level).ptr;
            if (text != QByteArrayView(digits, written)) return false;
        } else if (text.isEmpty() ? key >= 3 : text.front() == ' ' || text.back() == ' ') {
            return false; // an empty comment or data line, or a value with spaces around it
        }
        ++key;
        p = cr + 2;
    }
    return key >= 3 && FileText::isUtf8(lines);
}

// Room for the entries a file of this size usually holds (they are rarely under 32 bytes).
void reserveFor(BookmarkTable& table, qint64 fileSize) {
    table.reserve(table.upperIndex() + int(qMin<qint64>(fileSize / 32, 1 << 22)));
}

} // namespace

namespace BookmarkFile {

QString Header(const QString& userName, bool alternate) {
    QString header = HeaderStart + userName + QLatin1Char('>');
    if (alternate) header += QStringLiteral(" (alternate file)");
    return header;
}

bool ParseLevel(QStringView value, qint16& level) {
    return parseLevelBytes(FileText::encode(value.trimmed()), level);
}

bool ParseLevel(QByteArrayView value, qint16& level) {
    return parseLevelBytes(value, level);
}

bool ReadEntries(const QByteArray& bytes, BookmarkTable& table, int start) {
    const int source = table.addSource(bytes);
    if (source < 0) return false;
    reserveFor(table, bytes.size());
    return EntryScanner(table, start, source).feed(bytes.constData(), bytes.size(), true);
}

bool ReadEntries(QIODevice& file, BookmarkTable& table, int start) {
    const qint64 size = file.size();
    // A pipe, or a file that does not tell its size (as some system files don't).
    if (file.isSequential() || size == 0) return ReadEntries(file.readAll(), table, start);
    if (size > std::numeric_limits<qint32>::max()) return false;
    // Read in pieces, each looked at while it is still in the cache.
    constexpr qint64 Piece = 64 * 1024;
    QByteArray bytes(size, Qt::Uninitialized);
    const int source = table.addSource(QByteArray());
    reserveFor(table, size);
    EntryScanner scanner(table, start, source);
    qsizetype got = 0;
    bool ok = true;
    while (ok && got < size) {
        const qint64 n = file.read(bytes.data() + got, qMin(Piece, size - got));
        if (n <= 0) {
            ok = n == 0; // 0: the file got shorter
            break;
        }
        got += n;
        ok = scanner.feed(bytes.constData(), got, false);
    }
    bytes.truncate(got);
    ok = ok && scanner.feed(bytes.constData(), got, true);
    table.setSource(source, bytes);
    return ok;
}

void EntryTexts(QByteArrayView lines, QByteArrayView texts[4]) {
    for (int f = 0; f < 4; ++f)
        texts[f] = QByteArrayView();
    BookmarkLines::ForEachField(lines, [&](BookmarkLines::Key key, QByteArrayView value) {
        if (key != BookmarkLines::Level) texts[key - 1] = value;
    });
}

QByteArray Write(const BookmarkTable& table, const QString& header) {
    QByteArray out;
    const int upper = table.upperIndex();
    out.reserve(qsizetype(upper) * 96 + 128);
    QByteArray first = FileText::encode(header);
    first.replace('\r', ' ').replace('\n', ' ');
    out.append(first);
    out.append("\r\nformat=ndf3\r\nparam=\r\ntag=\r\n\r\n");
    static const char* const keys[] = {"ttl=", "url=", "com=", "dat="};
    // Entries that are written as they were read, one after the other in their file, are
    // copied as one piece.
    QByteArrayView run;
    const auto endRun = [&] {
        out.append(run);
        run = QByteArrayView();
    };
    for (int i = 1; i <= upper; ++i) {
        QByteArrayView lines;
        const bool read = table.sourceLines(i, lines);
        if (read && WrittenAsRead(lines, table.levelOf(i))) {
            if (!run.isEmpty() && run.data() + run.size() == lines.data())
                run = QByteArrayView(run.data(), run.size() + lines.size());
            else {
                endRun();
                run = lines;
            }
            continue;
        }
        endRun();
        char level[8];
        const auto written = std::to_chars(level, level + sizeof level, table.levelOf(i)).ptr;
        out.append("lev=", 4);
        out.append(level, written - level);
        out.append("\r\n", 2);
        if (read) {
            // Never decoded, so unchanged: its texts are written as they were read (a text from
            // an older file in its single-byte code page becomes UTF-8).
            QByteArrayView raw[4];
            EntryTexts(lines, raw);
            for (int f = 0; f < 4; ++f)
                if (f < 2 || !raw[f].isEmpty())
                    appendField(out, keys[f],
                                [&](QByteArray& o) { FileText::appendAsUtf8(o, raw[f]); });
            continue;
        }
        const BookmarkRecord& e = table.at(i);
        const QString* texts[] = {&e.Title, &e.Url, &e.Comment, &e.Data};
        for (int f = 0; f < 4; ++f)
            if (f < 2 || !texts[f]->isEmpty())
                appendField(out, keys[f],
                            [&](QByteArray& o) { FileText::appendEncoded(o, *texts[f]); });
    }
    endRun();
    return out;
}

} // namespace BookmarkFile
