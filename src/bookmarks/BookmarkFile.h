#pragma once

#include "bookmarks/BookmarkRecord.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The "ndf3" bookmark file: a five-line header, then for each entry "lev=", "ttl=", "url=",
// and "com=" / "dat=" when not empty. Text in the program's code page, CR LF line ends.
namespace BookmarkFile {

inline const QString Format = QStringLiteral("ndf3");
inline const QString HeaderStart = QStringLiteral("Quorvex Kelvane Browser <User Bookmarks for ");

// The first line: "Quorvex Kelvane Browser <User Bookmarks for NAME>", and " (alternate file)"
// after it for a file saved under an explicit name.
QString Header(const QString& userName, bool alternate);

// Reads the entry lines of a file's bytes into the table, starting from entry `start` (keys
// before the first "lev=" line go into that entry). A line ends at CR LF or at a lone CR;
// leading and trailing spaces are removed; keys compare without case; unknown lines are
// ignored. Returns false when a level does not fit in 16 bits (the file is unusable); the
// table then holds what was read so far.
bool ReadEntries(QByteArrayView bytes, BookmarkTable& table, int start);

// The level of a "lev=" value: a number rounded half to even, 1 when not numeric.
// False when the number does not fit in 16 bits.
bool ParseLevel(QStringView value, qint16& level);

// The whole file. Line breaks inside values become spaces, so a value cannot start a line.
QByteArray Write(const BookmarkTable& table, const QString& header);

} // namespace BookmarkFile
