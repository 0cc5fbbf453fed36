/*
 * Tests of StartupPrograms against a fake launcher, and of PidfdLauncher against a real process.
 * The first test runs RunApps in list mode for each setting of "RunApp Use" and slot 2, then
 * checks the list it fills, the paths started and the id kept for each slot. The second starts two
 * programs, lets one end by itself, and checks that close mode signals only the one still running,
 * and only when "RunApp Close" reads as 1. The last starts a script whose path holds a space and a
 * semicolon, then checks its arguments, its session and how it is ended.
 */
#include "OptionsFixture.h"

#include "support/WaitFor.h"

#include <QFile>
#include <QThread>
#include <csignal>
#include <unistd.h>

TEST_F(OptionsTest, RunAppsStartsTheUsableSlotsWhenAskedTo) {
    const QString a = program("apps/a"), c = program("apps/c");
    const QString plain = writeFile("apps/plain", "not a program");
    struct Case {
        const char* name;
        QVariant use;
        QVariant slot2;
        bool start;
        bool result;
        QStringList started;
        // Expected processId for slots 1 to 3: 0 where nothing was started, so slot 2 is always 0
        // here.
        QList<qint64> ids; // slots 1..3
    };
    // Slot 2 being empty, missing, a folder or not executable leaves it out of both the list and
    // the start. RunApps returns false only when nothing is to start and "RunApp Use" is 0.
    const QList<Case> cases{
        {"second empty", 1, "", true, true, {a, c}, {1000, 0, 1001}},
        {"second missing", 1, "/no/such/program", true, true, {a, c}, {1000, 0, 1001}},
        {"second a folder", 1, root(), true, true, {a, c}, {1000, 0, 1001}},
        {"second not executable", 1, plain, true, true, {a, c}, {1000, 0, 1001}},
        {"use off", 0, "", true, true, {}, {0, 0, 0}},
        {"use missing", QVariant(), "", true, true, {}, {0, 0, 0}},
        {"use not a number", "yes", "", true, true, {}, {0, 0, 0}},
        {"list only, use off", 0, "", false, false, {}, {0, 0, 0}},
        {"list only, use on", 1, "", false, true, {}, {0, 0, 0}},
        {"list only, use missing", QVariant(), "", false, true, {}, {0, 0, 0}},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        // A new launcher and StartupPrograms for each case, so that started paths and ids from one
        // case never carry into the next.
        FakeLauncher fresh;
        StartupPrograms run(fresh);
        // Removed first, because setUser from the previous case would otherwise leave a value
        // behind for the "use missing" cases.
        store->remove(kUser, "RunApp Use");
        if (t.use.isValid()) setUser("RunApp Use", t.use);
        setUser("RunApp1", a);
        setUser("RunApp2", t.slot2);
        setUser("RunApp3", c);
        // Filled with placeholders so the check below shows that RunApps overwrites every entry.
        StartupPrograms::List list{"x", "y", "z"};
        EXPECT_EQ(run.RunApps(*library, kUser, t.start, list, StartupPrograms::ModeList), t.result);
        // The list shows the usable programs, whether or not they start.
        EXPECT_EQ(list, (StartupPrograms::List{a, "", c}));
        EXPECT_EQ(fresh.startedPaths, t.started);
        for (int n = 1; n <= 3; ++n)
            EXPECT_EQ(run.processId(n), t.ids[n - 1]) << n;
    }
}

TEST_F(OptionsTest, RunAppsClosesOnlyWithRunAppCloseOne) {
    const QString a = program("apps/a"), b = program("apps/b");
    setUser("RunApp Use", 1);
    setUser("RunApp1", a);
    setUser("RunApp2", b);
    // Missing, 0, the string "1" and the number 1. The string passes too, since
    // QVariant("1").toInt() is 1, so "closes" below is true for both of the last two.
    for (const QVariant& close : {QVariant(), QVariant(0), QVariant("1"), QVariant(1)}) {
        SCOPED_TRACE(close.toString().toStdString());
        FakeLauncher fresh;
        StartupPrograms run(fresh);
        StartupPrograms::List list;
        run.RunApps(*library, kUser, true, list, StartupPrograms::ModeList);
        ASSERT_EQ(fresh.processes.size(), 2u);
        // Marked as ended before the close, so close mode must pass it over.
        fresh.processes[1]->running = false; // ended by itself
        // Removed so the missing case finds no value left by the loop before.
        store->remove(kUser, "RunApp Close");
        if (close.isValid()) setUser("RunApp Close", close);
        run.RunApps(*library, kUser, true, list, StartupPrograms::ModeClose);
        const bool closes = close.isValid() && close.toInt() == 1;
        EXPECT_EQ(fresh.processes[0]->terminated, closes ? 1 : 0);
        // A program that has ended is never signalled: its id may be another's now.
        EXPECT_EQ(fresh.processes[1]->terminated, 0);
    }
}

// The real launcher: no shell, the path as one argument, a session of its own, and SIGTERM
// only while the very process we started runs.
TEST_F(OptionsTest, PidfdLauncherStartsDetachedAndEndsOnlyItsOwnProcess) {
    const QString out = root() + "/out.txt";
    const QString script =
        program("dir with space;echo x/prog", "#!/bin/sh\nps -o sid= -p $$ > '" + out.toUtf8() +
                                                  ".tmp'\necho \"$0|$#|$$\" >> '" + out.toUtf8() +
                                                  ".tmp'\nmv '" + out.toUtf8() + ".tmp' '" +
                                                  out.toUtf8() + "'\nexec sleep 30\n");
    PidfdLauncher launcher;
    std::unique_ptr<ProcessHandle> handle = launcher.startDetached(script);
    ASSERT_TRUE(handle);
    ASSERT_TRUE(waitFor([&] { return QFile::exists(out); }));
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    const qint64 pid = handle->processId();
    // The first line holds the script's session id, which must differ from ours.
    EXPECT_NE(lines[0].trimmed().toLongLong(), qint64(getsid(0))); // a session of its own
    // $0 is the whole path, $# is 0 arguments, and $$ equals the id the handle reports.
    EXPECT_EQ(lines[1], script + "|0|" + QString::number(pid));
    EXPECT_TRUE(handle->running());

    EXPECT_TRUE(handle->terminate());
    ASSERT_TRUE(waitFor([&] { return !handle->running(); }));
    // Once the process has ended, terminate sends nothing and returns false.
    EXPECT_FALSE(handle->terminate());

    // A path that does not exist, or a plain file that is not executable, gives no handle.
    EXPECT_FALSE(launcher.startDetached(root() + "/no/such/program"));
    EXPECT_FALSE(launcher.startDetached(writeFile("plain", "x")));
}
