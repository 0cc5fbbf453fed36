// The programs started with the first window, as real processes: ended at the browser's exit
// with "RunApp Close" 1, left running with 0.
#include "OptionsFixture.h"

#include "options/StartupPrograms.h"
#include "support/FakeBrowser.h"
#include "support/WaitFor.h"
#include "window/BrowserApp.h"
#include "window/frmBrowser.h"

#include <QFile>
#include <csignal>
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
// Our own watch on a process: readable once it has ended.
struct Watch {
    explicit Watch(qint64 pid) : fd(int(::syscall(SYS_pidfd_open, pid_t(pid), 0))) {}
    ~Watch() {
        if (running()) ::syscall(SYS_pidfd_send_signal, fd, SIGKILL, nullptr, 0);
        if (fd >= 0) ::close(fd);
    }
    bool running() const {
        pollfd p{fd, POLLIN, 0};
        return fd >= 0 && ::poll(&p, 1, 0) == 0;
    }
    int fd;
};
} // namespace

TEST_F(OptionsTest, StartedProgramEndsWithTheBrowserOnlyWithRunAppCloseOne) {
    // Ends on SIGTERM; on SIGUSR1 it answers by making a file, unless a SIGTERM sent before
    // has ended it (the shell runs the traps of all signals it has got before its next command).
    const QString answered = root() + "/answered";
    const QByteArray script = "#!/bin/sh\n"
                              "trap 'exit 0' TERM\n"
                              "trap 'asked=1' USR1\n"
                              "while :; do\n"
                              "  if [ -n \"$asked\" ]; then : > '" +
                              answered.toUtf8() +
                              "'; asked=; fi\n"
                              "  sleep 0.05\n"
                              "done\n";
    const QString sleeper = program("apps/sleeper", script);
    setUser("RunApp Use", 1);
    setUser("RunApp1", sleeper);
    for (const int close : {1, 0}) {
        SCOPED_TRACE(close);
        setUser("RunApp Close", close);
        StartupEnvironment env{programDir(), "kelvane", {}, "1.00"};
        BrowserApp app(
            *library, messages, *shell, [](QWidget* p) { return new FakeBrowser(p); }, env);
        frmBrowser* w = app.openWindow();
        ASSERT_TRUE(w);
        const qint64 pid = app.startupPrograms().processId(1);
        ASSERT_GT(pid, 0);
        EXPECT_EQ(app.startupPrograms().processId(2), 0);
        Watch watch(pid);
        ASSERT_TRUE(watch.running());

        w->close();
        if (close == 1) {
            EXPECT_TRUE(waitFor([&] { return !watch.running(); }, 5000));
        } else {
            // Still there to answer a signal of ours sent after the browser closed.
            ASSERT_EQ(::syscall(SYS_pidfd_send_signal, watch.fd, SIGUSR1, nullptr, 0), 0);
            EXPECT_TRUE(waitFor([&] { return QFile::exists(answered); }, 5000));
            EXPECT_TRUE(watch.running());
        }
    }
}

// Copy A starts the programs; copy B starts later and starts none. Each copy ends the programs
// it started with its own last window, while the other copy runs on.
TEST_F(OptionsTest, StartedProgramEndsWithItsOwnCopyWhileAnotherCopyRuns) {
    const QString sleeper = program("apps/sleeper", "#!/bin/sh\nexec sleep 60\n");
    setUser("RunApp Use", 1);
    setUser("RunApp Close", 1);
    setUser("RunApp1", sleeper);
    StartupEnvironment env{programDir(), "kelvane", {}, "1.00"};
    BrowserApp app(
        *library, messages, *shell, [](QWidget* p) { return new FakeBrowser(p); }, env);
    frmBrowser* w = app.openWindow();
    ASSERT_TRUE(w);
    const qint64 pid = app.startupPrograms().processId(1);
    ASSERT_GT(pid, 0);
    Watch watch(pid);

    ShellMessages copyB(runtimeDir());
    ASSERT_TRUE(copyB.start());
    ASSERT_TRUE(shell->anotherCopyRunning());
    w->close();
    EXPECT_TRUE(waitFor([&] { return !watch.running(); }, 5000));
}

// A program's window is shown without taking the focus: the startup id it gets carries a user
// time of 0, and no activation token of ours is passed on.
TEST_F(OptionsTest, StartedProgramIsToldNotToTakeTheFocus) {
    const QString out = root() + "/env.txt";
    const QString script =
        program("apps/env", "#!/bin/sh\necho \"$DESKTOP_STARTUP_ID|${XDG_ACTIVATION_TOKEN-none}\" "
                            "> '" +
                                out.toUtf8() + ".tmp'\nmv '" + out.toUtf8() + ".tmp' '" +
                                out.toUtf8() + "'\n");
    qputenv("XDG_ACTIVATION_TOKEN", "browser-token");
    qputenv("DESKTOP_STARTUP_ID", "browser-id_TIME42");
    PidfdLauncher launcher;
    const auto handle = launcher.startDetached(script);
    qunsetenv("XDG_ACTIVATION_TOKEN");
    qunsetenv("DESKTOP_STARTUP_ID");
    ASSERT_TRUE(handle);
    ASSERT_TRUE(waitFor([&] { return QFile::exists(out); }));
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString line = QString::fromUtf8(f.readAll()).trimmed();
    EXPECT_TRUE(line.startsWith("kelvane-")) << qPrintable(line);
    EXPECT_TRUE(line.endsWith("_TIME0|none")) << qPrintable(line);
}
