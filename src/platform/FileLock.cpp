#include "platform/FileLock.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

int openForLock(const QByteArray& path, int flags) {
    int fd;
    do {
        fd = ::open(path.constData(), flags | O_CLOEXEC, 0600);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

} // namespace

FileLock::FileLock(const QString& dataFile, std::chrono::milliseconds timeout) {
    if (dataFile.isEmpty()) {
        m_locked = true; // no file, nothing to guard
        return;
    }
    m_fd = openForLock(QFile::encodeName(dataFile + QStringLiteral(".lock")), O_RDONLY | O_CREAT);
    if (m_fd < 0) m_fd = openForLock(QFile::encodeName(dataFile), O_RDONLY);
    if (m_fd < 0) {
        m_locked = true;
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    auto pause = std::chrono::milliseconds(1);
    for (;;) {
        if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
            m_locked = true;
            return;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) return;
        if (std::chrono::steady_clock::now() >= deadline) return;
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(20));
    }
}

FileLock::~FileLock() {
    if (m_fd >= 0) ::close(m_fd); // closing releases the lock
}

FileIdentity FileIdentity::Of(const QString& path) {
    struct stat st {};
    FileIdentity id;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return id;
    id.exists = true;
    id.device = quint64(st.st_dev);
    id.inode = quint64(st.st_ino);
    id.size = qint64(st.st_size);
    id.modifiedNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return id;
}
