// What every save of the program's data files promises, tried through kelvane-tool's commands:
// a save that fails says so and keeps the old file, new files are the user's alone, and a
// process killed in the middle of a save leaves the old file or the new one, never a part.
#include "history/HistoryDate.h"
#include "history/HistoryRecord.h"
#include "history/HistorySettings.h"
#include "platform/DataFiles.h"
#include "platform/SettingsStore.h"
#include "support/FileSizeLimit.h"
#include "support/Sandbox.h"
#include "support/ToolRun.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <sys/stat.h>

namespace {

QByteArray bookmarks(int count) {
    QByteArray text = "Q\r\nformat=ndf3\r\n\r\n";
    for (int i = 0; i < count; ++i)
        text += "lev=1\r\nttl=Page " + QByteArray::number(i) + "\r\nurl=http://" +
                QByteArray::number(i) + ".example/\r\ncom=a comment\r\n";
    return text;
}

QByteArray links(int count) {
    QByteArray text = "Q\r\nformat=ndf4\r\n\r\n";
    for (int i = 0; i < count; ++i)
        text += "nme=Link " + QByteArray::number(i) + "\r\nurl=http://" + QByteArray::number(i) +
                ".example/\r\ntip=a tip\r\n";
    return text;
}

// A history file with `count` records, the first half of them visited long ago.
QByteArray history(int count) {
    QByteArray all = HistoryHeaderRecord();
    const double today = ToHistoryDate(QDateTime::currentDateTime());
    for (int i = 0; i < count; ++i) {
        const double visit = today - (i < count / 2 ? 400 : 10);
        all += MakeHistoryRecord("http://" + QByteArray::number(i) + ".example/", "T", visit, visit,
                                 1);
    }
    return all;
}

unsigned modeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Names of the folder that are neither expected nor the settings store's side files.
QStringList strangers(const QString& folder, const QStringList& expected) {
    QStringList out;
    for (const QString& name : QDir(folder).entryList(QDir::AllEntries | QDir::Hidden |
                                                      QDir::System | QDir::NoDotAndDotDot))
        if (!expected.contains(name) && !name.startsWith("registry.db")) out << name;
    return out;
}

const char* kWriterEnv = "KELVANE_TEST_SAVE_WRITER";

} // namespace

