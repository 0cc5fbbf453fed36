#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

// The program's built-in pages and pictures, served as "res://kv30plus.dll/<path>". Below
// "/site/" are the pages of the program's own site (home, help, instructions, error codes,
// updates...), so its site addresses work without a connection.
// A plain table from path to (MIME type, Qt resource); the scheme handler is a thin adapter.
namespace BuiltinPages {

struct Content {
    QByteArray mimeType;
    QByteArray data;
};

struct Entry {
    QString path; // below the library name, with its leading "/", lower case
    QByteArray mimeType;
    QString resource;   // Qt resource path
    bool below = false; // also serves every path below `path` (which ends with "/")
};

const QList<Entry>& table();

// The content of a built-in address. The library name and the path are compared without
// case (as the addresses have always been); query and fragment are ignored. Any other
// scheme, library name or path gives nothing.
std::optional<Content> lookup(const QUrl& url);
std::optional<Content> lookup(const QString& address);

// The bytes of a picture of the "custom" folder ("rid_busy", "rid_download", "rid_normal",
// "rid_wilogo"...), empty when there is no such picture.
QByteArray customPicture(const QString& name);

} // namespace BuiltinPages
