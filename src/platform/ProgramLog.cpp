/*
 * Redirects this process's standard error into a log file. It keeps a private, unbuffered stream
 * on the original standard error, which Terminal hands out once routing has succeeded.
 */
#include "platform/ProgramLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

namespace {
std::FILE* g_terminal = nullptr;
}

QString ProgramLog::DefaultPath() {
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // An unset or relative XDG_STATE_HOME is ignored, as the XDG base directory rules require.
    if (!QDir::isAbsolutePath(state)) state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/kelvane/kelvane.log");
}

bool ProgramLog::RouteTo(const QString& path, qint64 limit) {
    const QFileInfo info(path);
    if (!QDir().mkpath(info.absolutePath())) return false;
    QFile::setPermissions(info.absolutePath(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (info.exists() && info.size() > limit) {
        QFile::remove(path + QStringLiteral(".old"));
        QFile::rename(path, path + QStringLiteral(".old"));
    }
    const QByteArray name = QFile::encodeName(path);
    const int log = ::open(name.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (log < 0) return false;
    // The copy of the original standard error gets a number of 3 or more and close-on-exec, so
    // child processes do not inherit it.
    const int terminal = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    std::FILE* stream = terminal >= 0 ? ::fdopen(terminal, "w") : nullptr;
    if (!stream) {
        if (terminal >= 0) ::close(terminal);
        ::close(log);
        return false;
    }
    // Flushes output still buffered for the terminal before descriptor 2 changes.
    std::fflush(stderr);
    if (::dup2(log, STDERR_FILENO) < 0) {
        std::fclose(stream);
        ::close(log);
        return false;
    }
    ::close(log);
    // Unbuffered, so messages reach the terminal at once.
    std::setvbuf(stream, nullptr, _IONBF, 0);
    g_terminal = stream;
    return true;
}

std::FILE* ProgramLog::Terminal() {
    return g_terminal ? g_terminal : stderr;
}
