// Bookmarks on a 30,000-entry file with folders nested five deep: reading the bytes (the
// floor), loading, saving, building the menu model (and the first submenu a window shows),
// filling the window's menus down to the fifth level as the window does (captions measured in
// the application's font), building the page; and one menu level of 30,000 to 300,000 entries.
#include "BookmarkBenchWorld.h"

#include "bookmarks/BookmarkStore.h"
#include "bookmarks/BookmarksPage.h"
#include "bookmarks/MenuCaption.h"
#include "commands/cMenu.h"
#include "common/StartupState.h"
#include "platform/KVLibrary.h"
#include "platform/LibraryUi.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "window/MenuFill.h"

#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>

namespace {

struct World : BookmarkBenchWorld {
    // Captions measured as the window measures them.
    World() : BookmarkBenchWorld(ApplicationFontMeasure()) {}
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

// What opening the Bookmarks menu and then a folder on each level down to the fifth costs a
// window: the items made from the model with their captions measured, put into Qt menus.
void BM_MenuWindowFill(benchmark::State& s) {
    World& w = World::get();
    int count = 0;
    w.store->kvLoadBookmarks(LoadReplace, w.file, count);
    int depth = 0, items = 0;
    for (auto _ : s) {
        auto model = w.store->kvLoadBookmarks(RebuildMenu, QString(), count);
        cMenu menu;
        int popup = menu.addItem("&Bookmarks", QString(), 0, true, "22");
        auto submenus = FillMenuLevel(menu, popup, *model, -1);
        items = int(menu.children(popup).size());
        for (depth = 1; !submenus.isEmpty(); ++depth) {
            const PendingMenuFill next = submenus.first();
            submenus = FillMenuLevel(menu, next.popupId, *model, next.spec);
            items += int(menu.children(next.popupId).size());
        }
    }
    s.counters["levels"] = depth;
    s.counters["items"] = items;
}
KV_BENCH(BM_MenuWindowFill);

// One menu level of n pages: the model's items with captions measured, filled into a Qt menu
// (made empty again, as a changed bookmark file does), and the menu's own layout when it shows.
void BM_MenuLongLevel(benchmark::State& s) {
    World& w = World::get();
    int count = 0;
    w.store->kvLoadBookmarks(LoadReplace, w.flatFile(int(s.range(0))), count);
    for (auto _ : s) {
        auto model = w.store->kvLoadBookmarks(RebuildMenu, QString(), count);
        cMenu menu;
        const int popup = menu.addItem("&Bookmarks", QString(), 0, true, "22");
        FillMenuLevel(menu, popup, *model, -1);
        benchmark::DoNotOptimize(menu.popup(popup)->sizeHint());
        menu.removeItems(popup);
    }
    s.counters["entries"] = count;
}
BENCHMARK(BM_MenuLongLevel)
    ->Unit(benchmark::kMillisecond)
    ->Arg(30000)
    ->Arg(100000)
    ->Arg(300000)
    ->Iterations(1)
    ->Repetitions(3)
    ->ComputeStatistics("min", Least);

// The first opening of the Bookmarks menu as the window does it, a screenful of the top level
// (40 items), over a "wide" file: every twelfth entry a folder back at the top level, the rest
// pages inside it (2,500 / 25,000 / 83,000 folders at the top for 30,000 / 300,000 / 1,000,000
// entries). Timed: the menu model made anew from the loaded table and the level filled and laid
// out. The second argument 0 fills the whole
// level at once instead, as the window did before it showed a screenful at a time.
void BM_MenuFirstOpenWide(benchmark::State& s) {
    World& w = World::get();
    int count = 0;
    w.store->kvLoadBookmarks(LoadReplace, w.wideFile(int(s.range(0))), count);
    for (auto _ : s) {
        auto model = w.store->kvLoadBookmarks(RebuildMenu, QString(), count);
        cMenu menu;
        const int popup = menu.addItem("&Bookmarks", QString(), 0, true, "22");
        FillMenuLevel(menu, popup, *model, -1, 0, s.range(1) ? 40 : INT_MAX);
        benchmark::DoNotOptimize(menu.popup(popup)->sizeHint());
    }
    s.counters["entries"] = count;
}
BENCHMARK(BM_MenuFirstOpenWide)
    ->Unit(benchmark::kMillisecond)
    ->ArgsProduct({{30000, 300000, 1000000}, {0, 1}})
    ->Iterations(1)
    ->Repetitions(3)
    ->ComputeStatistics("min", Least);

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
    return RunGuiBenchmarks(argc, argv);
}
