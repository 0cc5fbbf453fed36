// The editor opened from a real main window: an activated bookmark loads in the real engine.
#include "bookmarkeditor/frmBmkEdit.h"
#include "bookmarks/BookmarkStore.h"
#include "pagecontrol/WebBrowser.h"
#include "platform/ShellMessages.h"
#include "support/LibraryFixture.h"
#include "support/WaitFor.h"
#include "window/BrowserApp.h"
#include "window/frmBrowser.h"

#include <QLineEdit>
#include <QUrl>

class BookmarkEditorEngineTest : public LibraryTest {};

TEST_F(BookmarkEditorEngineTest, EditBookmarksOpensTheEditorAndActivateLoadsThePage) {
    install();
    const QString page =
        QUrl::fromLocalFile(writeFile("pages/target.html", "<title>Target</title><p>target"))
            .toString();
    ShellMessages shell(runtimeDir());
    ASSERT_TRUE(shell.start());
    StartupEnvironment env{programDir(), "kelvane", {}, "1.00"};
    BrowserApp app(
        *library, messages, shell,
        [](QWidget* parent) -> cBrowser* { return new WebBrowser(parent); }, env);
    app.setCommandLine("about:blank");
    frmBrowser* w = app.openWindow();
    ASSERT_TRUE(w);
    BookmarkRecord target;
    target.Title = "Target";
    target.Url = "  " + page + " ";
    app.bookmarks()->table().append(target);

    w->runMenuCommand("24"); // Bookmarks > Edit Bookmarks...
    frmBmkEdit* editor = app.bookmarkEditor();
    ASSERT_TRUE(editor);
    ASSERT_TRUE(editor->isVisible());
    const BookmarkTree& tree = editor->editor().tree();
    ASSERT_EQ(tree.count(), 3); // the two built-in bookmarks and ours
    EXPECT_EQ(tree.text(0), "Default's Bookmarks");
    EXPECT_EQ(tree.text(3), "Target");

    editor->editor().nodeClicked(3);
    editor->runCommand("38", "Activate Bookmark");
    EXPECT_FALSE(editor->isVisible());
    ASSERT_TRUE(waitFor([&] { return w->web1()->LocationURL() == page && !w->web1()->Busy(); }))
        << w->web1()->LocationURL().toStdString();
    EXPECT_EQ(w->web1()->LocationName(), "Target");
    EXPECT_EQ(w->addressEdit()->text(), page);
    EXPECT_TRUE(messages.shown().isEmpty());
    w->close();
}
