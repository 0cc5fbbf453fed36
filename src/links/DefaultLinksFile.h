#pragma once

#include "bookmarks/DefaultFiles.h"

#include <QString>

// The built-in links file of the program folder; EnsureDefaultFile (bookmarks/DefaultFiles.h)
// writes it when it is missing.
inline const QString kDefaultLinksFileName = kDefaultLinksName;

// The bytes of the built-in links file.
inline QByteArray DefaultLinksFileBytes() {
    return DefaultFileResource(kDefaultLinksName);
}
