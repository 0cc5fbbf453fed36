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
    // A file of `count` entries made by `entry` (its lines for entry i), beside the others.
    template <typename Entry> QString makeFile(const QString& name, int count, Entry entry) {
        QByteArray body = "Quorvex Kelvane Browser <User Bookmarks for B>\r\nformat=ndf3\r\n"
                          "param=\r\ntag=\r\n\r\n";
        body.reserve(qsizetype(count) * 80);
        for (int i = 0; i < count; ++i)
            body += entry(i);
        const QString path = dir.path() + "/" + name + QString::number(count) + ".ndf3";
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write(body);
        return path;
    }
    static QByteArray page(int level, int i) {
        return "lev=" + QByteArray::number(level) + "\r\nttl=A page about subject " +
               QByteArray::number(i) + "\r\nurl=https://www.example" + QByteArray::number(i % 97) +
               ".com/path/to/page" + QByteArray::number(i) + ".html\r\n";
    }
    // A file of `count` pages, all on the first level.
    QString flatFile(int count) {
        return makeFile("flat", count, [](int i) { return page(1, i); });
    }
    // A "wide" file of `count` entries: every twelfth a folder at the top level, the others
    // pages inside it.
    QString wideFile(int count) {
        return makeFile("wide", count, [](int i) {
            return i % 12 == 0 ? "lev=1\r\nttl=Folder " + QByteArray::number(i / 12) +
                                     "\r\nurl=<folder>\r\n"
                               : page(2, i);
        });
    }
    // A "deep" file of `count` entries, shaped as the 30,000-entry file: folders leading down to
    // level 5 and entries climbing back a level at a time.
    QString deepFile(int count) {
        return makeFile("deep", count, [level = 1, down = true](int i) mutable {
            const bool folder = down && i % 6 == 0;
            QByteArray lines = "lev=" + QByteArray::number(level) + "\r\n";
            lines += folder ? "ttl=Folder number " + QByteArray::number(i) + "\r\nurl=<folder>\r\n"
                            : page(level, i).mid(lines.size());
            if (i % 3 == 0) lines += "com=Comment for entry " + QByteArray::number(i) + "\r\n";
            if (folder) {
                if (++level == 5) down = false;
            } else if (!down && i % 6 == 5) {
                if (--level == 1) down = true;
            }
            return lines;
        });
    }
};
