// The real program, started as its own process in a private program folder and settings store.
#include "platform/SettingsStore.h"
#include "platform/ShellMessages.h"
#include "support/OrphanCatcher.h"
#include "support/Sandbox.h"
#include "support/WaitFor.h"

#include <QImage>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <csignal>
#include <sqlite3.h>

class ProgramTest : public SandboxTest {
protected:
    void SetUp() override {
        SandboxTest::SetUp();
        QString build = qEnvironmentVariable("KELVANE_BUILD_DIR");
        if (build.isEmpty()) build = QCoreApplication::applicationDirPath() + "/..";
        browser = build + "/src/kelvane";
        tool = build + "/src/kelvane-tool";
        ASSERT_TRUE(QFile::exists(browser)) << browser.toStdString();
        ASSERT_EQ(runTool({"settings", "set", "\\KelvaneBrowser\\Main", "App Path", programDir()}),
                  0);
    }
    void TearDown() override {
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
    int runTool(const QStringList& args) {
        QProcess p;
        p.start(tool, args);
        p.waitForFinished(10000);
        return p.exitCode();
    }
    QString setting(const QString& key, const QString& name) {
        SettingsStore store(settingsPath());
        store.open();
        return store.read(key, name).toString();
    }
    void startBrowser(const QStringList& args) {
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(browser, args);
        ASSERT_TRUE(process.waitForStarted(10000));
    }
    static bool fileHolds(const QString& path, const QByteArray& text) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) && file.readAll().contains(text);
    }
    // Waits until the program's own socket shows up beside ours.
    bool waitForCopy(ShellMessages& us) {
        return waitFor([&] { return us.anotherCopyRunning(); }, 30000);
    }

    QString browser, tool;
    QProcess process;
};

TEST_F(ProgramTest, ScreenshotOfTheStartPage) {
    const QString png = root() + "/start.png";
    startBrowser({"--screenshot", png});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    const QImage image(png);
    ASSERT_FALSE(image.isNull());
    EXPECT_GT(image.width(), 200);
    // The start page was loaded, and the closing sequence recorded it.
    EXPECT_EQ(setting("\\KelvaneBrowser\\Users\\Default", "User LastPage"),
              "res://kv30plus.dll/gohome.htm");
    EXPECT_EQ(setting("\\Components", "kelvane"), "3.00.0012");
}

// A capture answers No to every question, the program's and the page's own: a page that asks
// to run a program while it loads runs nothing, and is still captured.
TEST_F(ProgramTest, ScreenshotRefusesQuestionsAndCapturesAPageThatRunsACommand) {
    // Command arguments arrive lower-cased: the marker goes where that changes nothing.
    const QString marker = QString("/tmp/kelvane-shell-%1").arg(QCoreApplication::applicationPid());
    QFile::remove(marker);
    const QString page =
        writeFile("runs.html", "<html><head><title>Runs</title></head><body><p>before</p>"
                               "<script>if (confirm('Go on?')) document.title = 'yes';"
                               "location.href = 'nic:surf.shell(/usr/bin/touch " +
                                   marker.toUtf8() + ")';</script></body></html>");
    const QString png = root() + "/runs.png";
    const OrphanCatcher orphans;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(browser, {"--screenshot", png, "file://" + page});
    ASSERT_TRUE(process.waitForFinished(90000));
    const QByteArray err = process.readAllStandardError();
    EXPECT_EQ(process.exitCode(), 0) << err.toStdString();
    EXPECT_TRUE(err.contains("The following application will be executed")) << err.toStdString();
    EXPECT_FALSE(QImage(png).isNull());
    // A program the browser started would have made its file by the time it has ended.
    ASSERT_TRUE(orphans.waitForOrphans());
    EXPECT_FALSE(QFile::exists(marker));
    QFile::remove(marker);
}

TEST_F(ProgramTest, NotInstalledEndsWithAnError) {
    ASSERT_EQ(runTool({"settings", "set", "\\KelvaneBrowser\\Main", "App Path", ""}), 0);
    // A scripted capture prints its messages instead of waiting for a user.
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(browser, {"--screenshot", root() + "/never.png"});
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_TRUE(process.readAllStandardError().contains("was not properly installed."));
    EXPECT_FALSE(QFile::exists(root() + "/never.png"));
}

