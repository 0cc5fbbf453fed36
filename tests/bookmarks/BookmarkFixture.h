/*
 * Builds a BookmarkStore for each test over LibraryTest's library and message box and a
 * StartupState whose bookmark file sits in the program folder. Its save-dialog callback is
 * scripted by dialogAnswers. The helpers write header-prefixed bookmark files, read files back,
 * run kvLoadBookmarks and keep the menu it returns, and list the table's titles. Tests adjust
 * state, queue dialog and message answers, then call the store.
 */
#pragma once

#include "bookmarks/BookmarkStore.h"
#include "common/Startup.h"
#include "common/StartupState.h"
#include "support/LibraryFixture.h"

#include <QFile>
#include <QQueue>

// A bookmark store over the sandbox's program folder, settings and scripted message box. The
// save dialog answers from `dialogAnswers` ("" = cancel) and records what it was asked.
class BookmarkTest : public LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        state.programFolder = programDir();
        state.userKey = UserKeyFor(QString());
        state.bookmarksFile = programDir() + "kvbmk_Kelvane.qvx";
        store = std::make_unique<BookmarkStore>(BookmarkServices{
            *library,
            messages,
            state,
            nullptr,
            nullptr,
            [this](const QString& action, bool scrambled, const QString& suggested) {
                // A request for the scrambled form is recorded with "+s", so tests compare against
                // "Save As" or "Save As+s".
                dialogAsked << action + (scrambled ? "+s" : "");
                dialogSuggested << suggested;
                // With the queue empty, the callback answers "", which the store takes as a
                // cancel.
                return dialogAnswers.isEmpty() ? QString() : dialogAnswers.dequeue();
            },
            {}});
    }

    // A bookmark file: the header lines, then `body` with its "\n" made CR LF.
    QString bookmarkFile(const QString& name, QByteArray body) {
        // Every LF becomes CR LF, including one that already follows a CR.
        body.replace("\n", "\r\n");
        return writeFile(name, "Quorvex Kelvane Browser <User Bookmarks for X>\r\nformat=ndf3\r\n"
                               "param=\r\ntag=\r\n\r\n" +
                                   body);
    }
    QByteArray read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    int load(int mode, const QString& path = {}) {
        // -99 marks a call that never set the count.
        int count = -99;
        menu = store->kvLoadBookmarks(mode, path, count);
        return count;
    }
    QStringList titles() const {
        QStringList out;
        for (int i = 1; i <= store->table().upperIndex(); ++i)
            out << store->table().at(i).Title;
        return out;
    }

    StartupState state;
    QQueue<QString> dialogAnswers;
    QStringList dialogAsked;
    QStringList dialogSuggested;
    std::unique_ptr<BookmarkStore> store;
    std::shared_ptr<const BookmarkMenuModel> menu;
};

// The message a refused load shows, line break included.
inline const QString kLoadError =
    "An Error occurred while attempting to load the Kelvane\nBookmarks. They will not be loaded.";
