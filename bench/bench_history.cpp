// History file on a history of 100,000 records: revisiting a recent page, recording a new page
// (the full backward search), compaction and the page build, each beside the plain file work
// it is measured against (reading the file once, copying it).
#include "history/HistoryDate.h"
#include "history/HistoryFile.h"
#include "history/HistoryPage.h"
#include "history/HistoryRecord.h"

#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {
constexpr int kRecords = 100000;

QString address(int i) {
    return QStringLiteral("http://www.site%1.example/section/page%1.html").arg(i);
}

struct Fixture {
    QTemporaryDir dir;
    QString path = dir.path() + "/kvh_Default.dat";
    HistoryFile history{path};

    Fixture() {
        QByteArray all = HistoryHeaderRecord();
        all.reserve(qsizetype(kRecords + 1) * HistoryFormat::RecordLength);
        const double now = ToHistoryDate(QDateTime::currentDateTime());
        for (int i = 0; i < kRecords; ++i)
            all += MakeHistoryRecord(EncodeHistoryAddress(address(i)),
                                     QByteArray("Page number ") + QByteArray::number(i), now - 1.0,
                                     now - 1.0 + i * 1e-6, 1);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(all);
    }
};
} // namespace

static void BM_RevisitRecentPage(benchmark::State& state) {
    Fixture f;
    int i = 0;
    for (auto _ : state) {
        if (!f.history.RecordVisit(address(kRecords - 1 - i % 100), "Again"))
            state.SkipWithError("not recorded");
        ++i;
    }
}
BENCHMARK(BM_RevisitRecentPage)->Unit(benchmark::kMicrosecond);

static void BM_RecordNewPage(benchmark::State& state) {
    Fixture f;
    int i = 0;
    for (auto _ : state) {
        if (!f.history.RecordVisit(QStringLiteral("http://new.example/%1").arg(i++), "New"))
            state.SkipWithError("not recorded");
    }
}
BENCHMARK(BM_RecordNewPage)->Unit(benchmark::kMillisecond);

// The yardsticks of recording a new page: reading the whole file once, in 1 MB blocks into one
// buffer (the cheapest read there is) and into memory at once.
static void BM_ReadWholeFile(benchmark::State& state) {
    Fixture f;
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    for (auto _ : state) {
        QFile file(f.path);
        file.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        while (file.read(buffer.data(), buffer.size()) > 0)
            benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ReadWholeFile)->Unit(benchmark::kMillisecond);

static void BM_ReadWholeFileAtOnce(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        QFile file(f.path);
        file.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(file.readAll());
    }
}
BENCHMARK(BM_ReadWholeFileAtOnce)->Unit(benchmark::kMillisecond);

// Nothing expires and nothing is blanked: every record is copied (the most work).
static void BM_Compaction(benchmark::State& state) {
    Fixture f;
    const QDateTime cutoff = QDateTime::currentDateTime().addDays(-30);
    for (auto _ : state) {
        if (!f.history.ExpireHistory(HistoryExpireMode::Expire, cutoff))
            state.SkipWithError("not compacted");
    }
}
BENCHMARK(BM_Compaction)->Unit(benchmark::kMillisecond);

// The yardsticks of compaction: copying the file plainly, and as a safe save (temporary file
// synced and renamed over the target), which is how compaction writes.
static void BM_CopyFile(benchmark::State& state) {
    Fixture f;
    const QString copy = f.dir.path() + "/copy.dat";
    for (auto _ : state) {
        QFile::remove(copy);
        QFile::copy(f.path, copy);
    }
}
BENCHMARK(BM_CopyFile)->Unit(benchmark::kMillisecond);

static void BM_SafeCopyFile(benchmark::State& state) {
    Fixture f;
    const QString copy = f.dir.path() + "/copy.dat";
    for (auto _ : state) {
        QFile in(f.path);
        in.open(QIODevice::ReadOnly);
        QSaveFile out(copy);
        out.open(QIODevice::WriteOnly);
        while (!in.atEnd())
            out.write(in.read(1 << 20));
        out.commit();
    }
}
BENCHMARK(BM_SafeCopyFile)->Unit(benchmark::kMillisecond);

static void BM_BuildHistoryPage(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        const QString page = BuildHistoryPage(f.path, f.dir.path(), "Default");
        if (page.isEmpty()) state.SkipWithError("no page");
        state.PauseTiming();
        QFile::remove(page);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildHistoryPage)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
