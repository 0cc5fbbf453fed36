/*
 * Runs kelvane-tool commands inside this process through RunTool. Each test gets a fresh settings
 * store through the sandbox's environment. The tests check exit status and standard output over a
 * table of commands, and that messages and usage text go to standard error. One test runs the
 * built tool as its own process on a read-only store and expects it to report the store's error
 * and keep the old value.
 */
#include "support/Sandbox.h"
#include "support/ToolRun.h"

#include <QProcess>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

class KelvaneToolTest : public SandboxTest {
protected:
    using Result = ToolResult;
    Result run(const QStringList& args) { return RunTool(args); }
};

// By these cases, status 0 is success and 1 a failed or refused operation. Status 2 covers an
// unknown command, no arguments, or an out-of-range --mode. A key or name written in any letter
// case reads the same value.
TEST_F(KelvaneToolTest, Commands) {
    struct Case {
        QStringList args;
        int status;
        QString out;
    } cases[] = {
        {{"--version"}, 0, "3.00.0012\n"},
        {{"settings", "get", "\\KelvaneBrowser\\Main", "App Path"}, 1, ""},
        {{"settings", "set", "\\KelvaneBrowser\\Main", "App Path", "/opt/kv/"}, 0, ""},
        {{"settings", "get", "\\kelvanebrowser\\main", "app path"}, 0, "/opt/kv/\n"},
        {{"settings", "set", "\\KelvaneBrowser\\Users\\Default", "FontSize", "3", "--number"},
         0,
         ""},
        {{"settings", "set", "\\K", "N", "three", "--number"}, 1, ""},
        {{"settings", "list", "\\KelvaneBrowser\\Users"},
         0,
         "\\KelvaneBrowser\\Users\\Default\tFontSize\tnumber\t3\n"},
        {{"url", "clean", "  about:blank  "}, 0, "False\t\n"},
        {{"url", "clean", "--mode", "1", "  about:blank  "}, 0, "False\tabout:blank\n"},
        {{"url", "clean", "--mode", "2", "http://a.example/x"}, 0, "True\thttp://a.example/x\n"},
        {{"url", "clean", "--mode", "7", "x"}, 2, ""},
        {{"url", "canonical", "HTTP://Example.COM/a/../b"}, 0, "http://example.com/b\n"},
        {{"url", "nic", "NIC:SURF.TO(http://X.example/)"},
         0,
         "True\t0\tsurf.to\thttp://x.example/\n"},
        {{"url", "nic", "NICMAIN:nav.home"}, 0, "True\t8\t\t\n"},
        {{"url", "nic", "nice:x"}, 0, "False\t0\t\t\n"},
        {{"url", "nic", "nic:surf.to(unclosed"}, 1, "True\t0\tsurf.to\t\n"},
        {{"bogus"}, 2, ""},
        {{}, 2, ""},
    };
    // The cases share one store and run in order, so the first get finds nothing and the later get
    // sees the set. EXPECT lets every case run even after one fails.
    for (const Case& c : cases) {
        const Result r = run(c.args);
        // The joined arguments name the failing case.
        EXPECT_EQ(r.status, c.status) << qPrintable(c.args.join(' '));
        EXPECT_EQ(r.out, c.out) << qPrintable(c.args.join(' '));
    }
}

TEST_F(KelvaneToolTest, MessagesGoToStandardError) {
    const Result r = run({"url", "nic", "nic:x(y"});
    EXPECT_TRUE(r.err.contains("Kelvane Internal Commands"));
    EXPECT_TRUE(run({"bogus"}).err.contains("Usage:"));
}

TEST_F(KelvaneToolTest, SetOnAReadOnlyStoreSaysWhy) {
    const QString tool = ToolProgram();
    if (tool.isEmpty()) GTEST_SKIP() << "kelvane-tool not built";
    ASSERT_EQ(run({"settings", "set", "\\K", "N", "old"}).status, 0);
    const QByteArray store = QFile::encodeName(settingsPath());
    ASSERT_EQ(::chmod(store.constData(), 0444), 0);
    QProcess p;
    // Root ignores file modes, so a 0444 file alone would not stop the write.
    if (::geteuid() == 0) {
        // Permissions bind root only in name: the store is handed to another user, who runs
        // the tool, as it would be for an ordinary user.
        const QByteArray folder = QFile::encodeName(root());
        // The folder is handed to that user so it can enter it. The store file keeps mode 0444, so
        // only its mode forbids the write.
        ASSERT_EQ(::chmod(folder.constData(), 0700), 0);
        for (const QByteArray& path : {folder, store})
            ASSERT_EQ(::chown(path.constData(), 65534, 65534), 0);
        // This runs in the child before exec. Groups are dropped before setuid, which would forbid
        // it afterwards. Exit code 99 makes a failed drop show as a wrong exit code instead of a
        // run as root.
        p.setChildProcessModifier([] {
            if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(99);
        });
    }
    p.start(tool, {"settings", "set", "\\K", "N", "new"});
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitCode(), 1);
    const QByteArray said = p.readAllStandardError();
    EXPECT_TRUE(said.startsWith("The value could not be stored: ") &&
                said.contains("attempt to write a readonly database"))
        << said.constData();
    // The in-process read confirms the refused write left "old" in place.
    EXPECT_EQ(run({"settings", "get", "\\K", "N"}).out, "old\n");
}
