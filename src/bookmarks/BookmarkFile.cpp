#include "bookmarks/BookmarkFile.h"

#include "bookmarks/BookmarkLines.h"
#include "bookmarks/EntryScanner.h"
#include "platform/FileText.h"

#include <QIODevice>
#include <charconv>

#include <cmath>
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
    for (int i = 1; i <= upper; ++i) {
        char level[8];
        const auto written = std::to_chars(level, level + sizeof level, table.levelOf(i)).ptr;
        out.append("lev=", 4);
        out.append(level, written - level);
        out.append("\r\n", 2);
        QByteArrayView lines;
        if (table.sourceLines(i, lines)) {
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
    return out;
}

} // namespace BookmarkFile