class SaveSafetyTest : public SandboxTest {
protected:
    QByteArray read(const QString& path) const {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    void put(const QString& path, const QByteArray& bytes) const {
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }
    // The plain text of a data file, scrambled or not.
    QByteArray plainOf(const QString& path) const {
        DataFiles files;
        QByteArray bytes;
        QString format;
        int kind = 0;
        return files.ReadDataFile(path, bytes, format, kind) ? bytes : "<unreadable>";
    }
    QString historyFile() const { return HistoryFilePath(programDir(), "Default"); }
};

TEST_F(SaveSafetyTest, EverySaveOnAFullDiskFailsAndKeepsTheOldFile) {
    const QString inA = writeFile("a.ndf3", bookmarks(3));
    const QString lnkA = writeFile("a.ndf4", links(3));
    ASSERT_EQ(RunTool({"links", "save", lnkA, root() + "/sealed.ndf4s", "--scrambled"}).status, 0);
    ASSERT_EQ(RunTool({"settings", "set", "\\K", "N", "old"}).status, 0);
    ASSERT_EQ(RunTool({"history", "record", "http://old.example/", "Old"}).status, 0);
    // Held open, so that the store's side files are there already and need not grow.
    SettingsStore store(settingsPath());
    ASSERT_TRUE(store.open());

    struct Case {
        QStringList command;
        QString file;
        const char* said; // part of what the tool says
    } cases[] = {
        {{"bookmarks", "save", inA, writeFile("out.ndf3", "old bookmarks")},
         root() + "/out.ndf3",
         "The bookmarks could not be saved: "},
        {{"bookmarks", "page", inA, writeFile("page.htm", "old page")},
         root() + "/page.htm",
         "The page could not be written: "},
        {{"links", "save", lnkA, writeFile("out.ndf4", "old links")},
         root() + "/out.ndf4",
         "Error 010E (75): "},
        {{"links", "save", lnkA, root() + "/sealed.ndf4s", "--scrambled"},
         root() + "/sealed.ndf4s",
         "Error 010E (75): "},
        {{"history", "clear"}, historyFile(), "The history file cannot be written: "},
        {{"history", "record", "http://new.example/", "New"},
         historyFile(),
         "The history file cannot be written: "},
        {{"settings", "set", "\\K", "N", "new"}, settingsPath(), "The value could not be stored"},
    };
    for (const Case& c : cases) {
        const QString what = c.command.mid(0, 2).join(' ');
        const QByteArray before = read(c.file);
        const QStringList entries =
            QDir(QFileInfo(c.file).path()).entryList(QDir::AllEntries | QDir::Hidden);
        ToolResult r;
        {
            // Each save is smaller than a write buffer: the failure shows only when the bytes
            // go out, after the last write.
            FileSizeLimit full(c.file == settingsPath() ? 0 : 64);
            r = RunTool(c.command);
        }
        EXPECT_EQ(r.status, 1) << qPrintable(what);
        EXPECT_TRUE(r.err.contains(c.said)) << qPrintable(what + ": " + r.err);
        // What went wrong is named, not what failed after it.
        EXPECT_TRUE(r.err.contains("File too large")) << qPrintable(what + ": " + r.err);
        EXPECT_FALSE(r.err.contains("cannot rollback")) << qPrintable(what + ": " + r.err);
        if (c.file != settingsPath()) {
            EXPECT_EQ(read(c.file), before) << qPrintable(what);
            EXPECT_EQ(QDir(QFileInfo(c.file).path()).entryList(QDir::AllEntries | QDir::Hidden),
                      entries)
                << qPrintable(what);
        }
    }
    EXPECT_EQ(store.read("\\K", "N").toString(), "old");
    EXPECT_EQ(RunTool({"history", "list"}).out.count('\n'), 1);
}

TEST_F(SaveSafetyTest, NewFilesAreTheUsersAloneAndFoldersPrivate) {
    const mode_t umask = ::umask(022);
    // A settings store in folders that are not there yet.
    const QString config = root() + "/config/kelvane";
    qputenv("KELVANE_CONFIG", (config + "/registry.db").toUtf8());
    const QString inA = writeFile("a.ndf3", bookmarks(3));
    const QString lnkA = writeFile("a.ndf4", links(3));
    const QString out = root() + "/out/";
    ASSERT_TRUE(QDir().mkpath(out));
    for (const QStringList& command : QList<QStringList>{
             {"settings", "set", "\\K", "N", "v"},
             {"bookmarks", "list"},
             {"links", "list"},
             {"bookmarks", "save", inA, out + "b.ndf3"},
             {"bookmarks", "page", inA, out + "b.htm"},
             {"links", "save", lnkA, out + "l.ndf4"},
             {"links", "save", lnkA, out + "l.ndf4s", "--scrambled"},
             {"history", "record", "http://a.example/", "A"},
         })
        ASSERT_EQ(RunTool(command).status, 0) << qPrintable(command.join(' '));
    const ToolResult page = RunTool({"history", "page"});
    ASSERT_EQ(page.status, 0);
    ::umask(umask);

    for (const QString& folder : {root() + "/config", config})
        EXPECT_EQ(modeOf(folder), 0700u) << qPrintable(folder);
    const QString history = historyFile();
    for (const QString& file :
         {config + "/registry.db", config + "/scramble.key", programDir() + "kvbmk_Kelvane.qvx",
          programDir() + "kvlnk_Kelvane.qvx", out + "b.ndf3", out + "b.htm", out + "l.ndf4",
          out + "l.ndf4s", history + ".lock"})
        EXPECT_EQ(modeOf(file), 0600u) << qPrintable(file);
    // The history file and its page are read-only between operations.
    for (const QString& file : {history, page.out.trimmed()})
        EXPECT_EQ(modeOf(file), 0400u) << qPrintable(file);
}

// The writer half of the test below, run as a process of its own: it repeats its commands,
// as kelvane-tool would run them, until it is killed (or has run long enough).
TEST(SaveSafetyWriter, RepeatsItsSavesUntilKilled) {
    const QByteArray job = qgetenv(kWriterEnv);
    if (job.isEmpty()) GTEST_SKIP() << "runs only as the writer of the crash-safety test";
    const QJsonObject o = QJsonDocument::fromJson(job).object();
    for (const char* name : {"KELVANE_HOME", "KELVANE_CONFIG", "XDG_RUNTIME_DIR"})
        qputenv(name, o.value(name).toString().toUtf8());
    QList<QStringList> commands;
    for (const QJsonValue& c : o.value("commands").toArray())
        commands << c.toVariant().toStringList();
    const QString removeFirst = o.value("remove").toString();
    ASSERT_FALSE(commands.isEmpty());
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 2000 && clock.elapsed() < 20000; ++i) {
        if (!removeFirst.isEmpty()) QFile::remove(removeFirst);
        const ToolResult r = RunTool(commands[i % commands.size()]);
        ASSERT_EQ(r.status, 0) << qPrintable(r.err);
    }
}

