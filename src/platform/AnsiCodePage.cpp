/*
 * Converts between the code page and UTF-16 through tables built once, on first use. decode reads
 * byte to character and appendEncoded reads character to byte. upperByte and equalIgnoringCase
 * read a third table that maps each byte to the byte of its upper case.
 */
#include "platform/AnsiCodePage.h"

#include <QStringDecoder>
#include <array>
#include <vector>

namespace {

struct Tables {
    std::array<char16_t, 256> toUnicode{};
    std::array<bool, 256> defined{};
    std::vector<unsigned char> fromUnicode; // 0: not in the code page (except for U+0000)
    std::array<unsigned char, 256> upper{};

    Tables() : fromUnicode(65536, 0) {
        QStringDecoder decoder(AnsiCodePage::Name);
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            char16_t u = char16_t(b); // Latin-1 when undefined or the system lacks the code page
            // Bytes below 0x80 are ASCII in the code page. When the decoder cannot be made, every
            // byte counts as defined and reads as Latin-1.
            bool known = b < 0x80 || !decoder.isValid();
            if (b >= 0x80 && decoder.isValid()) {
                const QString s = decoder.decode(QByteArrayView(&byte, 1));
                // The reset keeps a byte that decoded to nothing complete from affecting the next
                // byte.
                decoder.resetState();
                if (s.size() == 1 && s.at(0) != QChar::ReplacementCharacter) {
                    u = s.at(0).unicode();
                    known = true;
                }
            }
            toUnicode[size_t(b)] = u;
            defined[size_t(b)] = known;
        }
        // Defined bytes first, so an undefined byte never takes a character of the code page.
        for (const bool pass : {true, false})
            for (int b = 0; b < 256; ++b)
                if (defined[size_t(b)] == pass && fromUnicode[toUnicode[size_t(b)]] == 0)
                    fromUnicode[toUnicode[size_t(b)]] = static_cast<unsigned char>(b);
        for (int b = 0; b < 256; ++b) {
            upper[size_t(b)] = static_cast<unsigned char>(b);
            if (!defined[size_t(b)]) continue;
            const char16_t u = toUnicode[size_t(b)];
            const char16_t up = QChar(u).toUpper().unicode();
            // A case change is taken only when the code page can write the result back; otherwise
            // the byte maps to itself. Example: 'a' (0x61) gets 0x41.
            if (up != u && fromUnicode[up] != 0) upper[size_t(b)] = fromUnicode[up];
        }
    }
};

const Tables& tables() {
    // A function-local static is initialised once, even when several threads call at the same
    // time.
    static const Tables t;
    return t;
}

bool isAscii(QByteArrayView bytes) {
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

} // namespace

namespace AnsiCodePage {

QString decode(QByteArrayView bytes) {
    // Latin-1 and the code page agree below 0x80, so all-ASCII input skips the table.
    if (isAscii(bytes)) return QString::fromLatin1(bytes);
    const auto& table = tables().toUnicode;
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    for (const char c : bytes)
        *out++ = table[static_cast<unsigned char>(c)];
    return text;
}

void appendEncoded(QByteArray& out, QStringView text) {
    const qsizetype at = out.size();
    // Grows by the worst case of one byte per UTF-16 unit, then truncates to what was written,
    // which is one byte less for each surrogate pair.
    out.resize(at + text.size());
    const auto& table = tables().fromUnicode;
    char* begin = out.data() + at;
    char* end = begin;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u < 0x80) {
            *end++ = char(u);
            continue;
        }
        // A character outside the basic plane is one "?", not two.
        if (QChar::isHighSurrogate(u) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ++i;
        const unsigned char b = table[u];
        *end++ = b ? char(b) : '?';
    }
    out.truncate(at + (end - begin));
}

QByteArray encode(QStringView text) {
    QByteArray bytes;
    appendEncoded(bytes, text);
    return bytes;
}

bool hasCharacter(QChar c) {
    // U+0000 is checked on its own because a 0 in fromUnicode also means "absent".
    return c.unicode() == 0 || tables().fromUnicode[c.unicode()] != 0;
}

bool isDefined(unsigned char byte) {
    return tables().defined[byte];
}

unsigned char upperByte(unsigned char byte) {
    return tables().upper[byte];
}

bool equalIgnoringCase(const char* a, const char* b, qsizetype length) {
    const auto& upper = tables().upper;
    for (qsizetype i = 0; i < length; ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        // Different bytes still match when both map to the same upper byte, such as 0x61 and 0x41.
        if (x != y && upper[x] != upper[y]) return false;
    }
    return true;
}

} // namespace AnsiCodePage
