/*
 * Converts between bytes in the single-byte code page named in the header and UTF-16 text, using
 * two lookup tables. The tables are built once, on first use, from Qt's decoder. decode maps each
 * byte through one table, with a shortcut for pure ASCII, and encode maps each UTF-16 unit through
 * the other. hasCharacter asks the reverse table.
 */
#include "bookmarks/AnsiCodePage.h"

#include <QStringDecoder>
#include <array>
#include <vector>

namespace {

struct Tables {
    std::array<char16_t, 256> toUnicode{};
    std::vector<unsigned char> fromUnicode; // 0 = not in the code page (except for U+0000)

    // One reverse entry for each of the 65536 UTF-16 code units.
    Tables() : fromUnicode(65536, 0) {
        QStringDecoder decoder(AnsiCodePage::Name);
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            char16_t u = char16_t(b); // Latin-1 when the system knows no such code page
            if (decoder.isValid()) {
                const QString s = decoder.decode(QByteArrayView(&byte, 1));
                // Each byte is decoded on its own; resetting keeps one byte's decoder state from
                // affecting the next.
                decoder.resetState();
                if (s.size() == 1 && s.at(0) != QChar::ReplacementCharacter) u = s.at(0).unicode();
            }
            toUnicode[size_t(b)] = u;
            // When two bytes decode to the same character, the lower byte is kept for encoding.
            if (fromUnicode[u] == 0) fromUnicode[u] = static_cast<unsigned char>(b);
        }
    }
};

const Tables& tables() {
    // Built on the first call; a function-local static is initialized only once, even across
    // threads.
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
    // ASCII bytes are the same characters in Latin-1, so no table is needed.
    if (isAscii(bytes)) return QString::fromLatin1(bytes);
    const auto& table = tables().toUnicode;
    // One UTF-16 unit per byte, so the text has exactly as many units as there are bytes.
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
            const unsigned char b = table[u];
            *out++ = b ? char(b) : '?';
        }
    }
    return bytes;
}

bool hasCharacter(QChar c) {
    return c.unicode() == 0 || tables().fromUnicode[c.unicode()] != 0;
}

} // namespace AnsiCodePage
