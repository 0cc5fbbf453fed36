// The programs started with the first window, as real processes: ended at the browser's exit
// with "RunApp Close" 1, left running with 0.
#include "OptionsFixture.h"

#include "options/StartupPrograms.h"
#include "support/FakeBrowser.h"
#include "support/WaitFor.h"
#include "window/BrowserApp.h"
#include "window/frmBrowser.h"

#include <QTest>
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
    const QString sleeper = program("apps/sleeper", "#!/bin/sh\nexec sleep 60\n");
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
            QTest::qWait(300);
            EXPECT_TRUE(watch.running());
        }
    }
}
