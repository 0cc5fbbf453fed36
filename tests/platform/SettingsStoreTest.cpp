#include "platform/SettingsStore.h"
#include "platform/KVLibrary.h"
#include "support/FileSizeLimit.h"
#include "support/Sandbox.h"
#include "support/TwoCopies.h"

#include <QElapsedTimer>
#include <QFile>
#include <csignal>
#include <functional>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

class SettingsStoreTest : public SandboxTest {};

TEST_F(SettingsStoreTest, ValuesKeepTheirKindAndKeysCompareWithoutCase) {
    SettingsStore store(settingsPath());
    ASSERT_TRUE(store.open());
    EXPECT_FALSE(store.read("\\KelvaneBrowser\\Main", "App Path").isValid());
    ASSERT_TRUE(
        store.write("\\KelvaneBrowser\\Main", "App Path", "/opt/kv/", SettingsStore::String));
    ASSERT_TRUE(store.write("\\KelvaneBrowser\\Users\\Anna", "FontSize", 3, SettingsStore::Number));
    ASSERT_TRUE(store.write("\\KelvaneBrowser\\Users\\Anna", "Big", qint64(1) << 40,
                            SettingsStore::Number));

    const QVariant path = store.read("\\kelvanebrowser\\MAIN\\", "app path");
    EXPECT_EQ(path.typeId(), QMetaType::QString);
    EXPECT_EQ(path.toString(), "/opt/kv/");
    const QVariant size = store.read("KelvaneBrowser\\Users\\Anna", "FontSize");
    EXPECT_EQ(size.typeId(), QMetaType::Int);
    EXPECT_EQ(size.toInt(), 3);
    EXPECT_EQ(store.read("\\KelvaneBrowser\\Users\\Anna", "Big").typeId(), QMetaType::Int);

    // The last write wins, and may change the kind.
    store.write("\\KelvaneBrowser\\Users\\Anna", "FontSize", "x", SettingsStore::String);
    EXPECT_EQ(store.read("\\KelvaneBrowser\\Users\\Anna", "FontSize").toString(), "x");
}

TEST_F(SettingsStoreTest, KeysFormATree) {
    SettingsStore store(settingsPath());
    ASSERT_TRUE(store.open());
    store.createKey("\\KelvaneBrowser\\Users\\Bob_1");
    store.write("\\KelvaneBrowser\\Users\\Anna", "x", 1, SettingsStore::Number);
    store.write("\\KelvaneBrowser\\Users\\Anna\\Deep", "y", 2, SettingsStore::Number);
    store.write("\\KelvaneBrowser\\Users\\BobX1", "z", 3, SettingsStore::Number);

    EXPECT_TRUE(store.keyExists("\\KelvaneBrowser\\Users"));
    EXPECT_EQ(store.subKeys("\\KelvaneBrowser\\Users"), QStringList({"Anna", "Bob_1", "BobX1"}));
    EXPECT_EQ(store.list("\\KelvaneBrowser\\Users\\Anna").size(), 2);

    // "_" is no wildcard: deleting Bob_1 leaves BobX1.
    EXPECT_TRUE(store.deleteKey("\\KelvaneBrowser\\Users\\Bob_1"));
    EXPECT_FALSE(store.keyExists("\\KelvaneBrowser\\Users\\Bob_1"));
    EXPECT_TRUE(store.keyExists("\\KelvaneBrowser\\Users\\BobX1"));
    EXPECT_TRUE(store.deleteKey("\\KelvaneBrowser\\Users\\Anna"));
    EXPECT_FALSE(store.read("\\KelvaneBrowser\\Users\\Anna\\Deep", "y").isValid());
    EXPECT_EQ(store.list().size(), 1);
}

TEST_F(SettingsStoreTest, TwoCopiesShareTheFile) {
    SettingsStore first(settingsPath()), second(settingsPath());
    ASSERT_TRUE(first.open());
    ASSERT_TRUE(second.open());
    first.write("\\K", "v", "one", SettingsStore::String);
    EXPECT_EQ(second.read("\\K", "v").toString(), "one");
    second.write("\\K", "v", "two", SettingsStore::String);
    EXPECT_EQ(first.read("\\K", "v").toString(), "two");
}

TEST_F(SettingsStoreTest, LockedStoreRefusesTheWriteAndKeepsReading) {
    SettingsStore holder(settingsPath()), other(settingsPath());
    ASSERT_TRUE(holder.open());
    ASSERT_TRUE(other.open());
    other.setBusyTimeoutMs(100);
    holder.write("\\K", "v", 1, SettingsStore::Number);
    {
        const SettingsStore::Batch lock(holder);
        holder.write("\\K", "v", 2, SettingsStore::Number);
        EXPECT_FALSE(other.write("\\K", "w", 3, SettingsStore::Number));
        EXPECT_EQ(other.read("\\K", "v").toInt(), 1);
    }
    EXPECT_EQ(other.read("\\K", "v").toInt(), 2);
    EXPECT_TRUE(other.write("\\K", "w", 3, SettingsStore::Number));
}

