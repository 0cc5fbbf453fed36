#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <cerrno>
#include <sys/types.h>

// The system calls on file descriptors the program makes itself, each written once: calls a
// signal interrupts are made again, reads and writes go on until every byte is through, and a
// descriptor is closed on every way out. Nothing here allocates, so the plain calls may also be
// used in a child between fork and exec.
namespace Posix {

// Calls `call` again while it fails with EINTR; its last result.
template <typename Call> auto RetryOnInterrupt(Call call) {
    decltype(call()) result;
    do {
        result = call();
    } while (result == -1 && errno == EINTR);
    return result;
}

// Reads `length` bytes at `offset` unless the file ends first: the bytes read, -1 on an error
// (errno says which).
qint64 ReadAt(int fd, char* buffer, qint64 length, qint64 offset);
// Writes every byte at `offset`; false on an error (errno; ENOSPC when nothing more went).
bool WriteAt(int fd, const char* data, qint64 length, qint64 offset);
// Reads from the current place until `length` bytes came or the input ended: the bytes read,
// -1 on an error.
qint64 ReadFull(int fd, void* buffer, size_t length);
// Writes every byte at the current place; false on an error (errno; ENOSPC when nothing
// more went).
bool WriteFull(int fd, const void* data, size_t length);
// One read of at most `length` bytes (0 at the end, -1 on an error).
qint64 ReadSome(int fd, void* buffer, size_t length);
// open() with O_CLOEXEC added.
int Open(const char* path, int flags, mode_t mode = 0);

// An open file descriptor, closed when it goes.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : m_fd(fd) {}
    // Opens the path (O_CLOEXEC added); isOpen() tells whether it could, errno why not.
    UniqueFd(const QString& path, int flags, mode_t mode = 0);
    UniqueFd(const QByteArray& nativePath, int flags, mode_t mode = 0);
    ~UniqueFd() { close(); }
    UniqueFd(UniqueFd&& other) noexcept : m_fd(other.release()) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept;
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    int get() const { return m_fd; }
    int release();
    // Closes it now; false when the close reported an error (a write that did not reach the
    // file). An interrupted close has closed the descriptor all the same.
    bool close();
    // The file's size, -1 when it cannot be told.
    qint64 size() const;

    qint64 readAt(char* buffer, qint64 length, qint64 offset) const {
        return ReadAt(m_fd, buffer, length, offset);
    }
    bool writeAt(const char* data, qint64 length, qint64 offset) const {
        return WriteAt(m_fd, data, length, offset);
    }

private:
    int m_fd = -1;
};

} // namespace Posix
