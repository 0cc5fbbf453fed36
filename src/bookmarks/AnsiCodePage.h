#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// The single-byte code page of the program's text files and generated pages (windows-1253).
// Table driven, so that large files decode and encode at the speed of a copy.
namespace AnsiCodePage {
inline constexpr const char* Name = "windows-1253";

QString decode(QByteArrayView bytes);
// A character the code page lacks is written as "?".
QByteArray encode(QStringView text);
// Whether the code page has the character.
bool hasCharacter(QChar c);
} // namespace AnsiCodePage
