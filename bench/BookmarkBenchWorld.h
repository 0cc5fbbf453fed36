#pragma once

#include "BenchSupport.h"

#include "bookmarks/BookmarkStore.h"
#include "common/StartupState.h"
#include "platform/KVLibrary.h"
#include "platform/LibraryUi.h"
#include "platform/SettingsStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <memory>

// A bookmark store in a temporary program folder, with the 30,000-entry file written beside it
// (`file`), for the bookmark benches.
struct BookmarkBenchWorld {
    QTemporaryDir dir;
    SettingsStore settings{dir.path() + "/registry.db"};
    QuietLibraryUi ui;
    std::unique_ptr<KVLibrary> library;
    Quiet messages;
    StartupState state;
    std::unique_ptr<BookmarkStore> store;
    QString file;

    // `measure`: the menu captions' widths (none: the store's default).
    explicit BookmarkBenchWorld(TextMeasure measure = {}) {
        settings.open();
        library = std::make_unique<KVLibrary>(settings, ui);
        state.programFolder = dir.path() + "/";
        state.bookmarksFile = state.programFolder + "kvbmk_Kelvane.qvx";
        store = std::make_unique<BookmarkStore>(
            BookmarkServices{*library, messages, state, nullptr, nullptr, {}, std::move(measure)});
        file = dir.path() + "/big.ndf3";
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        out.write(ThirtyThousandEntryFile());
    }
};
