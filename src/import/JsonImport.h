#pragma once

#include "import/ImportItems.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <functional>
#include <initializer_list>

// Reading the JSON files of other browsers' profiles.

// A small file read whole; false with `error` naming the file.
bool ReadSourceFile(const QString& path, QByteArray& bytes, QString& error);
// The file's top object; false with `error` naming the file when it is no JSON object.
bool ParseJsonObject(const QByteArray& bytes, const QString& file, QJsonObject& object,
                     QString& error);

// The top folders of a bookmarks file whose "roots" object holds them by key (Chromium's and
// Falkon's): each root in the given order that holds anything becomes a folder of `out`, titled
// as given (or by its own name, where `ownTitle` and it has one); then the refused addresses are
// dropped and counted.
struct JsonRoot {
    const char* key;
    const char* title;
};
void AddJsonRoots(const QJsonObject& roots, std::initializer_list<JsonRoot> order, bool ownTitle,
                  const std::function<ImportedBookmark(const QJsonObject&)>& node,
                  ImportedBookmarks& out);
