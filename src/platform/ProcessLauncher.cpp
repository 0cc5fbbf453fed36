#include "platform/ProcessLauncher.h"
#include "platform/PosixFile.h"

#include <QByteArray>
#include <QFile>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// Called through syscall(): the C library's own wrappers are not declared for C++ everywhere.
int pidfdOpen(pid_t pid) {
    return int(::syscall(SYS_pidfd_open, pid, 0));
}
int pidfdSendSignal(int pidfd, int signal) {
    return int(::syscall(SYS_pidfd_send_signal, pidfd, signal, nullptr, 0));
}

class PidfdHandle : public ProcessHandle {
public:
    PidfdHandle(int pidfd, pid_t pid) : m_fd(pidfd), m_pid(pid) {}

    qint64 processId() const override { return m_pid; }
    bool running() const override {
        // A pidfd becomes readable when its process has ended.
        pollfd p{m_fd.get(), POLLIN, 0};
        return ::poll(&p, 1, 0) == 0;
    }
    bool terminate() override {
        // An ended process waiting to be reaped would still take the signal, to no purpose.
        return running() && pidfdSendSignal(m_fd.get(), SIGTERM) == 0;
    }

private:
    Posix::UniqueFd m_fd;
    pid_t m_pid;
};

// Whole values through the pipes between the processes (plain system calls only: the children
// run them between fork and exec).
bool readAll(int fd, void* buffer, size_t size) {
    return Posix::ReadFull(fd, buffer, size) == qint64(size);
}

void writeAll(int fd, const void* buffer, size_t size) {
    (void)Posix::WriteFull(fd, buffer, size);
}

} // namespace

std::unique_ptr<ProcessHandle> PidfdLauncher::startDetached(const QString& program,
                                                            const QStringList& arguments) {
    // Everything the children need is made before fork: after it only plain system calls.
    const QByteArray path = QFile::encodeName(program);
    std::vector<QByteArray> words{path};
    for (const QString& a : arguments)
        words.push_back(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    // A window the program opens is shown but does not take the focus (a startup id with a
    // user time of 0 says so to the window manager; no activation token is passed on), so it
    // cannot take it from a question the browser asks meanwhile.
    static int launched = 0;
    std::vector<QByteArray> environment;
    for (char** entry = environ; entry && *entry; ++entry) {
        const QByteArray text(*entry);
        if (text.startsWith("DESKTOP_STARTUP_ID=") || text.startsWith("XDG_ACTIVATION_TOKEN="))
            continue;
        environment.push_back(text);
    }
    environment.push_back("DESKTOP_STARTUP_ID=kelvane-" + QByteArray::number(qint64(::getpid())) +
                          "-" + QByteArray::number(++launched) + "_TIME0");
    std::vector<char*> envp;
    for (QByteArray& e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);

    // The middle child starts the program in a new session, reports its id (0: exec failed)
    // and stays until we hold a pidfd for it: until then the id cannot go to anyone else.
    int report[2], ack[2];
    if (::pipe2(report, O_CLOEXEC) != 0) return nullptr;
    if (::pipe2(ack, O_CLOEXEC) != 0) {
        ::close(report[0]);
        ::close(report[1]);
        return nullptr;
    }
    const pid_t middle = ::fork();
    if (middle < 0) {
        for (int fd : {report[0], report[1], ack[0], ack[1]})
            ::close(fd);
        return nullptr;
    }
    if (middle == 0) {
        ::close(report[0]);
        ::close(ack[1]);
        ::setsid();
        int execFailed[2];
        pid_t child = -1;
        if (::pipe2(execFailed, O_CLOEXEC) == 0) child = ::fork();
        if (child == 0) {
            ::close(execFailed[0]);
            const int null = ::open("/dev/null", O_RDWR);
            if (null >= 0) {
                ::dup2(null, 0);
                ::dup2(null, 1);
                ::dup2(null, 2);
            }
            sigset_t none;
            sigemptyset(&none);
            ::sigprocmask(SIG_SETMASK, &none, nullptr);
            ::execve(argv[0], argv.data(), envp.data());
            const int error = errno;
            writeAll(execFailed[1], &error, sizeof error);
            ::_exit(127);
        }
        pid_t started = 0;
        if (child > 0) {
            ::close(execFailed[1]);
            int error = 0;
            if (readAll(execFailed[0], &error, sizeof error)) {
                ::waitpid(child, nullptr, 0);
            } else {
                started = child;
            }
        }
        writeAll(report[1], &started, sizeof started);
        char done = 0;
        readAll(ack[0], &done, 1);
        ::_exit(0);
    }

    ::close(report[1]);
    ::close(ack[0]);
    pid_t started = 0;
    const bool reported = readAll(report[0], &started, sizeof started);
    int pidfd = -1;
    if (reported && started > 0) pidfd = pidfdOpen(started);
    const char done = 1;
    writeAll(ack[1], &done, 1);
    ::close(ack[1]);
    ::close(report[0]);
    Posix::RetryOnInterrupt([&] { return ::waitpid(middle, nullptr, 0); });
    if (pidfd < 0) return nullptr;
    return std::make_unique<PidfdHandle>(pidfd, started);
}