// A settings store held by another program past the wait is neither set aside nor replaced:
// the browser says so, runs on its defaults and writes nothing into it.
TEST_F(ProgramTest, BusySettingsStoreIsKeptAndTheBrowserRunsOnDefaults) {
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(settingsPath().toUtf8().constData(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder,
                           "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                           "SELECT count(*) FROM vals;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    const QString png = root() + "/defaults.png";
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(browser, {"--screenshot", png});
    const bool finished = process.waitForFinished(60000);
    sqlite3_exec(holder, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    ASSERT_TRUE(finished);
    EXPECT_EQ(process.exitCode(), 0);
    const QByteArray err = process.readAllStandardError();
    EXPECT_TRUE(err.contains("The settings store cannot be opened")) << err.toStdString();
    EXPECT_FALSE(err.contains("not properly installed")) << err.toStdString();
    EXPECT_FALSE(QImage(png).isNull());
    EXPECT_TRUE(QDir(root()).entryList({"*.damaged*"}).isEmpty());
    EXPECT_EQ(setting("\\KelvaneBrowser\\Main", "App Path"), programDir());
    EXPECT_EQ(setting("\\KelvaneBrowser\\Main", "LastTimeDate"), "");
    EXPECT_EQ(setting("\\KelvaneBrowser\\Users\\Default", "User LastPage"), "");
}

TEST_F(ProgramTest, AnotherCopySeesItAndExitAllClosesIt) {
    ShellMessages us;
    ASSERT_TRUE(us.start());
    startBrowser({"file://" + writeFile("page.html", "<title>Mine</title><p>hello")});
    ASSERT_TRUE(waitForCopy(us));
    us.send(ShellMessage::General, GeneralNotice::ExitAll);
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
}

TEST_F(ProgramTest, TerminateSignalClosesWindowsTheNormalWay) {
    ShellMessages us;
    ASSERT_TRUE(us.start());
    const QString page = writeFile("page.html", "<title>Mine</title><p>hello");
    startBrowser({page});
    ASSERT_TRUE(waitForCopy(us));
    us.stop(); // we are no other copy now: the closing window saves its placement too
    // Let the page load, so the closing sequence has a page to remember: the browser records
    // the visit once the page has loaded.
    const QString history = QDir(programDir()).filePath("kvh_Default.dat");
    ASSERT_TRUE(waitFor([&] { return fileHolds(history, page.toUtf8()); }, 30000));
    ::kill(pid_t(process.processId()), SIGTERM);
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_EQ(setting("\\KelvaneBrowser\\Users\\Default", "User LastPage"), "file://" + page);
    EXPECT_FALSE(setting("\\KelvaneBrowser\\Users\\Default", "WindowPos").isEmpty());
}

// A message shown at start-up runs a loop of its own, before the main loop has started: the
// terminate signal still ends the program, closing its window the normal way.
TEST_F(ProgramTest, TerminateSignalEndsTheProgramDuringAStartUpMessage) {
    // The page control cannot take this address: its error message comes up while the first
    // window loads. The program logs the boxes it shows when asked to.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_LOGGING_RULES", "kelvane.messages.debug=true");
    process.setProcessEnvironment(env);
    startBrowser({"http://[bad"});
    ASSERT_TRUE(waitFor(
        [&] { return !setting("\\KelvaneBrowser\\Main", "LastTimeDate").isEmpty(); }, 30000));
    ASSERT_TRUE(waitFor(
        [&] {
            return fileHolds(stateDir() + "/kelvane/kelvane.log",
                             "kelvane.messages: Shown: Kelvane III | A WebBrowser error occurred");
        },
        30000));
    EXPECT_EQ(process.state(), QProcess::Running);
    EXPECT_EQ(setting("\\KelvaneBrowser\\Users\\Default", "Connection Check"), "");
    ::kill(pid_t(process.processId()), SIGTERM);
    ASSERT_TRUE(process.waitForFinished(30000));
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 0);
    // Written by the closing of the window.
    EXPECT_EQ(setting("\\KelvaneBrowser\\Users\\Default", "Connection Check"), "0");
}

// --help and --version answer on the terminal and open no window: here no display could be
// reached, so a program that tried to open one would fail.
TEST_F(ProgramTest, HelpAndVersionAnswerWithoutAWindow) {
    const QString log = stateDir() + "/kelvane/kelvane.log";
    struct Case {
        QString argument;
        QByteArray expected;
    } cases[] = {
        {"--version", "Kelvane Browser 3.00.0012\n"},
        {"--help", "Usage: kelvane [OPTIONS] [ADDRESS]\n"},
        {"-h", "The engine's own messages go to " + log.toUtf8() + " unless --verbose"},
    };
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    for (const Case& c : cases) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(browser, {c.argument});
        ASSERT_TRUE(p.waitForFinished(10000)) << c.argument.toStdString();
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0) << c.argument.toStdString();
        const QByteArray out = p.readAllStandardOutput();
        EXPECT_TRUE(out.contains(c.expected)) << out.toStdString();
        EXPECT_EQ(p.readAllStandardError(), "") << c.argument.toStdString();
    }
    EXPECT_FALSE(QFile::exists(log));
}

