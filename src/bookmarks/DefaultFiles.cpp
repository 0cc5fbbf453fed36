#include "bookmarks/DefaultFiles.h"

#include "common/FileUtils.h"
#include "platform/MessageBox.h"
#include "platform/Resources.h"
#include "platform/SafeSave.h"

#include <QFile>

#include <cerrno>
#include <sys/stat.h>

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
    // The built-in file goes only where nothing is at all. A file that is there but cannot be
    // read (no permission, a failing disk) is the user's: it is left as it is and the reason
    // shown.
    const QByteArray native = QFile::encodeName(full);
    struct stat st {};
    if (::lstat(native.constData(), &st) == 0 || (errno != ENOENT && errno != ENOTDIR)) {
        QFile file(full);
        const QString reason = file.open(QIODevice::ReadOnly) ? QString() : file.errorString();
        messages.show(QStringLiteral("An unexpected error has occurred. The\nfollowing file "
                                     "cannot be read:\n\n") +
                          ShortCaption(full, measure) +
                          (reason.isEmpty() ? QString() : QStringLiteral("\n\n") + reason),
                      MessageBox::Information, kTitleError);
        return false;
    }
    const QByteArray bytes = DefaultFileResource(name);
    // Made only if new: another copy may write the same file at the same moment.
    SafeSave out(full, SafeSave::CreateNew);
    if (!bytes.isEmpty() &&
        ((out.open() && out.write(bytes) && out.commit()) || (out.nameTaken() && FileExists(full))))
        return true;
    messages.show(QStringLiteral("An unexpected error has occurred. The\nfollowing file was not "
                                 "found:\n\n") +
                      ShortCaption(full, measure),
                  MessageBox::Information, kTitleError);
    return false;
}
