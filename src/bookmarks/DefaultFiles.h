#pragma once

#include "bookmarks/MenuCaption.h"

#include <QString>

class MessageBox;

// The built-in default data files ("kvbmk_Kelvane.qvx", "kvlnk_Kelvane.qvx") kept in the
// program's resources under ":/defaults/".
inline const QString kDefaultBookmarksName = QStringLiteral("kvbmk_Kelvane.qvx");
inline const QString kDefaultLinksName = QStringLiteral("kvlnk_Kelvane.qvx");

// Writes the built-in file into the program folder when `path` names one of the default files
// and nothing is at its place there. True when there is nothing to do or the file was
// written; false after a message: "file was not found" when it could not be written, "cannot be
// read" (with the reason) when a file is there that cannot be read, which is left as it is.
// Any other file name is left alone (True).
bool EnsureDefaultFile(const QString& path, const QString& resourceType,
                       const QString& programFolder, MessageBox& messages,
                       const TextMeasure& measure = {});

// The bytes of a default file of the resources, empty when there is none.
QByteArray DefaultFileResource(const QString& name);
