/*
 * Test doubles and the shared fixture for the options tests. FakeDesktop and FakeLauncher stand in
 * for the platform and record what would be started. OptionsTest's SetUp builds, in order, the
 * settings library with the program installed, a started ShellMessages channel that reports back
 * to the fixture, a StartupState for the default user, and an OptionsContext tying these together
 * with a current-page callback and a clock fixed at noon. TearDown takes them down in reverse.
 */
#pragma once

#include "common/BuiltinAddresses.h"
#include "common/StartupState.h"
#include "options/OptionsLogic.h"
#include "platform/Desktop.h"
#include "platform/ProcessLauncher.h"
#include "platform/ShellMessages.h"
#include "support/LibraryFixture.h"

#include <QFile>
#include <memory>

// The desktop as tests want it: which programs are installed, and what was started.
class FakeDesktop : public Desktop {
public:
    bool isDefault = false;
    bool makeDefaultWorks = true;
    QStringList installed; // program names found on the search path
    QStringList started;   // "path arg arg"
    bool IsDefaultBrowser() override { return isDefault; }
    bool MakeDefaultBrowser() override {
        // isDefault changes only when the switch works, and the call returns that switch, so a
        // test can make it fail.
        if (makeDefaultWorks) isDefault = true;
        return makeDefaultWorks;
    }
    QString FindProgram(const QString& name) override {
        // An unlisted name gives a null QString.
        return installed.contains(name) ? "/usr/bin/" + name : QString();
    }
    bool StartProgram(const QString& path, const QStringList& arguments) override {
        // Path and arguments joined by blanks, so a test compares one string per start.
        started << QStringList(QStringList{path} + arguments).join(' ');
        return true;
    }
};

// Starts nothing; records the programs and hands out numbered processes it can "end".
class FakeLauncher : public ProcessLauncher {
public:
    struct Process {
        qint64 id = 0;
        bool running = true;
        int terminated = 0;
    };
    QStringList startedPaths;
    QList<QStringList> startedArguments;
    std::vector<std::shared_ptr<Process>> processes;
    bool fail = false;

    std::unique_ptr<ProcessHandle> startDetached(const QString& program,
                                                 const QStringList& arguments) override {
        // Recorded before the fail check, so a failed start is still listed.
        startedPaths << program;
        startedArguments << arguments;
        if (fail) return nullptr;
        auto process = std::make_shared<Process>();
        // Ids start at 1000 and follow start order.
        process->id = 1000 + qint64(processes.size());
        processes.push_back(process);
        return std::make_unique<Handle>(process);
    }

private:
    // Shares its Process with the launcher's list, so a test can end a process after its handle
    // has been moved away.
    class Handle : public ProcessHandle {
    public:
        explicit Handle(std::shared_ptr<Process> p) : m_p(std::move(p)) {}
        qint64 processId() const override { return m_p->id; }
        bool running() const override { return m_p->running; }
        bool terminate() override {
            // Counts calls and reports whether the process was running, but never stops it; only a
            // test clears running.
            ++m_p->terminated;
            return m_p->running;
        }

    private:
        std::shared_ptr<Process> m_p;
    };
};

// The user's settings, a start-up state over them, shell messages of this copy (with a
// receiver that records them) and an options context with fake desktop and launcher.
class OptionsTest : public LibraryTest, public ShellMessageReceiver {
protected:
    static inline const QString kUser = QStringLiteral("\\KelvaneBrowser\\Users\\Default");

    void SetUp() override {
        LibraryTest::SetUp();
        install();
        shell = std::make_unique<ShellMessages>(runtimeDir());
        ASSERT_TRUE(shell->start());
        shell->addReceiver(this);
        state.userKey = kUser;
        state.programFolder = programDir();
        state.defaultHome = BuiltinAddresses::DefaultHome;
        state.historyFile = programDir() + "kvh_Default.dat";
        programs = std::make_unique<StartupPrograms>(launcher);
        // The context holds references into this fixture. The current-page lambda reads current at
        // call time, so a test may change it later.
        context = std::make_unique<OptionsContext>(OptionsContext{
            *library, state, messages, *shell, desktop, *programs, [this] { return current; },
            [] { return QDateTime(QDate(2026, 6, 15), QTime(12, 0)); }});
    }
    void TearDown() override {
        // The context goes first because it refers to shell, and the fixture leaves the receiver
        // list before shell is destroyed.
        context.reset();
        shell->removeReceiver(this);
        shell.reset();
        LibraryTest::TearDown();
    }
    bool shellMessage(ShellMessage message, int param) override {
        received << QStringLiteral("%1:%2").arg(int(message)).arg(param);
        return true;
    }
    QVariant user(const QString& name) { return get(kUser, name); }
    // An executable script in the sandbox.
    QString program(const QString& name, const QByteArray& body = "#!/bin/sh\nexit 0\n") {
        const QString path = writeFile(name, body);
        // Owner read, write and execute only, enough for the script to be started.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    StartupState state;
    FakeDesktop desktop;
    FakeLauncher launcher;
    std::unique_ptr<StartupPrograms> programs;
    std::unique_ptr<ShellMessages> shell;
    std::unique_ptr<OptionsContext> context;
    QString current = QStringLiteral("http://example.org/page");
    QStringList received; // "message:param" of this copy's shell messages
};
