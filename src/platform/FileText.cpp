#include "platform/FileText.h"

#include <QStringDecoder>
#include <array>
#include <cstring>

namespace {

// windows-1253 to UTF-16, built once from the system's converter (Latin-1 where it leaves a
// byte undefined or lacks the code page).
const std::array<char16_t, 256>& legacyTable() {
    static const auto table = [] {
        std::array<char16_t, 256> t{};
        QStringDecoder decoder(FileText::LegacyCodePage);
        for (int b = 0; b < 256; ++b) {
            t[size_t(b)] = char16_t(b);
            if (b < 0x80 || !decoder.isValid()) continue;
            const char byte = char(b);
            const QString s = decoder.decode(QByteArrayView(&byte, 1));
            decoder.resetState();
            if (s.size() == 1 && s.at(0) != QChar::ReplacementCharacter)
                t[size_t(b)] = s.at(0).unicode();
        }
        return t;
    }();
    return table;
}

// The index of the first byte at or after `i` that is not ASCII, or `n`.
qsizetype skipAscii(const unsigned char* p, qsizetype i, qsizetype n) {
    // Eight bytes at a time while they are all below 0x80.
    while (i + 8 <= n) {
        quint64 word;
        std::memcpy(&word, p + i, 8);
        if (word & 0x8080808080808080ULL) break;
        i += 8;
    }
    while (i < n && p[i] < 0x80)
        ++i;
    return i;
}

} // namespace

namespace FileText {

bool isAscii(QByteArrayView bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    return skipAscii(p, 0, bytes.size()) == bytes.size();
}

bool isUtf8(QByteArrayView bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while ((i = skipAscii(p, i, n)) < n) {
        const unsigned char lead = p[i];
        int more;
        unsigned char low = 0x80, high = 0xBF; // the allowed range of the second byte
        if (lead >= 0xC2 && lead <= 0xDF) {
            more = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            more = 2;
            if (lead == 0xE0) low = 0xA0;  // no overlong forms
            if (lead == 0xED) high = 0x9F; // no surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            more = 3;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F; // nothing past U+10FFFF
        } else {
            return false;
        }
        if (n - i <= more) return false;
        if (p[i + 1] < low || p[i + 1] > high) return false;
        for (int k = 2; k <= more; ++k)
            if ((p[i + k] & 0xC0) != 0x80) return false;
        i += more + 1;
    }
    return true;
}

QString decodeLegacy(QByteArrayView bytes) {
    if (isAscii(bytes)) return QString::fromLatin1(bytes);
    const auto& table = legacyTable();
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    for (const char c : bytes)
        *out++ = table[static_cast<unsigned char>(c)];
    return text;
}

QString decode(QByteArrayView bytes) {
    if (isAscii(bytes)) return QString::fromLatin1(bytes);
    return isUtf8(bytes) ? QString::fromUtf8(bytes) : decodeLegacy(bytes);
}

void appendEncoded(QByteArray& out, QStringView text) {
    const qsizetype at = out.size();
    out.resize(at + text.size() * 3);
    auto* begin = reinterpret_cast<unsigned char*>(out.data() + at);
    unsigned char* p = begin;
    const char16_t* in = text.utf16();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t u = in[i];
        if (u < 0x80) {
            *p++ = static_cast<unsigned char>(u);
            continue;
        }
        if (u < 0x800) {
            *p++ = static_cast<unsigned char>(0xC0 | (u >> 6));
            *p++ = static_cast<unsigned char>(0x80 | (u & 0x3F));
            continue;
        }
        if (QChar::isSurrogate(u)) {
            if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(in[i + 1])) {
                u = QChar::surrogateToUcs4(char16_t(u), in[++i]);
                // Four bytes for two units: within the three a unit that were made room for.
                *p++ = static_cast<unsigned char>(0xF0 | (u >> 18));
                *p++ = static_cast<unsigned char>(0x80 | ((u >> 12) & 0x3F));
                *p++ = static_cast<unsigned char>(0x80 | ((u >> 6) & 0x3F));
                *p++ = static_cast<unsigned char>(0x80 | (u & 0x3F));
                continue;
            }
            u = QChar::ReplacementCharacter;
        }
        *p++ = static_cast<unsigned char>(0xE0 | (u >> 12));
        *p++ = static_cast<unsigned char>(0x80 | ((u >> 6) & 0x3F));
        *p++ = static_cast<unsigned char>(0x80 | (u & 0x3F));
    }
    out.truncate(at + (p - begin));
}

QByteArray encode(QStringView text) {
    QByteArray bytes;
    appendEncoded(bytes, text);
    return bytes;
}

void appendAsUtf8(QByteArray& out, QByteArrayView stored) {
    if (isUtf8(stored))
        out.append(stored);
    else
        appendEncoded(out, decodeLegacy(stored));
}

qsizetype fittingLength(QByteArrayView utf8, qsizetype max) {
    if (max <= 0) return 0;
    if (utf8.size() <= max) return utf8.size();
    // The byte after the cut must begin a character: step back over continuation bytes, to the
    // start of the character they belong to (at most three of them).
    qsizetype n = max;
    for (int k = 0; k < 3 && n > 0 && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80; ++k)
        --n;
    return n;
}

} // namespace FileText
