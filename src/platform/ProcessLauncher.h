#pragma once

#include <QString>
#include <QStringList>
#include <memory>

// A program this process started and still holds. The handle follows that one process: once
// it has ended, its process id may belong to another program, which is never signalled.
class ProcessHandle {
public:
    virtual ~ProcessHandle() = default;
    virtual qint64 processId() const = 0;
    // Still running (not ended).
    virtual bool running() const = 0;
    // Asks the process to end (SIGTERM to it alone). False when it has already ended.
    virtual bool terminate() = 0;
};

// Starts programs by path, detached from the browser.
class ProcessLauncher {
public:
    virtual ~ProcessLauncher() = default;
    // Runs the executable at `program` (no shell; the path is one argument) with `arguments`,
    // in its own session, its standard input and output on /dev/null; its window is shown but
    // not focused. Null when it could not be started.
    virtual std::unique_ptr<ProcessHandle> startDetached(const QString& program,
                                                         const QStringList& arguments = {}) = 0;
};

// The real launcher: fork, setsid, exec, and a pidfd for each program (Linux 5.3 or later).
class PidfdLauncher : public ProcessLauncher {
public:
    std::unique_ptr<ProcessHandle> startDetached(const QString& program,
                                                 const QStringList& arguments = {}) override;
};
