// Bookmarks on a 30,000-entry file with folders nested five deep: reading the bytes (the
// floor), loading, saving, building the menu model (and the first submenu a window shows),
// building the page.
#include "bookmarks/BookmarkStore.h"
#include "bookmarks/BookmarksPage.h"
#include "common/StartupState.h"
#include "platform/KVLibrary.h"
#include "platform/LibraryUi.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

// The machine's speed drifts between runs: every figure is the best of several repetitions
// ("_min"), which is what the load is compared with the read of the bytes by.
double Least(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}
#define KV_BENCH(f)                                                                                \
    BENCHMARK(f)->Unit(benchmark::kMillisecond)->Repetitions(9)->ComputeStatistics("min", Least)

struct Quiet : MessageBox {
    Answer show(const QString&, Icon, const QString&, Buttons, DefaultButton) override {
        return AnswerYes;
    }
};

struct World {
    QTemporaryDir dir;
    SettingsStore settings{dir.path() + "/registry.db"};
    QuietLibraryUi ui;
    std::unique_ptr<KVLibrary> library;
    Quiet messages;
    StartupState state;
    std::unique_ptr<BookmarkStore> store;
    QString file;

    World() {
        settings.open();
        library = std::make_unique<KVLibrary>(settings, ui);
        state.programFolder = dir.path() + "/";
        state.bookmarksFile = state.programFolder + "kvbmk_Kelvane.qvx";
        store = std::make_unique<BookmarkStore>(
            BookmarkServices{*library, messages, state, nullptr, nullptr, {}, {}});
        // 30,000 entries: every sixth a folder, levels 1..5 going down and back up.
        QByteArray body = "Quorvex Kelvane Browser <User Bookmarks for B>\r\nformat=ndf3\r\n"
                          "param=\r\ntag=\r\n\r\n";
        int level = 1;
        for (int i = 0; i < 30000; ++i) {
            const bool folder = i % 6 == 0 && level < 5;
            body += "lev=" + QByteArray::number(level) + "\r\n";
            body += "ttl=" + QByteArray(folder ? "Folder number " : "A page about subject ") +
                    QByteArray::number(i) + "\r\n";
            body += "url=" +
                    (folder ? QByteArray("<folder>")
                            : "https://www.example" + QByteArray::number(i % 97) +
                                  ".com/path/to/page" + QByteArray::number(i) + ".html") +
                    "\r\n";
            if (i % 3 == 0) body += "com=Comment for entry " + QByteArray::number(i) + "\r\n";
            if (folder)
                ++level;
            else if (i % 6 == 5 && level > 1)
                level -= (i % 12 == 5 ? 1 : level - 1);
        }
        file = dir.path() + "/big.ndf3";
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        out.write(body);
    }
    static World& get() {
        static World w;
        return w;
    }
};

void BM_ReadBytes(benchmark::State& s) {
    World& w = World::get();
    for (auto _ : s) {
        QFile f(w.file);
        f.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(f.readAll());
    }
}
KV_BENCH(BM_ReadBytes);

void BM_Load(benchmark::State& s) {
    World& w = World::get();
    int count = 0;
    for (auto _ : s)
        w.store->kvLoadBookmarks(LoadReplace, w.file, count);
    s.counters["entries"] = count;
}
KV_BENCH(BM_Load);

void BM_Save(benchmark::State& s) {
    World& w = World::get();
    int count = 0;
    w.store->kvLoadBookmarks(LoadReplace, w.file, count);
    for (auto _ : s)
        w.store->bmkSave(w.dir.path() + "/saved.ndf3");
}
KV_BENCH(BM_Save);

void BM_MenuModel(benchmark::State& s) {
    World& w = World::get();
    int count = 0;
    w.store->kvLoadBookmarks(LoadReplace, w.file, count);
    for (auto _ : s) {
        auto menu = w.store->kvLoadBookmarks(RebuildMenu, QString(), count);
        benchmark::DoNotOptimize(menu->children(-1)); // what the window shows at once
    }
}
KV_BENCH(BM_MenuModel);

void BM_MenuAllItems(benchmark::State& s) {
    World& w = World::get();
    int count = 0;
    w.store->kvLoadBookmarks(LoadReplace, w.file, count);
    for (auto _ : s) {
        auto menu = w.store->kvLoadBookmarks(RebuildMenu, QString(), count);
        benchmark::DoNotOptimize(FlattenMenu(*menu));
    }
}
KV_BENCH(BM_MenuAllItems);

void BM_Page(benchmark::State& s) {
    World& w = World::get();
    int count = 0;
    w.store->kvLoadBookmarks(LoadReplace, w.file, count);
    for (auto _ : s)
        BuildBookmarksPage(*w.store, w.dir.path() + "/page.htm");
}
KV_BENCH(BM_Page);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
