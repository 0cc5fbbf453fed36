#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// Reading the JSON files of other browsers' profiles.

// A small file read whole; false with `error` naming the file.
bool ReadSourceFile(const QString& path, QByteArray& bytes, QString& error);
// The file's top object; false with `error` naming the file when it is no JSON object.
bool ParseJsonObject(const QByteArray& bytes, const QString& file, QJsonObject& object,
                     QString& error);
