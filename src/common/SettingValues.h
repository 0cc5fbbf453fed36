#pragma once

#include <QVariant>
#include <optional>

class KVLibrary;

// How every reader of a setting checks what it got and falls back to its default.
namespace SettingValues {
// A stored number, or text that reads as a number (as "42" or " 3 ").
std::optional<qint32> Number(const QVariant& value);
// On-off switch: on unless the stored value is numeric and 0.
bool Switch(KVLibrary& lib, const QString& key, const QString& name);
// The stored number when numeric, else the default.
qint32 NumberOr(KVLibrary& lib, const QString& key, const QString& name, qint32 fallback);
// The stored path when that file or folder exists, else the default.
QString FileOr(KVLibrary& lib, const QString& key, const QString& name, const QString& fallback);
// The stored value as text (empty when missing).
QString Text(KVLibrary& lib, const QString& key, const QString& name);
// Where Netscape keeps its bookmark file when no path of our own is set: the location in
// Netscape's own key, else ~/.netscape/bookmarks.html when that exists; else empty.
QString NetscapeBookmarkPath(KVLibrary& lib);
} // namespace SettingValues