TEST_F(SettingsStoreTest, DamagedFileIsKeptAsideAndAFreshStoreStarts) {
    writeFile("registry.db", QByteArray(4096, 'x'));
    SettingsStore store(settingsPath());
    ASSERT_TRUE(store.open());
    EXPECT_TRUE(store.lastError().contains("damaged"));
    EXPECT_TRUE(store.write("\\K", "v", 1, SettingsStore::Number));
    const QStringList aside = QDir(root()).entryList({"registry.db.damaged-*"});
    ASSERT_EQ(aside.size(), 1);
    QFile kept(root() + "/" + aside.first());
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray(4096, 'x'));
}

// Only what SQLite calls damaged is set aside, and its journal files go with it: the "-wal"
// file may hold committed values, and a fresh store must not start beside it.
TEST_F(SettingsStoreTest, DamagedStoresAreSetAsideWithTheirJournals) {
    const auto notADatabase = [this] { writeFile("registry.db", QByteArray(4096, 'x')); };
    const auto corrupt = [this] {
        {
            SettingsStore store(settingsPath());
            ASSERT_TRUE(store.open());
            for (int i = 0; i < 200; ++i)
                store.write("\\K", QString::number(i), QString(100, 'v'), SettingsStore::String);
        }
        QFile file(settingsPath());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        const qint64 size = file.size();
        ASSERT_GT(size, 3 * 4096);
        // Every page past the first (the tables' pages) scribbled over; the header stays.
        file.seek(4096);
        file.write(QByteArray(int(size - 4096), '\x5a'));
    };
    const struct {
        const char* name;
        std::function<void()> make;
    } cases[] = {{"not a database", notADatabase}, {"corrupt", corrupt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString& f : QDir(root()).entryList({"registry.db*"}))
            QFile::remove(root() + "/" + f);
        c.make();
        const QByteArray damaged = [&] {
            QFile f(settingsPath());
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        writeFile("registry.db-wal", "old journal");
        writeFile("registry.db-shm", "old index");

        SettingsStore store(settingsPath());
        ASSERT_TRUE(store.open()) << qPrintable(store.lastError());
        EXPECT_TRUE(store.lastError().contains("damaged")) << qPrintable(store.lastError());
        EXPECT_TRUE(store.write("\\K", "v", 1, SettingsStore::Number));
        const QStringList aside =
            QDir(root()).entryList({"registry.db.damaged-*"}, QDir::Files, QDir::Name);
        ASSERT_EQ(aside.size(), 3) << qPrintable(aside.join(' '));
        const QString kept = root() + "/" + aside.first();
        const auto content = [](const QString& path) {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
        };
        EXPECT_EQ(content(kept), damaged);
        EXPECT_EQ(content(kept + "-wal"), "old journal");
        EXPECT_TRUE(QFileInfo::exists(kept + "-shm")); // an index SQLite rebuilds as it likes
        EXPECT_FALSE(QFileInfo::exists(settingsPath() + "-wal") &&
                     content(settingsPath() + "-wal") == "old journal");
    }
}

// A store that cannot be opened for any other reason keeps its file as it is and is left
// alone for the rest of the run: no ".damaged" copies, no fresh store, no writes, not even
// once the cause has passed.
TEST_F(SettingsStoreTest, OtherFailuresKeepTheFileAndWriteNothing) {
    const QString path = settingsPath();
    {
        SettingsStore store(path);
        ASSERT_TRUE(store.open());
        ASSERT_TRUE(
            store.write("\\KelvaneBrowser\\Main", "App Path", "/opt/kv/", SettingsStore::String));
    }
    // Another program holds the store locked longer than the wait.
    const auto lockedStore = [&](const std::function<void()>& attempt) {
        sqlite3* holder = nullptr;
        ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &holder), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(holder,
                               "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                               "SELECT count(*) FROM vals;",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        attempt();
        sqlite3_exec(holder, "COMMIT;", nullptr, nullptr, nullptr);
        sqlite3_close(holder);
    };
    // Another program holds the store for writing and does nothing more (an sqlite3 shell
    // after "BEGIN EXCLUSIVE;"): reads would go on, but every write would wait in vain.
    const auto heldForWriting = [&](const std::function<void()>& attempt) {
        sqlite3* holder = nullptr;
        ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &holder), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);
        QElapsedTimer waited;
        waited.start();
        attempt();
        EXPECT_LT(waited.elapsed(), 2000); // the wait, not the holder's time
        sqlite3_exec(holder, "COMMIT;", nullptr, nullptr, nullptr);
        sqlite3_close(holder);
    };
    // The path cannot be opened at all (here: a folder stands in its way).
    const QString folderPath = root() + "/folder.db";
    QDir().mkpath(folderPath);
    const auto unopenable = [](const std::function<void()>& attempt) { attempt(); };
    const struct {
        const char* name;
        QString path;
        std::function<void(const std::function<void()>&)> around;
    } cases[] = {{"busy", path, lockedStore},
                 {"held for writing", path, heldForWriting},
                 {"cannot open", folderPath, unopenable}};

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsStore store(c.path);
        store.setBusyTimeoutMs(100);
        c.around([&] {
            EXPECT_FALSE(store.open());
            EXPECT_FALSE(store.lastError().isEmpty());
            EXPECT_FALSE(store.read("\\KelvaneBrowser\\Main", "App Path").isValid());
        });
        // The cause has passed: this store still neither reads nor writes.
        EXPECT_FALSE(store.open());
        EXPECT_FALSE(store.write("\\KelvaneBrowser\\Main", "App Path", "", SettingsStore::String));
        EXPECT_FALSE(store.read("\\KelvaneBrowser\\Main", "App Path").isValid());
        EXPECT_TRUE(QDir(root()).entryList({"*.damaged*"}).isEmpty());
    }
    SettingsStore later(path);
    ASSERT_TRUE(later.open()) << qPrintable(later.lastError());
    EXPECT_TRUE(later.lastError().isEmpty());
    EXPECT_EQ(later.read("\\KelvaneBrowser\\Main", "App Path").toString(), "/opt/kv/");
    EXPECT_TRUE(QFileInfo(folderPath).isDir());
}

