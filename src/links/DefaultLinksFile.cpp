/*
 * Writes the built-in links file, taken from the program's resources, into the program folder when
 * it is missing there.
 */
#include "links/DefaultLinksFile.h"

#include "platform/Resources.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

QByteArray DefaultLinksFileBytes() {
    EnsureResources();
    QFile resource(QStringLiteral(":/defaults/") + kDefaultLinksFileName);
    return resource.open(QIODevice::ReadOnly) ? resource.readAll() : QByteArray();
}

bool EnsureDefaultLinksFile(const QString& path, const QString& programFolder) {
    // Any other path, or an empty program folder, is left alone and counts as success.
    if (programFolder.isEmpty() || path != programFolder + kDefaultLinksFileName) return true;
    const QFileInfo info(path);
    // A symbolic link counts as present even when it points nowhere, so it is never written over.
    if (info.exists() || info.isSymLink()) return true;
    const QByteArray bytes = DefaultLinksFileBytes();
    if (bytes.isEmpty()) return false;
    QSaveFile out(path);
    // QSaveFile only replaces the target on commit, so a failed write leaves no partial file
    // behind.
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit();
}