// The engine's own output (its settings dump, Chromium's "ERROR:" lines) goes to the log in the
// user's state folder, not to the terminal; --verbose keeps it on the terminal.
TEST_F(ProgramTest, EngineMessagesGoToTheLogUnlessVerbose) {
    const QString log = stateDir() + "/kelvane/kelvane.log";
    const QString png = root() + "/start.png";
    for (const bool verbose : {false, true}) {
        QFile::remove(log);
        QProcess p;
        p.start(browser, verbose ? QStringList{"--verbose", "--screenshot", png}
                                 : QStringList{"--screenshot", png});
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0);
        const QByteArray err = p.readAllStandardError();
        QFile file(log);
        const QByteArray logged = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        if (verbose) {
            EXPECT_TRUE(err.contains("qt.webenginecontext")) << err.toStdString();
            EXPECT_FALSE(logged.contains("qt.webenginecontext"));
        } else {
            EXPECT_EQ(err, "");
            EXPECT_TRUE(logged.contains("qt.webenginecontext")) << logged.toStdString();
            EXPECT_EQ(file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                      QFileDevice::Permissions());
        }
    }
}

// A capture has nobody to answer for a download or a log-in: the download is refused (no file
// is kept) and the log-in refused, and the window is captured without waiting for a page.
TEST_F(ProgramTest, ScreenshotKeepsNoDownloadAndRefusesALogIn) {
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QObject::connect(&server, &QTcpServer::newConnection, [&server] {
        while (QTcpSocket* s = server.nextPendingConnection()) {
            QObject::connect(s, &QTcpSocket::readyRead, s, [s] {
                const QByteArray request = s->readAll();
                const bool file = request.startsWith("GET /file.zip");
                const QByteArray body = file ? QByteArray(64 * 1024, 'x') : "<p>you may not";
                s->write((file ? "HTTP/1.1 200 OK\r\nContent-Type: application/zip\r\n"
                                 "Content-Disposition: attachment; filename=file.zip\r\n"
                               : "HTTP/1.1 401 Unauthorized\r\nContent-Type: text/html\r\n"
                                 "WWW-Authenticate: Basic realm=\"staff\"\r\n") +
                         QByteArray("Connection: close\r\nContent-Length: ") +
                         QByteArray::number(body.size()) + "\r\n\r\n" + body);
                s->disconnectFromHost();
            });
        }
    });
    const QString home = root() + "/home";
    QDir().mkpath(home);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home);
    env.insert("XDG_CONFIG_HOME", home + "/.config");
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    const QString base = QString("http://127.0.0.1:%1/").arg(server.serverPort());
    for (const QString& path : {QString("file.zip"), QString("secret")}) {
        SCOPED_TRACE(path.toStdString());
        const QString png = root() + "/" + path + ".png";
        process.start(browser, {"--screenshot", png, base + path});
        // The server answers meanwhile.
        waitFor([&] { return process.state() == QProcess::NotRunning; }, 40000);
        ASSERT_EQ(process.state(), QProcess::NotRunning);
        const QByteArray err = process.readAllStandardError();
        EXPECT_EQ(process.exitCode(), 0) << err.toStdString();
        EXPECT_FALSE(QImage(png).isNull());
        EXPECT_TRUE(err.contains("refused")) << err.toStdString();
    }
    // The browser, which writes downloads itself, has ended: nothing is written any more.
    EXPECT_TRUE(QDir(home + "/Downloads").entryList(QDir::Files | QDir::Hidden).isEmpty());
}
