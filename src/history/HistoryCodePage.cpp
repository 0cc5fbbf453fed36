/*
 * Converts between one single-byte code page and UTF-16 through lookup tables built once, on first
 * use. decode and encode map one byte to one code unit, so text and bytes keep the same length.
 * hasCharacter and isDefined tell which characters and bytes the code page covers. upperByte and
 * equalIgnoringCase compare bytes without regard to case through the upper table.
 */
#include "history/HistoryCodePage.h"

#include <QStringDecoder>
#include <array>
#include <vector>

namespace {

struct Tables {
    std::array<char16_t, 256> toUnicode{};
    std::vector<unsigned char> fromUnicode; // 0: not in the code page (except for U+0000)
    std::array<unsigned char, 256> upper{};

    // fromUnicode has one entry per UTF-16 code unit, so any char16_t indexes it directly.
    Tables() : fromUnicode(65536, 0) {
        QStringDecoder decoder(HistoryCodePage::Name);
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            // Latin-1 when the system knows no such code page.
            char16_t u = decoder.isValid() ? char16_t(QChar::ReplacementCharacter) : char16_t(b);
            // Bytes below 0x80 are taken as ASCII whatever the decoder says. A byte that decodes
            // to anything but one code unit stays the replacement character.
            if (b < 0x80) {
                u = char16_t(b);
            } else if (decoder.isValid()) {
                const QString s = decoder.decode(QByteArrayView(&byte, 1));
                // Resetting keeps a byte that starts an unfinished sequence from changing how the
                // next byte decodes.
                decoder.resetState();
                if (s.size() == 1) u = s.at(0).unicode();
            }
            toUnicode[size_t(b)] = u;
            // The first byte found for a character wins, so a character reached by two bytes
            // encodes to the lower one.
            if (u != QChar::ReplacementCharacter && fromUnicode[u] == 0)
                fromUnicode[u] = static_cast<unsigned char>(b);
        }
        for (int b = 0; b < 256; ++b) {
            upper[size_t(b)] = static_cast<unsigned char>(b);
            const char16_t u = toUnicode[size_t(b)];
            if (u == QChar::ReplacementCharacter) continue;
            const char16_t up = QChar(u).toUpper().unicode();
            // A byte stays its own upper form when its uppercase is itself or has no byte in the
            // code page.
            if (up != u && fromUnicode[up] != 0) upper[size_t(b)] = fromUnicode[up];
        }
    }
};

const Tables& tables() {
    // Built once, on the first call; the function-local static makes that first initialization
    // safe across threads.
    static const Tables t;
    return t;
}

} // namespace

namespace HistoryCodePage {

QString decode(QByteArrayView bytes) {
    const auto& table = tables().toUnicode;
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    for (const char c : bytes)
        *out++ = table[static_cast<unsigned char>(c)];
    return text;
}

QByteArray encode(QStringView text) {
    QByteArray bytes(text.size(), Qt::Uninitialized);
    const auto& table = tables().fromUnicode;
    char* out = bytes.data();
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            *out++ = char(u);
        } else {
            // Characters the code page lacks become '?'. U+0000 is below 0x80 and is written as
            // byte 0.
            const unsigned char b = table[u];
            *out++ = b ? char(b) : '?';
        }
    }
    return bytes;
}

bool hasCharacter(QChar c) {
    // U+0000 is checked on its own because a zero entry in fromUnicode means the character is
    // missing.
    return c.unicode() == 0 || tables().fromUnicode[c.unicode()] != 0;
}

bool isDefined(unsigned char byte) {
    return tables().toUnicode[byte] != QChar::ReplacementCharacter;
}

unsigned char upperByte(unsigned char byte) {
    return tables().upper[byte];
}

bool equalIgnoringCase(const char* a, const char* b, qsizetype length) {
    const auto& upper = tables().upper;
    for (qsizetype i = 0; i < length; ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        // Bytes match when they are identical or their upper forms agree. Exactly length bytes are
        // compared, and a NUL does not stop the loop.
        if (x != y && upper[x] != upper[y]) return false;
    }
    return true;
}

} // namespace HistoryCodePage
