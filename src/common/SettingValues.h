#pragma once

#include "platform/SettingsSchema.h"

#include <QVariant>
#include <optional>

class KVLibrary;

// How readers of settings check what they got and fall back to their default, beside the
// readers of the settings table (platform/SettingsSchema).
namespace SettingValues {
// A stored number, or text that reads as a number (as "42" or " 3 ").
std::optional<qint32> Number(const QVariant& value);
// The stored path when that file or folder exists, else the default.
QString FileOr(KVLibrary& lib, const QString& userKey, const Settings::Setting& setting,
               const QString& fallback);
// Where Netscape keeps its bookmark file when no path of our own is set: the location in
// Netscape's own key, else ~/.netscape/bookmarks.html when that exists; else empty.
QString NetscapeBookmarkPath(KVLibrary& lib);
} // namespace SettingValues
