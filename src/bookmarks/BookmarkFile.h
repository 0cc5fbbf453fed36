#pragma once

#include "bookmarks/BookmarkTable.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class QIODevice;

// The "ndf3" bookmark file: a five-line header, then for each entry "lev=", "ttl=", "url=",
// and "com=" / "dat=" when not empty. Text in UTF-8 (a field
// that is not valid UTF-8 reads as windows-1253, as older files were written), CR LF line ends.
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
// table then holds what was read so far. The table keeps the bytes and decodes an entry's
// texts when the entry is first asked for.
bool ReadEntries(const QByteArray& bytes, BookmarkTable& table, int start);
// The same from an open file, read in pieces; false also when the file cannot be read.
bool ReadEntries(QIODevice& file, BookmarkTable& table, int start);

// The texts of one entry's lines (its "lev=" line up to the next entry's): title, address,
// comment, data; of a key given twice the last counts.
void EntryTexts(QByteArrayView lines, QByteArrayView texts[4]);

// The level of a "lev=" value: a number rounded half to even, 1 when not numeric.
// False when the number does not fit in 16 bits.
bool ParseLevel(QStringView value, qint16& level);
// The same for a value in the file's bytes (spaces before the number are skipped).
bool ParseLevel(QByteArrayView value, qint16& level);

// The whole file. Line breaks inside values become spaces, so a value cannot start a line.
QByteArray Write(const BookmarkTable& table, const QString& header);

} // namespace BookmarkFile
