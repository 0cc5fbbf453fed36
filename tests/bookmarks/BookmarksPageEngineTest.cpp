/*
 * Loads a small bookmark file into a BookmarkStore, builds the bookmarks page from it, loads that
 * page in the real browser engine and inspects the result through JavaScript. Each test first
 * builds the library on the settings store and a quiet library interface. It then builds the store
 * on that library, scripted message boxes and a startup state that points at the sandbox program
 * folder.
 */
#include "engine/EngineFixture.h"

#include "bookmarks/BookmarkStore.h"
#include "bookmarks/BookmarksPage.h"
#include "common/StartupState.h"
#include "platform/KVLibrary.h"
#include "platform/SettingsStore.h"
#include "support/ScriptedMessageBox.h"

// The generated page in the real engine: a click on a folder shows its list and a second
// click hides it again.
TEST_F(EngineTest, BookmarksPageFoldsInTheEngine) {
    SettingsStore settings(settingsPath());
    ASSERT_TRUE(settings.open());
    QuietLibraryUi ui;
    KVLibrary library(settings, ui);
    ScriptedMessageBox messages;
    StartupState state;
    state.programFolder = programDir();
    state.bookmarksFile = programDir() + "kvbmk_Kelvane.qvx";
    BookmarkStore store(BookmarkServices{library, messages, state, nullptr, nullptr, {}, {}});
    const QString file = writeFile(
        "b.ndf3",
        "Q\r\nformat=ndf3\r\n\r\nlev=1\r\nttl=Empty\r\nurl=<folder>\r\nlev=1\r\n"
        "ttl=Folder <b>\r\nurl=<folder>\r\nlev=2\r\nttl=Inside\r\nurl=http://in.example/\r\n"
        "lev=1\r\nttl=After\r\nurl=http://after.example/\r\n");
    int count = 0;
    store.kvLoadBookmarks(LoadReplace, file, count);
    // Four entries: the empty folder, the second folder, its one child and the trailing link.
    ASSERT_EQ(count, 4);
    // An empty output path makes the page go to a generated file, whose path is returned.
    const QString page = BuildBookmarksPage(store, "");
    ASSERT_FALSE(page.isEmpty());
    ASSERT_TRUE(load(page));

    // Index 1 is the second folder header, because the empty folder comes first. Its next sibling
    // element is the list that it folds.
    const QString list = "document.querySelectorAll('li#foldheader')[1].nextElementSibling";
    // The angle brackets in the title must show as text and must not become markup.
    EXPECT_EQ(js("document.querySelectorAll('li#foldheader')[1].textContent").toString(),
              "Folder <b>");
    // A folder's list starts hidden.
    EXPECT_EQ(js("getComputedStyle(" + list + ").display").toString(), "none");
    EXPECT_EQ(js(list + ".textContent.trim()").toString(), "Inside");
    // "After" is not swallowed by the empty folder.
    EXPECT_EQ(js("getComputedStyle(document.querySelector('a[href=\"http://after.example/\"]')"
                 ".closest('ul')).display")
                  .toString(),
              "block");

    const QString click = "document.querySelectorAll('li#foldheader')[1].click()";
    // One click shows the list and switches the header's bullet to a circle.
    js(click);
    EXPECT_EQ(js("getComputedStyle(" + list + ").display").toString(), "block");
    EXPECT_EQ(js("document.querySelectorAll('li#foldheader')[1].style.listStyleType").toString(),
              "circle");
    // The handler toggles, so the same click hides the list again.
    js(click);
    EXPECT_EQ(js("getComputedStyle(" + list + ").display").toString(), "none");
}

// The page reads well on a modern screen: a sans-serif font at the normal size.
TEST_F(EngineTest, BookmarksPageIsReadable) {
    SettingsStore settings(settingsPath());
    ASSERT_TRUE(settings.open());
    QuietLibraryUi ui;
    KVLibrary library(settings, ui);
    ScriptedMessageBox messages;
    StartupState state;
    state.programFolder = programDir();
    state.bookmarksFile = programDir() + "kvbmk_Kelvane.qvx";
    BookmarkStore store(BookmarkServices{library, messages, state, nullptr, nullptr, {}, {}});
    const QString file =
        writeFile("b.ndf3", "Q\r\nformat=ndf3\r\n\r\nlev=1\r\nttl=A\r\nurl=http://a.example/\r\n");
    int count = 0;
    store.kvLoadBookmarks(LoadReplace, file, count);
    const QString page = BuildBookmarksPage(store, "");
    ASSERT_TRUE(load(page));
    // Every one of the four parts of the readability check must hold.
    EXPECT_EQ(js(ReadableCheck()).toString(), "true,true,true,true");
}
