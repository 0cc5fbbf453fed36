/*
 * Finds, secures and scans the per-user folder where each running copy keeps its socket.
 * makePrivate creates the folder if needed, then checks it and narrows its mode through a single
 * opened descriptor. socketFiles and removeSocket both rely on isSocket's lstat check, so only
 * real sockets are listed or unlinked.
 */
#include "platform/ShellMessageFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ShellMessageFolder {

QString defaultPath() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) return QDir(runtime).filePath(QStringLiteral("kelvane"));
    return QStringLiteral("/tmp/kelvane-%1").arg(::getuid());
}

bool makePrivate(const QString& path) {
    if (path.isEmpty()) return false;
    const QByteArray native =
        QFile::encodeName(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    // ENOENT means a parent is missing: the parents are made with default modes, and only the last
    // level is made 0700. EEXIST, for example from another copy creating the folder at the same
    // moment, is not a failure, because the descriptor checks below decide.
    if (::mkdir(native.constData(), 0700) != 0) {
        if (errno == ENOENT) {
            QDir().mkpath(QFileInfo(path).absolutePath());
            if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) return false;
        } else if (errno != EEXIST) {
            return false;
        }
    }
    // Work on the opened folder itself so that nothing can be swapped in between the checks.
    const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    // The folder must be a directory owned by the current user. O_NOFOLLOW has already refused a
    // symbolic link at the open above.
    bool ok = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid();
    if (ok && (st.st_mode & 0777) != 0700)
        ok = ::fchmod(fd, 0700) == 0 && ::fstat(fd, &st) == 0 && (st.st_mode & 0777) == 0700;
    ::close(fd);
    return ok;
}

static bool isSocket(const QString& file) {
    struct stat st {};
    // lstat rather than stat is used, so a symbolic link that points at a socket is neither
    // counted nor removed.
    return ::lstat(QFile::encodeName(file).constData(), &st) == 0 && S_ISSOCK(st.st_mode);
}

QStringList socketFiles(const QString& path) {
    QStringList out;
    const QDir dir(path);
    const QStringList names = dir.entryList({QStringLiteral("*.sock")},
                                            QDir::System | QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& name : names) {
        const QString file = dir.filePath(name);
        if (isSocket(file)) out << file;
    }
    return out;
}

void removeSocket(const QString& socketPath) {
    if (isSocket(socketPath)) ::unlink(QFile::encodeName(socketPath).constData());
}

} // namespace ShellMessageFolder
