#include "bookmarks/DefaultFiles.h"

#include "common/FileUtils.h"
#include "platform/MessageBox.h"
#include "platform/Resources.h"

#include <QFile>
#include <QSaveFile>

QByteArray DefaultFileResource(const QString& name) {
    if (name.isEmpty() || name.contains(QLatin1Char('/'))) return {};
    EnsureResources();
    QFile resource(QStringLiteral(":/defaults/") + name);
    if (!resource.open(QIODevice::ReadOnly)) return {};
    return resource.readAll();
}

bool EnsureDefaultFile(const QString& path, const QString& resourceType,
                       const QString& programFolder, MessageBox& messages,
                       const TextMeasure& measure) {
    Q_UNUSED(resourceType); // every default file is of the one kind "CUSTOM"
    QString name = path;
    const qsizetype at = programFolder.isEmpty() ? -1 : path.indexOf(programFolder);
    if (at >= 0) name = path.mid(at + programFolder.size());
    if (name != kDefaultBookmarksName && name != kDefaultLinksName) return true;

    const QString full = programFolder + name;
    if (FileExists(full)) return true;
    const QByteArray bytes = DefaultFileResource(name);
    if (!bytes.isEmpty()) {
        QSaveFile out(full);
        if (out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit())
            return true;
    }
    messages.show(QStringLiteral("An unexpected error has occurred. The\nfollowing file was not "
                                 "found:\n\n") +
                      ShortCaption(full, measure),
                  MessageBox::Information, kTitleError);
    return false;
}
