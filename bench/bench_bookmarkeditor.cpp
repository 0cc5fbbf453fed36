// The bookmark editor on a 30,000-entry file with folders nested five deep: filling the tree
// (the editor's own and the window's), and one edit (delete one entry: the table rebuilt from
// the tree, every window told, the file saved; also as the day's first save, with its backup and
// the Bookmarks menu made again) against the plain save of the same table.
#include "BookmarkBenchWorld.h"

#include "bookmarkeditor/BmkEditorDialogs.h"
#include "bookmarkeditor/BookmarkEditor.h"
#include "bookmarkeditor/frmBmkEdit.h"
#include "bookmarks/BookmarkStore.h"
#include "common/StartupState.h"
#include "platform/KVLibrary.h"
#include "platform/LibraryUi.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"

#include "commands/cMenu.h"
#include "window/MenuFill.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>

#include <malloc.h>
#include <unistd.h>

namespace {

struct World : BookmarkBenchWorld {
    std::unique_ptr<BmkEditorDialogs> dialogs = MakeBmkEditorDialogs(messages, *library);
    QString saved = dir.path() + "/saved.ndf3";

    void load() {
        int count = 0;
        store->kvLoadBookmarks(LoadReplace, file, count);
        store->setCurrentBookmarksFile(saved);
    }
    static World& get() {
        static World w;
        return w;
    }
    // An editor just opened on the file, with one entry in the middle selected.
    std::unique_ptr<BookmarkEditor> openEditor() {
        load();
        auto editor = std::make_unique<BookmarkEditor>(*store, *dialogs);
        editor->FillTree();
        editor->nodeClicked(15000);
        return editor;
    }
};

// The plain save of a freshly loaded table: what one edit is compared with.
void BM_PlainSave(benchmark::State& s) {
    World& w = World::get();
    w.load();
    for (auto _ : s)
        w.store->bmkSave(QString());
}
KV_BENCH(BM_PlainSave);

void BM_FillTree(benchmark::State& s) {
    World& w = World::get();
    w.load();
    BookmarkEditor editor(*w.store, *w.dialogs);
    for (auto _ : s)
        editor.FillTree();
    s.counters["nodes"] = editor.tree().count();
}
KV_BENCH(BM_FillTree);

// The window: the tree filled and the view shown with it (the first time the editor opens).
void BM_OpenEditorWindow(benchmark::State& s) {
    World& w = World::get();
    for (auto _ : s) {
        s.PauseTiming();
        w.load();
        frmBmkEdit form(*w.store, MakeBmkEditorDialogs(w.messages, *w.library));
        s.ResumeTiming();
        form.showEditor();
        QApplication::processEvents();
        s.PauseTiming();
        form.hide();
        s.ResumeTiming();
    }
}
KV_BENCH(BM_OpenEditorWindow);

// One edit right after opening: delete one entry; the table is rebuilt and saved.
void BM_DeleteOneEntry(benchmark::State& s) {
    World& w = World::get();
    std::unique_ptr<BookmarkEditor> editor; // freed outside the timing, as the editor lives on
    for (auto _ : s) {
        s.PauseTiming();
        editor.reset();
        editor = w.openEditor();
        s.ResumeTiming();
        editor->CopySelection(CopyMode::Delete);
    }
}
KV_BENCH(BM_DeleteOneEntry);

// The same edit as the day's first save of the file: the file as it was is first copied into
// backups/, and the Bookmarks menu is made again as a window shows it (its model and the first
// screenful of the top level).
void BM_DeleteOneEntryFirstOfTheDay(benchmark::State& s) {
    World& w = World::get();
    std::unique_ptr<BookmarkEditor> editor;
    for (auto _ : s) {
        s.PauseTiming();
        editor.reset();
        QDir(w.dir.path() + "/backups").removeRecursively();
        editor = w.openEditor();
        s.ResumeTiming();
        editor->CopySelection(CopyMode::Delete);
        int count = 0;
        auto model = w.store->kvLoadBookmarks(RebuildMenu, QString(), count);
        cMenu menu;
        const int popup = menu.addItem("&Bookmarks", QString(), 0, true, "22");
        FillMenuLevel(menu, popup, *model, -1, 0, 40);
        benchmark::DoNotOptimize(menu.popup(popup)->sizeHint());
    }
    s.counters["backups"] = double(QDir(w.dir.path() + "/backups").entryList(QDir::Files).size());
}
KV_BENCH(BM_DeleteOneEntryFirstOfTheDay);

// A further edit: the table is already the editor's.
void BM_DeleteAnotherEntry(benchmark::State& s) {
    World& w = World::get();
    w.load();
    BookmarkEditor editor(*w.store, *w.dialogs);
    editor.FillTree();
    for (auto _ : s) {
        editor.nodeClicked(1000);
        editor.CopySelection(CopyMode::Delete);
    }
}
KV_BENCH(BM_DeleteAnotherEntry);

// The plain save of the table once the editor has rebuilt it (its entries then hold their texts,
// not the file's bytes): what a further edit is compared with.
void BM_PlainSaveOfEditedTable(benchmark::State& s) {
    World& w = World::get();
    w.load();
    BookmarkEditor editor(*w.store, *w.dialogs);
    editor.FillTree();
    editor.nodeClicked(1000);
    editor.CopySelection(CopyMode::Delete);
    for (auto _ : s)
        w.store->bmkSave(QString());
}
KV_BENCH(BM_PlainSaveOfEditedTable);

// A large file, deep or wide (see BookmarkBenchWorld), at 30,000, 300,000 and 1,000,000 entries.
QString LargeFile(World& w, benchmark::State& s) {
    return s.range(1) ? w.wideFile(int(s.range(0))) : w.deepFile(int(s.range(0)));
}
void LargeArgs(benchmark::internal::Benchmark* b) {
    b->ArgsProduct({{30000, 300000, 1000000}, {0, 1}})
        ->ArgNames({"entries", "wide"})
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(3)
        ->ComputeStatistics("min", Least);
}

// The editor's window opened on a large file as the user opens it: the tree filled, the view
// shown and laid out. "MB" is the memory it added.
void BM_OpenEditorLarge(benchmark::State& s) {
    World& w = World::get();
    const QString file = LargeFile(w, s);
    double added = 0;
    for (auto _ : s) {
        s.PauseTiming();
        // Loaded anew, so that no entry has been read yet, as after start-up.
        int count = 0;
        w.store->kvLoadBookmarks(LoadReplace, file, count);
        w.store->setCurrentBookmarksFile(w.saved);
        malloc_trim(0);
        auto form =
            std::make_unique<frmBmkEdit>(*w.store, MakeBmkEditorDialogs(w.messages, *w.library));
        QApplication::processEvents();
        const double before = ResidentMB();
        s.ResumeTiming();
        form->showEditor();
        QApplication::processEvents();
        s.PauseTiming();
        added = ResidentMB() - before;
        form.reset();
        malloc_trim(0);
        s.ResumeTiming();
    }
    s.counters["MB"] = added;
}
BENCHMARK(BM_OpenEditorLarge)->Apply(LargeArgs);

// One delete in the open editor on a large file: the time the window is busy ("window_ms") and
// the time until the file is saved (the benchmark's own figure).
void BM_DeleteOneEntryLarge(benchmark::State& s) {
    World& w = World::get();
    int count = 0;
    w.store->kvLoadBookmarks(LoadReplace, LargeFile(w, s), count);
    w.store->setCurrentBookmarksFile(w.saved);
    w.store->bmkSave(QString());
    frmBmkEdit form(*w.store, MakeBmkEditorDialogs(w.messages, *w.library));
    form.showEditor();
    QApplication::processEvents();
    double window = 0;
    for (auto _ : s) {
        form.editor().nodeClicked(5);
        QElapsedTimer busy;
        busy.start();
        form.editor().CopySelection(CopyMode::Delete);
        QApplication::processEvents();
        window = double(busy.nsecsElapsed()) / 1e6;
        w.store->waitForSave();
    }
    s.counters["window_ms"] = window;
}
BENCHMARK(BM_DeleteOneEntryLarge)->Apply(LargeArgs);

// The file written as the background save writes it (the table as a freshly opened editor's
// delete leaves it), without the rest of the edit.
void BM_SaveLarge(benchmark::State& s) {
    World& w = World::get();
    int count = 0;
    w.store->kvLoadBookmarks(LoadReplace, LargeFile(w, s), count);
    w.store->setCurrentBookmarksFile(w.saved);
    BookmarkEditor editor(*w.store, *w.dialogs);
    editor.FillTree();
    editor.nodeClicked(5);
    editor.CopySelection(CopyMode::Delete);
    for (auto _ : s)
        w.store->bmkSave(QString());
}
BENCHMARK(BM_SaveLarge)->Apply(LargeArgs);

// What a save is compared with: the same number of bytes copied to a new file with fdatasync.
void BM_CopyWithFdatasyncLarge(benchmark::State& s) {
    World& w = World::get();
    const QString from = LargeFile(w, s);
    const QString to = w.dir.path() + "/copy.ndf3";
    for (auto _ : s) {
        QFile in(from);
        in.open(QIODevice::ReadOnly);
        const QByteArray bytes = in.readAll();
        QFile out(to);
        out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        out.write(bytes);
        out.flush();
        ::fdatasync(out.handle());
    }
}
BENCHMARK(BM_CopyWithFdatasyncLarge)->Apply(LargeArgs);

} // namespace

int main(int argc, char** argv) {
    return RunGuiBenchmarks(argc, argv);
}
