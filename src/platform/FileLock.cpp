/*
 * Takes the flock lock by polling a non-blocking attempt with a growing pause until a deadline. It
 * also reads a file's stat identity so that versions can be compared. When no file is named, or
 * neither the lock file nor the data file opens, the lock reports itself held so callers go on.
 */
#include "platform/FileLock.h"
#include "platform/PosixFile.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

FileLock::FileLock(const QString& dataFile, std::chrono::milliseconds timeout) {
    if (dataFile.isEmpty()) {
        m_locked = true; // no file, nothing to guard
        return;
    }
    // O_CREAT makes the lock file on first use; flock needs only an open descriptor, so read-only
    // is enough.
    m_fd = Posix::UniqueFd(dataFile + QStringLiteral(".lock"), O_RDONLY | O_CREAT, 0600);
    if (!m_fd.isOpen()) m_fd = Posix::UniqueFd(dataFile, O_RDONLY);
    if (!m_fd.isOpen()) {
        m_locked = true;
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    auto pause = std::chrono::milliseconds(1);
    for (;;) {
        if (::flock(m_fd.get(), LOCK_EX | LOCK_NB) == 0) {
            m_locked = true;
            return;
        }
        // Any other error gives up at once, leaving locked() false.
        if (errno != EWOULDBLOCK && errno != EINTR) return;
        if (std::chrono::steady_clock::now() >= deadline) return;
        std::this_thread::sleep_for(pause);
        // The pause doubles up to a ceiling: 1, 2, 4, 8, 16, then 20 ms on every later try.
        pause = std::min(pause * 2, std::chrono::milliseconds(20));
    }
}

FileLock::~FileLock() = default; // closing the descriptor releases the lock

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