TEST_F(SettingsStoreTest, UnreachableFolderGivesDefaultsNotACrash) {
    SettingsStore store("/proc/no-such-folder/registry.db");
    EXPECT_FALSE(store.open());
    EXPECT_FALSE(store.read("\\K", "v").isValid());
    EXPECT_FALSE(store.write("\\K", "v", 1, SettingsStore::Number));
    EXPECT_TRUE(store.list().isEmpty());
}

TEST_F(SettingsStoreTest, AWriterKilledMidWriteLosesNothingCommitted) {
    const QString path = settingsPath();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SettingsStore store(path);
        if (!store.open()) _exit(3);
        for (int i = 0;; ++i) {
            store.write("\\Kill", QString::number(i % 50), i, SettingsStore::Number);
            store.write("\\Kill", "last", i, SettingsStore::Number);
        }
    }
    // Let it write for a while, then kill it in the middle of whatever it does.
    usleep(400 * 1000);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));

    SettingsStore store(path);
    ASSERT_TRUE(store.open());
    EXPECT_TRUE(store.lastError().isEmpty()) << qPrintable(store.lastError());
    const int last = store.read("\\Kill", "last").toInt();
    ASSERT_GT(last, 0);
    // Every value written before the last committed counter is there.
    EXPECT_EQ(store.read("\\Kill", QString::number(last % 50)).toInt(), last);
    EXPECT_TRUE(store.write("\\Kill", "after", 1, SettingsStore::Number));
}

// One of several copies started at once on a new store: it opens the store like the others.
TEST(SettingsStoreCopies, OneCopyOpening) {
    const CopyUnderTest copy = CopyUnderTest::fromEnvironment();
    if (copy.number < 0) GTEST_SKIP() << "a copy started by CopiesStartedAtOnceAllOpenANewStore";
    ASSERT_TRUE(copy.meet("ready"));
    SettingsStore store(copy.shared + "/registry.db");
    ASSERT_TRUE(store.open()) << store.lastError().toStdString();
    EXPECT_TRUE(store.lastError().isEmpty()) << store.lastError().toStdString();
    EXPECT_TRUE(store.write("\\Copies", QString::number(copy.number), 1, SettingsStore::Number));
}

// Browsers started together on a fresh profile: making the new store (WAL, tables) at once must
// not leave one of them without its settings.
TEST_F(SandboxTest, CopiesStartedAtOnceAllOpenANewStore) {
    for (int round = 0; round < 6; ++round) {
        const QString shared = root() + "/round" + QString::number(round);
        ASSERT_TRUE(QDir().mkpath(shared));
        QString log;
        ASSERT_TRUE(runCopies("SettingsStoreCopies.OneCopyOpening", shared, 4, &log))
            << "round " << round << "\n"
            << log.toStdString();
        SettingsStore store(shared + "/registry.db");
        ASSERT_TRUE(store.open());
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(store.read("\\Copies", QString::number(c)).toInt(), 1);
    }
}

