#pragma once

#include "platform/PosixFile.h"

#include <QString>
#include <QtGlobal>
#include <chrono>

// An exclusive advisory lock (flock) on a data file, held by every read-change-write of it, so
// that two windows or two running copies never interleave their changes. It is taken on a lock
// file beside the data file ("<file>.lock"), which stays in place and is never renamed (the data
// file itself is replaced whole by each save); where that cannot be created (a folder we may not
// write), on the data file itself. Within one process, each operation takes the lock once: a
// second lock on the same file would wait for the first.
class FileLock {
public:
    FileLock(const QString& dataFile, std::chrono::milliseconds timeout);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // False when the lock could not be had within the time-out.
    bool locked() const { return m_locked; }
    // True when no lock could be taken at all because neither file can be opened (or no file
    // was named): nothing can be written there either, so the operation may go on.
    bool unavailable() const { return !m_fd.isOpen(); }

private:
    Posix::UniqueFd m_fd;
    bool m_locked = false;
};

// One version of a file on disk. A save replaces the file (a new inode) and any write in place
// changes its size or time, so two equal identities mean nobody wrote the file in between.
struct FileIdentity {
    bool exists = false;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;

    static FileIdentity Of(const QString& path);
    bool operator==(const FileIdentity&) const = default;
};
