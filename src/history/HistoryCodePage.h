#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// The single-byte code page of the history file's text fields (windows-1253), table driven so
// that a large history decodes, encodes and compares at the speed of a copy.
namespace HistoryCodePage {
inline constexpr const char* Name = "windows-1253";

// A byte the code page leaves undefined becomes U+FFFD.
QString decode(QByteArrayView bytes);
// A character the code page lacks becomes "?".
QByteArray encode(QStringView text);
// Whether the code page gives the byte a character.
bool isDefined(unsigned char byte);
// Whether the code page has the character (U+0000 included).
bool hasCharacter(QChar c);
// The byte of the upper-case form of the character a byte stands for (the byte itself for
// characters without case or whose upper case the code page lacks).
unsigned char upperByte(unsigned char byte);
// Equal bytes, letters compared without regard to case.
bool equalIgnoringCase(const char* a, const char* b, qsizetype length);
} // namespace HistoryCodePage
