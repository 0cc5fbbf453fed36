#include "bookmarks/BookmarkFile.h"

#include "bookmarks/AnsiCodePage.h"

#include <cmath>
#include <cstring>

namespace {

QByteArrayView trimSpaces(QByteArrayView line) {
    qsizetype b = 0, e = line.size();
    while (b < e && line[b] == ' ')
        ++b;
    while (e > b && line[e - 1] == ' ')
        --e;
    return line.sliced(b, e - b);
}

char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c + 32) : c;
}

// The field a key selects: 0 lev, 1 ttl, 2 url, 3 com, 4 dat, -1 none.
int keyOf(QByteArrayView line) {
    if (line.size() < 4 || line[3] != '=') return -1;
    const char k[3] = {lower(line[0]), lower(line[1]), lower(line[2])};
    static const char* const keys[] = {"lev", "ttl", "url", "com", "dat"};
    for (int i = 0; i < 5; ++i)
        if (std::memcmp(k, keys[i], 3) == 0) return i;
    return -1;
}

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

void appendValue(QByteArray& out, const char* key, const QString& value) {
    out.append(key, 4);
    const qsizetype at = out.size();
    out.append(AnsiCodePage::encode(value));
    for (qsizetype i = at; i < out.size(); ++i)
        if (out[i] == '\r' || out[i] == '\n') out[i] = ' ';
    out.append("\r\n", 2);
}

} // namespace

namespace BookmarkFile {

QString Header(const QString& userName, bool alternate) {
    QString header = HeaderStart + userName + QLatin1Char('>');
    if (alternate) header += QStringLiteral(" (alternate file)");
    return header;
}

bool ParseLevel(QStringView value, qint16& level) {
    return parseLevelBytes(AnsiCodePage::encode(value.trimmed()), level);
}

bool ReadEntries(QByteArrayView bytes, BookmarkTable& table, int start) {
    int current = start;
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    while (p < end) {
        const char* cr = static_cast<const char*>(std::memchr(p, '\r', size_t(end - p)));
        const char* lineEnd = cr ? cr : end;
        const QByteArrayView line = trimSpaces(QByteArrayView(p, lineEnd - p));
        p = lineEnd;
        if (p < end) {
            ++p; // the CR
            if (p < end && *p == '\n') ++p;
        }
        const int key = keyOf(line);
        if (key < 0) continue;
        const QByteArrayView value = line.sliced(4);
        if (key == 0) {
            qint16 level = 1;
            if (!parseLevelBytes(value, level)) return false;
            BookmarkRecord record;
            record.Level = level;
            table.append(std::move(record));
            current = table.upperIndex();
            continue;
        }
        BookmarkRecord& entry = table[current];
        QString text = AnsiCodePage::decode(value);
        switch (key) {
        case 1:
            entry.Title = std::move(text);
            break;
        case 2:
            entry.Url = std::move(text);
            break;
        case 3:
            entry.Comment = std::move(text);
            break;
        default:
            entry.Data = std::move(text);
            break;
        }
    }
    return true;
}

QByteArray Write(const BookmarkTable& table, const QString& header) {
    QByteArray out;
    const int upper = table.upperIndex();
    out.reserve(qsizetype(upper) * 96 + 128);
    QByteArray first = AnsiCodePage::encode(header);
    first.replace('\r', ' ').replace('\n', ' ');
    out.append(first);
    out.append("\r\nformat=ndf3\r\nparam=\r\ntag=\r\n\r\n");
    for (int i = 1; i <= upper; ++i) {
        const BookmarkRecord& e = table.at(i);
        out.append("lev=");
        out.append(QByteArray::number(e.Level));
        out.append("\r\n");
        appendValue(out, "ttl=", e.Title);
        appendValue(out, "url=", e.Url);
        if (!e.Comment.isEmpty()) appendValue(out, "com=", e.Comment);
        if (!e.Data.isEmpty()) appendValue(out, "dat=", e.Data);
    }
    return out;
}

} // namespace BookmarkFile
