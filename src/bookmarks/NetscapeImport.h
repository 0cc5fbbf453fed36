#pragma once

#include "bookmarks/MenuCaption.h"
#include "bookmarks/MenuItemSpec.h"

#include <QByteArray>
#include <QString>

// The Netscape bookmark file ("NETSCAPE-Bookmark-file-1", as browsers still export it) shown
// under "Netscape Navigator Bookmarks": folders as submenus, bookmarks (key "2A", image 7,
// data: the address) and separators (key "2As"). Read only.
namespace Netscape {

inline const QString Key = QStringLiteral("2A");
constexpr int Image = 7;

// A bookmark file larger than this is refused as unreadable; exports of a hundred thousand
// bookmarks stay well below it.
constexpr qint64 MaxFileBytes = 64 * 1024 * 1024;

// The file's text in the charset it declares: a byte-order mark, else the charset of its
// <META> line, else UTF-8 when the file is valid UTF-8, else
// windows-1253.
QString DecodeFile(const QByteArray& bytes);

// The submenu for the file's text. `lineCount` is the number of non-empty lines. An
// unbalanced list end never leaves the submenu; unclosed lists end with the file.
MenuModel Parse(const QString& text, int& lineCount, const TextMeasure& measure = {});

// The LF-only copy check of the reformatting step: the bytes with every LF made CR LF when the
// text has LF but no CR LF; `changed` tells whether it did.
QByteArray WithCrLf(const QByteArray& bytes, bool& changed);

} // namespace Netscape
