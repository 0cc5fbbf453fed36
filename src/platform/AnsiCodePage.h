#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// The single-byte code page of the program's text files and generated pages (windows-1253).
// Table driven, so that large files decode, encode and compare at the speed of a copy.
//
// The few bytes the code page leaves undefined read as the Latin-1 character of the same
// number and are written back as that byte: loading and saving a file keeps every byte.
namespace AnsiCodePage {
inline constexpr const char* Name = "windows-1253";

QString decode(QByteArrayView bytes);
// A character the code page lacks is written as "?" (one for a character outside the basic
// plane too).
QByteArray encode(QStringView text);
// encode(text) appended to `out`, without a buffer of its own.
void appendEncoded(QByteArray& out, QStringView text);
// Whether the code page has the character (U+0000 included).
bool hasCharacter(QChar c);
// Whether the code page gives the byte a character of its own.
bool isDefined(unsigned char byte);
// The byte of the upper-case form of the character a byte stands for (the byte itself for
// characters without case, whose upper case the code page lacks, and undefined bytes).
unsigned char upperByte(unsigned char byte);
// Equal bytes, letters compared without regard to case.
bool equalIgnoringCase(const char* a, const char* b, qsizetype length);
} // namespace AnsiCodePage
