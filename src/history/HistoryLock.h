#pragma once

#include <QString>
#include <chrono>

// An exclusive advisory lock (flock) that every operation on a history file holds, so that two
// windows or two running copies never interleave their reads and writes. It is taken on a lock
// file beside the history file ("<file>.lock"), which stays in place and is never renamed;
// where that cannot be created (a folder we may not write), on the history file itself.
// Within one process, each operation takes the lock once: a second lock on the same file
// would wait for the first.
class HistoryLock {
public:
    HistoryLock(const QString& historyFile, std::chrono::milliseconds timeout);
    ~HistoryLock();
    HistoryLock(const HistoryLock&) = delete;
    HistoryLock& operator=(const HistoryLock&) = delete;

    // False when the lock could not be had within the time-out.
    bool locked() const { return m_locked; }
    // True when no lock could be taken at all because neither file can be opened: nothing can
    // be written there either, so the operation may go on.
    bool unavailable() const { return m_fd < 0; }

private:
    int m_fd = -1;
    bool m_locked = false;
};

// Between operations the history file carries the read-only attribute (no write permission);
// an operation makes it writable for the owner first.
bool SetHistoryFileWritable(const QString& path);
bool SetHistoryFileReadOnly(const QString& path);
