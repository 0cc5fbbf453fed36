#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// The text of the program's files and generated pages: UTF-8.
//
// Files written before held windows-1253. Reading, a piece of text (a line or a field) that is
// valid UTF-8 is UTF-8, and any other is windows-1253, so those files read as they always did.
// The few bytes that code page leaves undefined read as the Latin-1 character of the same
// number.
namespace FileText {
inline constexpr const char* LegacyCodePage = "windows-1253";

bool isAscii(QByteArrayView bytes);
// Well-formed UTF-8: shortest forms, no surrogates, nothing past U+10FFFF.
bool isUtf8(QByteArrayView bytes);

// UTF-8 when the bytes are, else windows-1253.
QString decode(QByteArrayView bytes);
QString decodeLegacy(QByteArrayView bytes);

// UTF-8. A lone surrogate (no character of its own) is written as U+FFFD.
QByteArray encode(QStringView text);
// encode(text) appended to `out`, without a buffer of its own.
void appendEncoded(QByteArray& out, QStringView text);
// Stored bytes appended as UTF-8: as they are when they are UTF-8, else converted from
// windows-1253.
void appendAsUtf8(QByteArray& out, QByteArrayView stored);

// How many of the first `max` bytes of UTF-8 text can be kept without cutting a character.
qsizetype fittingLength(QByteArrayView utf8, qsizetype max);
} // namespace FileText