// Every writer is told whether its value was stored: one value, and a batch of them.
TEST_F(SettingsStoreTest, WritesSayWhetherTheyWereStored) {
    SettingsStore store(settingsPath());
    ASSERT_TRUE(store.open());
    store.setBusyTimeoutMs(100);
    QuietLibraryUi ui;
    KVLibrary library(store, ui);
    ASSERT_TRUE(library.WriteSetting("\\K", "v", 1, SettingsStore::Number));

    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(settingsPath().toUtf8().constData(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(library.WriteSetting("\\K", "v", 2, SettingsStore::Number));
    EXPECT_TRUE(store.lastError().contains("locked")) << qPrintable(store.lastError());
    {
        SettingsStore::Batch batch(store);
        EXPECT_FALSE(library.WriteSetting("\\K", "w", 2, SettingsStore::Number));
        EXPECT_FALSE(batch.commit());
    }
    sqlite3_exec(holder, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(holder);

    {
        // The batch takes the writes, but the disk refuses them when it commits.
        SettingsStore::Batch batch(store);
        EXPECT_TRUE(library.WriteSetting("\\K", "v", 3, SettingsStore::Number));
        EXPECT_TRUE(
            library.WriteSetting("\\K", "big", QString(100000, 'x'), SettingsStore::String));
        FileSizeLimit full(0);
        EXPECT_FALSE(batch.commit());
        EXPECT_FALSE(store.lastError().contains("rollback")) << qPrintable(store.lastError());
    }
    EXPECT_EQ(store.read("\\K", "v").toInt(), 1);
    EXPECT_FALSE(store.read("\\K", "w").isValid());
    {
        SettingsStore::Batch outer(store);
        SettingsStore::Batch inner(store);
        EXPECT_TRUE(library.WriteSetting("\\K", "v", 4, SettingsStore::Number));
        EXPECT_TRUE(inner.commit());
        EXPECT_TRUE(outer.commit());
    }
    EXPECT_EQ(store.read("\\K", "v").toInt(), 4);
}

namespace {
QStringList g_warnings;
void keepWarning(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtWarningMsg) g_warnings << text;
}
} // namespace

// A batch left to end by itself commits then; a commit the disk refuses is not lost in silence:
// the log names it and the store counts it as a refused write.
TEST_F(SettingsStoreTest, ABatchEndingWithAFailedCommitSaysSo) {
    SettingsStore store(settingsPath());
    ASSERT_TRUE(store.open());
    ASSERT_TRUE(store.write("\\K", "v", 1, SettingsStore::Number));
    const quint64 before = store.failedWrites();
    g_warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepWarning);
    {
        FileSizeLimit full(0);
        SettingsStore::Batch batch(store);
        EXPECT_TRUE(store.write("\\K", "v", 2, SettingsStore::Number));
        EXPECT_TRUE(store.write("\\K", "big", QString(100000, 'x'), SettingsStore::String));
    }
    qInstallMessageHandler(previous);
    EXPECT_EQ(store.failedWrites(), before + 1);
    ASSERT_EQ(g_warnings.size(), 1) << qPrintable(g_warnings.join('\n'));
    EXPECT_TRUE(g_warnings[0].contains("could not be stored")) << qPrintable(g_warnings[0]);
    EXPECT_EQ(store.read("\\K", "v").toInt(), 1);
    EXPECT_FALSE(store.read("\\K", "big").isValid());
}

// Every change says whether it was stored: keys made and removed, values removed.
TEST_F(SettingsStoreTest, EveryChangeSaysWhetherItWasStored) {
    SettingsStore store(settingsPath());
    ASSERT_TRUE(store.open());
    store.setBusyTimeoutMs(100);
    ASSERT_TRUE(store.createKey("\\KelvaneBrowser\\Users\\Ann"));
    ASSERT_TRUE(store.write("\\KelvaneBrowser\\Users\\Ann", "v", 1, SettingsStore::Number));

    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(settingsPath().toUtf8().constData(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_FALSE(store.createKey("\\KelvaneBrowser\\Users\\Bob"));
    EXPECT_FALSE(store.remove("\\KelvaneBrowser\\Users\\Ann", "v"));
    EXPECT_FALSE(store.deleteKey("\\KelvaneBrowser\\Users\\Ann"));
    EXPECT_TRUE(store.lastError().contains("locked")) << qPrintable(store.lastError());
    sqlite3_exec(holder, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(holder);

    EXPECT_FALSE(store.keyExists("\\KelvaneBrowser\\Users\\Bob"));
    EXPECT_EQ(store.read("\\KelvaneBrowser\\Users\\Ann", "v").toInt(), 1);
    EXPECT_TRUE(store.remove("\\KelvaneBrowser\\Users\\Ann", "v"));
    EXPECT_FALSE(store.read("\\KelvaneBrowser\\Users\\Ann", "v").isValid());
    EXPECT_TRUE(store.deleteKey("\\KelvaneBrowser\\Users\\Ann"));
    EXPECT_FALSE(store.keyExists("\\KelvaneBrowser\\Users\\Ann"));
}
