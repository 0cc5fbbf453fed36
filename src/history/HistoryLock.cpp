#include "history/HistoryLock.h"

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

bool changeMode(const QString& path, bool writable) {
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::stat(native.constData(), &st) != 0) return false;
    mode_t mode = st.st_mode & 07777;
    mode = writable ? (mode | S_IRUSR | S_IWUSR) : (mode & ~mode_t(S_IWUSR | S_IWGRP | S_IWOTH));
    return mode == (st.st_mode & 07777) || ::chmod(native.constData(), mode) == 0;
}

} // namespace

HistoryLock::HistoryLock(const QString& historyFile, std::chrono::milliseconds timeout) {
    m_fd =
        openForLock(QFile::encodeName(historyFile + QStringLiteral(".lock")), O_RDONLY | O_CREAT);
    if (m_fd < 0) m_fd = openForLock(QFile::encodeName(historyFile), O_RDONLY);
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

HistoryLock::~HistoryLock() {
    if (m_fd >= 0) ::close(m_fd); // closing releases the lock
}

bool SetHistoryFileWritable(const QString& path) {
    return changeMode(path, true);
}
bool SetHistoryFileReadOnly(const QString& path) {
    return changeMode(path, false);
}