TEST_F(SaveSafetyTest, AWriterKilledAtAnyMomentLeavesTheOldFileOrTheNew) {
    if (!qEnvironmentVariableIsEmpty(kWriterEnv)) GTEST_SKIP() << "this is the writer";
    const QString inA = writeFile("a.ndf3", bookmarks(2)),
                  inB = writeFile("b.ndf3", bookmarks(3000));
    const QString lnkA = writeFile("a.ndf4", links(2)), lnkB = writeFile("b.ndf4", links(3000));
    const QString key = root() + "/scramble.key";

    struct Kind {
        const char* name;
        QString file;
        QByteArray old;              // what the file holds before each writer starts
        QList<QStringList> commands; // repeated in turn by the writer
        bool scrambled = false;      // compared by the plain text it opens to
        QString remove = {};         // removed by the writer before each command
        QString alsoWritten = {};    // another file the commands save
    } kinds[] = {
        {"bookmarks",
         root() + "/out.ndf3",
         bookmarks(1),
         {{"bookmarks", "save", inA, root() + "/out.ndf3"},
          {"bookmarks", "save", inB, root() + "/out.ndf3"}}},
        {"scrambled bookmarks",
         root() + "/out.ndf3s",
         {},
         {{"bookmarks", "save", inA, root() + "/out.ndf3s"},
          {"bookmarks", "save", inB, root() + "/out.ndf3s"}},
         true},
        {"bookmarks page",
         root() + "/page.htm",
         "old page",
         {{"bookmarks", "page", inA, root() + "/page.htm"},
          {"bookmarks", "page", inB, root() + "/page.htm"}}},
        {"links",
         root() + "/out.ndf4",
         links(1),
         {{"links", "save", lnkA, root() + "/out.ndf4"},
          {"links", "save", lnkB, root() + "/out.ndf4"}}},
        {"scrambled links",
         root() + "/out.ndf4s",
         {},
         {{"links", "save", lnkA, root() + "/out.ndf4s", "--scrambled"},
          {"links", "save", lnkB, root() + "/out.ndf4s", "--scrambled"}},
         true},
        {"history expiry", historyFile(), history(6000), {{"history", "expire", "--days", "30"}}},
        {"history clear", historyFile(), history(6000), {{"history", "clear"}}},
        // Made anew by every command: whole or not there.
        {"key file",
         key,
         {},
         {{"links", "save", lnkA, root() + "/k.ndf4s", "--scrambled"}},
         false,
         key,
         root() + "/k.ndf4s"},
    };
    const auto wholeKey = [](const QByteArray& bytes) {
        return bytes == "<missing>" || bytes.size() == 32;
    };

    QElapsedTimer budget;
    budget.start();
    int kills = 0, instantLeftovers = 0;
    for (Kind& kind : kinds) {
        // The sealed files start out sealed, under the key that is there.
        if (kind.scrambled) {
            DataFiles files;
            QString error;
            ASSERT_TRUE(files.SaveScrambled(files.GetScrambleKey(), kind.file,
                                            kind.file.endsWith("3s") ? bookmarks(1) : links(1),
                                            error));
            kind.old = read(kind.file);
        }
        // Every state the file may be found in: as it was, or after any one of the commands.
        QSet<QByteArray> whole;
        const auto content = [&] { return kind.scrambled ? plainOf(kind.file) : read(kind.file); };
        const auto reset = [&] {
            if (kind.old.isEmpty())
                QFile::remove(kind.file);
            else
                put(kind.file, kind.old);
        };
        reset();
        whole << content();
        for (const QStringList& command : kind.commands) {
            reset();
            if (!kind.remove.isEmpty()) QFile::remove(kind.remove);
            ASSERT_EQ(RunTool(command).status, 0) << kind.name;
            whole << content();
        }
        const QStringList expected = QDir(root()).entryList(QDir::AllEntries | QDir::Hidden) +
                                     QDir(programDir()).entryList(QDir::AllEntries | QDir::Hidden);

        QStringList killed; // the start of the working file names of each killed writer
        for (int round = 0; round < 12 && budget.elapsed() < 90000; ++round) {
            reset();
            QProcess writer;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            QJsonArray commands;
            for (const QStringList& c : kind.commands)
                commands.append(QJsonArray::fromStringList(c));
            const QJsonObject job{{"KELVANE_HOME", programDir()},
                                  {"KELVANE_CONFIG", settingsPath()},
                                  {"XDG_RUNTIME_DIR", runtimeDir()},
                                  {"commands", commands},
                                  {"remove", kind.remove}};
            env.insert(kWriterEnv, QString::fromUtf8(QJsonDocument(job).toJson()));
            writer.setProcessEnvironment(env);
            writer.start(QCoreApplication::applicationFilePath(),
                         {"--gtest_filter=SaveSafetyWriter.*"});
            ASSERT_TRUE(writer.waitForReadyRead(20000)) << kind.name;
            // A moment anywhere in its first few saves.
            QThread::usleep(QRandomGenerator::global()->bounded(40000));
            const qint64 pid = writer.processId();
            ::kill(pid_t(pid), SIGKILL);
            ASSERT_TRUE(writer.waitForFinished(20000));
            EXPECT_EQ(writer.exitStatus(), QProcess::CrashExit)
                << kind.name << ": the writer ended before it was killed\n"
                << writer.readAll().constData();
            ++kills;

            const bool isKey = kind.file == key;
            EXPECT_TRUE(isKey ? wholeKey(content()) : whole.contains(content()))
                << kind.name << ", round " << round << ": the file is neither old nor new";
            // A working file may stay only if a kill came between naming it and renaming it
            // over the file; the next save that gets that far removes it.
            for (const QString& target : {kind.file, kind.alsoWritten})
                if (!target.isEmpty())
                    killed << "." + QFileInfo(target).fileName() + ".kvsave-" +
                                  QString::number(pid) + "-";
            for (const QString& folder : {root(), programDir()})
                for (const QString& name : strangers(folder, expected)) {
                    EXPECT_TRUE(std::any_of(killed.begin(), killed.end(),
                                            [&](const QString& p) { return name.startsWith(p); }))
                        << kind.name << ": " << qPrintable(name);
                    ++instantLeftovers;
                }
        }
        // The next save leaves nothing behind, whatever the killed ones left.
        reset();
        ASSERT_EQ(RunTool(kind.commands.first()).status, 0) << kind.name;
        for (const QString& folder : {root(), programDir()})
            EXPECT_EQ(strangers(folder, expected), QStringList()) << kind.name;
        if (!kind.remove.isEmpty()) {
            EXPECT_EQ(read(kind.remove).size(), 32) << kind.name;
        }
    }
    EXPECT_GE(kills, 8 * 4);
    std::printf("%d writers killed; %d working files seen right after a kill, all removed by the "
                "next save\n",
                kills, instantLeftovers);
}
