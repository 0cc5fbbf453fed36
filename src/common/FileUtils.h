#pragma once

#include <QPixmap>
#include <QString>
#include <functional>

class QFontMetrics;

// Small file and text helpers shared by the whole program. None of them throws.

// True when the path names an existing file or folder. The error number is 0 for an ordinary
// existing file, -1 for an existing empty file, and otherwise the number of the failure (see
// KvErrors: FileNotFound, PermissionDenied, PathFileAccess, PathNotFound). An existing folder
// gives True with the number of the failed attempt to open it as a file (PathFileAccess). An
// empty path, or one that begins with a control character, gives False with 0.
bool FileExists(const QString& path, int& errorNumber);
bool FileExists(const QString& path);

// Reads the whole of a regular file of at most maxBytes into `bytes`. False, with the reason
// in `error`, for a missing or unreadable file and for anything that is not a regular file
// (a folder, a device such as /dev/zero, a named pipe, which is never waited on) or is larger
// than maxBytes.
bool ReadRegularFile(const QString& path, qint64 maxBytes, QByteArray& bytes,
                     QString* error = nullptr);

// The path with a trailing folder separator ("/"); an empty path gives "/".
QString AddBackslash(const QString& path);

// The first free name folder/kvt_<infix><00000..32000>.<extension>, or "" when all are taken.
QString MakeTempFileName(const QString& folder, const QString& infix, const QString& extension);

// The text without its surrounding spaces, shortened to fit maxWidth (in the units of
// measureWidth) when it is wider, with "...": either after its start or, with cutInMiddle,
// between its start and its end. truncated tells whether the text was shortened.
QString ShortenText(const QString& text, bool& truncated, int maxWidth, bool cutInMiddle,
                    const std::function<int(const QString&)>& measureWidth);
QString ShortenText(const QString& text, bool& truncated, int maxWidth, bool cutInMiddle,
                    const QFontMetrics& metrics);

// A text from data (a page title, a bookmark, a file name) drawn on one line: tabs, line
// breaks and other control characters become spaces.
QString OneLineText(const QString& text);
// The same as the caption of a menu item or a button, shown as it stands: "&" is doubled, so
// it marks no mnemonic, and no tab can bring in a shortcut text.
QString LiteralCaption(const QString& text);

// "Anna" -> "Anna's", "James" -> "James'", "James's" unchanged; addBookmarks appends
// " Bookmarks".
QString MakePossessiveTitle(const QString& userName, bool addBookmarks);

// Every occurrence of the single character find becomes the first character of replacement.
// The length of the text never changes; an empty or longer find, or an empty replacement,
// leaves the text as it is.
QString ReplaceChar(const QString& text, const QString& find, const QString& replacement);

// A picture of the program's resources (":/pictures/<name>.png" or ".jpg"); a null pixmap
// when there is none.
QPixmap LoadCustomPicture(const QString& resourceName);
