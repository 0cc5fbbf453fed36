// Taking in another browser's history: a Firefox places.sqlite of 1,000,000 visits to 200,000
// addresses read (through its copy) and merged into the history file, empty or holding 100,000
// records of its own; and a qutebrowser history of 1,000,000 visits, summed up per address by
// us rather than by SQLite. Beside them, the plain copy of the source file every read begins
// with.
#include "history/HistoryDate.h"
#include "history/HistoryFile.h"
#include "history/HistoryRecord.h"
#include "import/FirefoxImport.h"
#include "import/HistoryImport.h"
#include "import/QutebrowserImport.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

namespace {
// One million visits over 200000 places gives each place exactly five visits, through the place
// formula below.
constexpr int kVisits = 1000000;
constexpr int kPlaces = 200000;
constexpr int kOwnRecords = 100000;
// 1 December 2026, in microseconds since 1970.
constexpr qint64 kStartUs = 1796083200000000LL;

// Runs one or more statements separated by semicolons. Any failure prints SQLite's message, or "?"
// when there is none, and aborts, so no benchmark runs against a half-built source file.
void exec(sqlite3* db, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        fprintf(stderr, "%s\n", message ? message : "?");
        sqlite3_free(message);
        abort();
    }
}

// Firefox's two tables as it declares them, with the index by place and date it keeps.
QString makePlaces(const QString& folder) {
    const QString path = folder + "/places.sqlite";
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    exec(db, "PRAGMA journal_mode = WAL; BEGIN;"
             "CREATE TABLE moz_places (id INTEGER PRIMARY KEY, url LONGVARCHAR, title LONGVARCHAR,"
             " rev_host LONGVARCHAR, visit_count INTEGER DEFAULT 0, hidden INTEGER DEFAULT 0 NOT "
             "NULL, typed INTEGER DEFAULT 0 NOT NULL, frecency INTEGER DEFAULT -1 NOT NULL, "
             "last_visit_date INTEGER, guid TEXT, foreign_count INTEGER DEFAULT 0 NOT NULL, "
             "url_hash INTEGER DEFAULT 0 NOT NULL, description TEXT, preview_image_url TEXT, "
             "site_name TEXT, origin_id INTEGER, recalc_frecency INTEGER NOT NULL DEFAULT 0, "
             "alt_frecency INTEGER, recalc_alt_frecency INTEGER NOT NULL DEFAULT 0);"
             "CREATE TABLE moz_historyvisits (id INTEGER PRIMARY KEY, from_visit INTEGER, "
             "place_id INTEGER, visit_date INTEGER, visit_type INTEGER, session INTEGER, "
             "source INTEGER DEFAULT 0 NOT NULL, triggeringPlaceId INTEGER);"
             "CREATE TABLE moz_bookmarks (id INTEGER PRIMARY KEY, type INTEGER, fk INTEGER);");
    sqlite3_stmt* place = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO moz_places (id, url, title, hidden) VALUES (?, ?, ?, 0)",
                       -1, &place, nullptr);
    for (int i = 1; i <= kPlaces; ++i) {
        // The host number is i % 5000, so 5000 hosts share the 200000 pages, 40 each; for example,
        // place 5001 is site1 with page5001.
        const QByteArray url = "https://www.site" + QByteArray::number(i % 5000) +
                               ".example/section/page" + QByteArray::number(i) + ".html";
        const QByteArray title =
            "Σελίδα " + QByteArray::number(i) + " – page number " + QByteArray::number(i);
        sqlite3_bind_int(place, 1, i);
        // SQLITE_TRANSIENT makes SQLite copy the text, which these QByteArray locals need, since
        // they are destroyed at the end of each pass.
        sqlite3_bind_text(place, 2, url.constData(), int(url.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(place, 3, title.constData(), int(title.size()), SQLITE_TRANSIENT);
        sqlite3_step(place);
        sqlite3_reset(place);
    }
    sqlite3_finalize(place);
    sqlite3_stmt* visit = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO moz_historyvisits (from_visit, place_id, visit_date, "
                       "visit_type, session) VALUES (0, ?, ?, 1, 0)",
                       -1, &visit, nullptr);
    for (int i = 0; i < kVisits; ++i) {
        // 7919 is odd and not a multiple of 5, so it shares no factor with 200000, and i*7919 mod
        // 200000 visits every place once per 200000 visits, scattered in time. For example, i=0
        // gives place 1, i=1 gives 7920, and i=26 gives 205894 mod 200000 + 1 = 5895.
        sqlite3_bind_int(visit, 1, 1 + int((qint64(i) * 7919) % kPlaces));
        // Visits are 1000000 µs apart, so visit i falls i seconds after kStartUs.
        sqlite3_bind_int64(visit, 2, kStartUs + qint64(i) * 1000000);
        sqlite3_step(visit);
        sqlite3_reset(visit);
    }
    sqlite3_finalize(visit);
    // The index is built once, after all rows are in. The TRUNCATE checkpoint after COMMIT writes
    // the WAL back into places.sqlite and empties the -wal file, so the main file alone holds the
    // data that BM_CopyPlacesFile copies.
    exec(db, "CREATE INDEX moz_historyvisits_placedateindex ON moz_historyvisits (place_id, "
             "visit_date); COMMIT; PRAGMA wal_checkpoint(TRUNCATE);");
    sqlite3_close(db);
    return path;
}

// qutebrowser's table: a row per visit.
QString makeQutebrowserHistory(const QString& folder) {
    const QString path = folder + "/history.sqlite";
    sqlite3* db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    exec(db, "BEGIN; CREATE TABLE History (url NOT NULL, title NOT NULL, atime NOT NULL, "
             "redirect NOT NULL);");
    sqlite3_stmt* visit = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO History VALUES (?, ?, ?, 0)", -1, &visit, nullptr);
    for (int i = 0; i < kVisits; ++i) {
        // This uses the same place formula and URL shape as makePlaces, so both sources name the
        // same 200000 addresses; only the titles differ.
        const int p = 1 + int((qint64(i) * 7919) % kPlaces);
        const QByteArray url = "https://www.site" + QByteArray::number(p % 5000) +
                               ".example/section/page" + QByteArray::number(p) + ".html";
        const QByteArray title = "Page number " + QByteArray::number(p);
        sqlite3_bind_text(visit, 1, url.constData(), int(url.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(visit, 2, title.constData(), int(title.size()), SQLITE_TRANSIENT);
        // atime counts seconds, with the same start and the same one-second spacing as the Firefox
        // visits.
        sqlite3_bind_int64(visit, 3, kStartUs / 1000000 + i);
        sqlite3_step(visit);
        sqlite3_reset(visit);
    }
    sqlite3_finalize(visit);
    exec(db, "CREATE INDEX HistoryIndex ON History (atime); COMMIT;");
    sqlite3_close(db);
    return path;
}

// Members are initialised in declaration order, so dir exists before either builder uses its path.
struct Sources {
    QTemporaryDir dir;
    QString places = makePlaces(dir.path());
    QString qutebrowser = makeQutebrowserHistory(dir.path());
};

// Both databases are built on the first call, once per process. Each benchmark calls this before
// its timed loop, so the build is never measured.
Sources& sources() {
    static Sources s;
    return s;
}

// A history file holding kOwnRecords records of its own, or only the header.
void writeHistory(const QString& path, int records) {
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The file is the header record followed by the records from MakeHistoryRecord; with records =
    // 0 it holds only the header.
    QByteArray all = HistoryHeaderRecord();
    // Each record's last visit is this date plus i*1e-5, so the own records rise one after
    // another. Their own*.example addresses never match the imported site addresses.
    const double day = ToHistoryDate(QDateTime::currentDateTime()) - 20.0;
    for (int i = 0; i < records; ++i)
        all += MakeHistoryRecord("http://own" + QByteArray::number(i) + ".example/",
                                 "Own page " + QByteArray::number(i), day, day + i * 1e-5, 1);
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(all);
}

void importFirefox(benchmark::State& state, int ownRecords) {
    Sources& s = sources();
    QTemporaryDir dir;
    // The HistoryFile object lives across the loop, while writeHistory replaces its file's bytes
    // on every pass.
    HistoryFile history(dir.path() + "/kvh_Default.dat");
    // The cut-off handed to ImportVisits lies 3650 days before now.
    const QDateTime cutoff = QDateTime::currentDateTime().addDays(-3650);
    for (auto _ : state) {
        // Rewriting the history file is kept out of the timing, so every repetition starts from
        // the same file and only the read plus the merge is measured.
        state.PauseTiming();
        writeHistory(history.path(), ownRecords);
        state.ResumeTiming();
        QList<ImportedVisit> visits;
        QString error;
        if (!FirefoxImport::ReadHistory(s.places, visits, error))
            state.SkipWithError(error.toUtf8().constData());
        HistoryFile::MergeCounts counts;
        if (!ImportVisits(history, visits, cutoff, &counts))
            state.SkipWithError(history.lastError().toUtf8().constData());
        // The counter reports the addresses that ImportVisits added, plus those merged into
        // records already there.
        state.counters["addresses"] = double(counts.added + counts.merged);
    }
}
} // namespace

static void BM_FirefoxMillionVisitsIntoEmptyHistory(benchmark::State& state) {
    importFirefox(state, 0);
}
BENCHMARK(BM_FirefoxMillionVisitsIntoEmptyHistory)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3);

static void BM_FirefoxMillionVisitsIntoHistoryOf100k(benchmark::State& state) {
    importFirefox(state, kOwnRecords);
}
BENCHMARK(BM_FirefoxMillionVisitsIntoHistoryOf100k)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3);

