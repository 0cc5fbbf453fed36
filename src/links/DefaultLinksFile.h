#pragma once

#include <QString>

inline const QString kDefaultLinksFileName = QStringLiteral("kvlnk_Kelvane.qvx");

// When `path` is the program folder's built-in links file (programFolder +
// "kvlnk_Kelvane.qvx") and that file is missing, writes the built-in file there byte for byte.
// False only when that write fails.
bool EnsureDefaultLinksFile(const QString& path, const QString& programFolder);

// The bytes of the built-in links file.
QByteArray DefaultLinksFileBytes();
