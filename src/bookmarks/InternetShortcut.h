#pragma once

#include <QString>

// Internet shortcut (".url") files: INI text read the way the system's profile-string reader
// does (section and key names without case, the first section and key of a name count,
// values trimmed and taken out of enclosing quotes, at most 259 characters).

// The value of `key` in `section`, or "" when the file, section or key is missing.
QString ReadProfileString(const QString& path, const QString& section, const QString& key);

// The address a shortcut opens: "BASEURL" of section "DEFAULT" (a framed page's base) when
// present, else "URL" of section "InternetShortcut"; "" when neither gives one.
QString ReadInternetShortcutUrl(const QString& path);
