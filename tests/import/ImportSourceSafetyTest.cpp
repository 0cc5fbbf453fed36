// Other browsers' files are read while those browsers may run, and never written: a browser
// that keeps its file locked between transactions, one writing a transaction, a write-ahead
// log not yet merged into the file.
#include "import/FalkonImport.h"
#include "import/FirefoxImport.h"
#include "import/ImportTestSupport.h"
#include "import/SourceDatabase.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

namespace {

QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

QByteArray digest(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// The other browser: a process of its own with a connection to its file, which runs `setup`,
// holds on until told, then runs `finish` and ends. (In one process, any close of the file
// would drop the writer's locks: POSIX locks belong to the process.)
class Writer {
public:
    Writer(const QString& path, const QString& setup, const QString& finish = "COMMIT") {
        m_process.start("python3", {"-c",
                                    "import sqlite3, sys\n"
                                    "c = sqlite3.connect(sys.argv[1], isolation_level=None)\n"
                                    "c.executescript(sys.argv[2])\n"
                                    "print('ready', flush=True)\n"
                                    "sys.stdin.readline()\n"
                                    "c.execute(sys.argv[3])\n",
                                    path, setup, finish});
        EXPECT_TRUE(m_process.waitForStarted(10000));
        EXPECT_TRUE(m_process.waitForReadyRead(30000)) << m_process.readAllStandardError().data();
        EXPECT_EQ(m_process.readLine().trimmed(), "ready")
            << m_process.readAllStandardError().data();
    }
    ~Writer() { finish(); }
    void finish() {
        if (m_process.state() == QProcess::NotRunning) return;
        m_process.write("\n");
        EXPECT_TRUE(m_process.waitForFinished(30000));
        EXPECT_EQ(m_process.exitCode(), 0) << m_process.readAllStandardError().data();
    }

private:
    QProcess m_process;
};

QStringList titles(const QList<ImportedVisit>& visits) {
    QStringList out;
    for (const ImportedVisit& v : visits)
        out << v.title;
    out.sort();
    return out;
}

class SourceSafetyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("browsedata.db");
        ASSERT_TRUE(QFile::copy(ImportFixture("falkon/browsedata.db"), path));
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        SourceDatabase::setLockWait(400);
    }
    void TearDown() override { SourceDatabase::setLockWait(2000); }

    QTemporaryDir dir;
    QString path;
};

} // namespace

TEST_F(SourceSafetyTest, AFileLockedBetweenTransactionsIsReadAsLastCommitted) {
    // As Chromium keeps its history: locked for good, a transaction open and not committed.
    const QByteArray bytes = digest(path);
    Writer other(path,
                 "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;"
                 "INSERT INTO history (count, date, title, url) VALUES "
                 "(1, 1797163600000, 'Uncommitted', 'https://uncommitted.example/');",
                 "ROLLBACK");
    const QStringList before = filesIn(dir.path());

    QList<ImportedVisit> visits;
    QString error;
    ASSERT_TRUE(FalkonImport::ReadHistory(path, visits, error)) << error.toStdString();
    EXPECT_EQ(visits.size(), 6);
    EXPECT_FALSE(titles(visits).contains("Uncommitted"));
    EXPECT_EQ(filesIn(dir.path()), before);
    other.finish();
    EXPECT_EQ(digest(path), bytes); // the writer wrote nothing yet, and we nothing at all
}

TEST_F(SourceSafetyTest, AFileBeingWrittenIsReportedLockedNamingIt) {
    // A writer whose transaction outgrew its cache has begun changing the file itself (its
    // journal holds the pages as they were): what the file holds now is no state to read.
    const QByteArray bytes = digest(path);
    Writer other(path,
                 "PRAGMA cache_size = 1; PRAGMA cache_spill = 1; BEGIN EXCLUSIVE;"
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                 "INSERT INTO history (count, date, title, url) "
                 "SELECT 1, 1797163600000 + i, printf('Spilled %d %s', i, hex(randomblob(100))), "
                 "'https://spilled.example/' || i FROM n;",
                 "ROLLBACK");
    ASSERT_TRUE(QFile::exists(path + "-journal"));

    QList<ImportedVisit> visits;
    QString error;
    QElapsedTimer waited;
    waited.start();
    EXPECT_FALSE(FalkonImport::ReadHistory(path, visits, error));
    EXPECT_GE(waited.elapsed(), 300); // the writer was given its time
    EXPECT_TRUE(error.contains(path)) << error.toStdString();
    EXPECT_TRUE(error.contains("locked")) << error.toStdString();

    // Once the writer is done, the file reads with its rows.
    other.finish();
    EXPECT_EQ(digest(path), bytes);
    ASSERT_TRUE(FalkonImport::ReadHistory(path, visits, error)) << error.toStdString();
    EXPECT_EQ(visits.size(), 6);
}

TEST_F(SourceSafetyTest, AWriteAheadLogNotYetMergedIsRead) {
    // As Firefox keeps places.sqlite: a write-ahead log and the file locked for good. An
    // immutable open would read the file alone and miss the newest rows.
    const QString places = dir.filePath("places.sqlite");
    ASSERT_TRUE(QFile::copy(ImportFixture("firefox/places.sqlite"), places));
    QFile::setPermissions(places, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    Writer firefox(places,
                   "PRAGMA journal_mode = WAL; PRAGMA locking_mode = EXCLUSIVE;"
                   "PRAGMA wal_autocheckpoint = 0;"
                   "INSERT INTO moz_places (id, url, title, rev_host, hidden, frecency, guid) "
                   "VALUES (50, 'https://new.example/', 'Newest page', '.elpmaxe.wen.', 0, 0, "
                   "'fixtPlace050');"
                   "INSERT INTO moz_historyvisits (from_visit, place_id, visit_date, visit_type, "
                   "session) VALUES (0, 50, 1797165000000000, 1, 0);",
                   "SELECT 1");
    ASSERT_GT(QFileInfo(places + "-wal").size(), 0);
    const QStringList before = filesIn(dir.path());

    QList<ImportedVisit> visits;
    QString error;
    ASSERT_TRUE(FirefoxImport::ReadHistory(places, visits, error)) << error.toStdString();
    EXPECT_TRUE(titles(visits).contains("Newest page"));
    EXPECT_EQ(filesIn(dir.path()), before); // no shared-memory file, no journal of ours
}
