/*
 * Wraps the POSIX descriptor calls so that interrupted calls are retried, partial reads and writes
 * are continued, and every descriptor opened here is close-on-exec. UniqueFd owns one descriptor
 * and closes it when destroyed or move-assigned over. Its positioned reads and writes forward to
 * ReadAt and WriteAt.
 */
#include "platform/PosixFile.h"

#include <QFile>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Posix {

qint64 ReadAt(int fd, char* buffer, qint64 length, qint64 offset) {
    qint64 done = 0;
    // A short read advances the offset. Asking for 10 bytes and getting 4 then 6 takes two calls
    // and returns 10. A result of 0 means the file ended, so fewer bytes come back. An error
    // discards the count read so far.
    while (done < length) {
        const ssize_t n = RetryOnInterrupt(
            [&] { return ::pread(fd, buffer + done, size_t(length - done), offset + done); });
        if (n < 0) return -1;
        if (n == 0) break;
        done += n;
    }
    return done;
}

bool WriteAt(int fd, const char* data, qint64 length, qint64 offset) {
    qint64 done = 0;
    while (done < length) {
        const ssize_t n = RetryOnInterrupt(
            [&] { return ::pwrite(fd, data + done, size_t(length - done), offset + done); });
        if (n < 0) return false;
        // A write of zero bytes would loop forever, so it fails with ENOSPC instead.
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        done += n;
    }
    return true;
}

qint64 ReadFull(int fd, void* buffer, size_t length) {
    auto* p = static_cast<char*>(buffer);
    size_t done = 0;
    while (done < length) {
        const ssize_t n = RetryOnInterrupt([&] { return ::read(fd, p + done, length - done); });
        if (n < 0) return -1;
        if (n == 0) break;
        done += size_t(n);
    }
    return qint64(done);
}

bool WriteFull(int fd, const void* data, size_t length) {
    const auto* p = static_cast<const char*>(data);
    while (length > 0) {
        const ssize_t n = RetryOnInterrupt([&] { return ::write(fd, p, length); });
        if (n < 0) return false;
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        p += n;
        length -= size_t(n);
    }
    return true;
}

qint64 ReadSome(int fd, void* buffer, size_t length) {
    return RetryOnInterrupt([&] { return ::read(fd, buffer, length); });
}

int Open(const char* path, int flags, mode_t mode) {
    // O_CLOEXEC keeps the descriptor from passing into programs this process execs.
    return RetryOnInterrupt([&] { return ::open(path, flags | O_CLOEXEC, mode); });
}

UniqueFd::UniqueFd(const QString& path, int flags, mode_t mode)
    : UniqueFd(QFile::encodeName(path), flags, mode) {}

UniqueFd::UniqueFd(const QByteArray& nativePath, int flags, mode_t mode)
    : m_fd(Open(nativePath.constData(), flags, mode)) {}

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
    // Self-assignment is skipped, since closing first would lose the descriptor.
    if (this != &other) {
        close();
        m_fd = other.release();
    }
    return *this;
}

// Gives up ownership: the caller must close the returned descriptor.
int UniqueFd::release() {
    const int fd = m_fd;
    m_fd = -1;
    return fd;
}

bool UniqueFd::close() {
    if (m_fd < 0) return true;
    // Never called again after EINTR: Linux has closed the descriptor already.
    const bool closed = ::close(m_fd) == 0 || errno == EINTR;
    m_fd = -1;
    return closed;
}

qint64 UniqueFd::size() const {
    struct stat st {};
    return m_fd >= 0 && ::fstat(m_fd, &st) == 0 ? qint64(st.st_size) : -1;
}

} // namespace Posix