// The read alone: copying the file and summing up the visits per address.
static void BM_FirefoxMillionVisitsRead(benchmark::State& state) {
    Sources& s = sources();
    for (auto _ : state) {
        QList<ImportedVisit> visits;
        QString error;
        if (!FirefoxImport::ReadHistory(s.places, visits, error))
            state.SkipWithError(error.toUtf8().constData());
        // The counter is the number of entries ReadHistory returned after summing per address.
        state.counters["addresses"] = double(visits.size());
    }
}
BENCHMARK(BM_FirefoxMillionVisitsRead)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3);

static void BM_QutebrowserMillionVisitsRead(benchmark::State& state) {
    Sources& s = sources();
    for (auto _ : state) {
        QList<ImportedVisit> visits;
        QString error;
        if (!QutebrowserImport::ReadHistory(s.qutebrowser, visits, error))
            state.SkipWithError(error.toUtf8().constData());
        state.counters["addresses"] = double(visits.size());
    }
}
BENCHMARK(BM_QutebrowserMillionVisitsRead)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3);

// The yardstick: copying the places file once, as every read begins.
static void BM_CopyPlacesFile(benchmark::State& state) {
    Sources& s = sources();
    QTemporaryDir dir;
    for (auto _ : state) {
        // QFile::copy does not overwrite an existing file, so the previous copy is removed first,
        // inside the timed loop.
        QFile::remove(dir.path() + "/copy");
        QFile::copy(s.places, dir.path() + "/copy");
    }
}
BENCHMARK(BM_CopyPlacesFile)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);

BENCHMARK_MAIN();
