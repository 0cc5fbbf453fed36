#include "EditorFixture.h"

#include "bookmarkeditor/frmBmkEdit.h"
#include "support/WaitFor.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QTextEdit>

namespace {

class FormTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        auto owned = std::make_unique<FakeEditorDialogs>();
        formDialogs = owned.get();
        form = std::make_unique<frmBmkEdit>(*store, std::move(owned));
        form->init(&host);
    }
    void TearDown() override {
        form.reset();
        EditorTest::TearDown();
    }
    void showSample() {
        openSample();
        form->showEditor();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }
    QRect rectOf(int node) { return form->TreeView1->visualRect(form->model()->indexOf(node)); }
    int formNode(const QString& title) {
        const BookmarkTree& tree = form->editor().tree();
        for (int i = 1; i <= tree.count(); ++i)
            if (tree.record(i).Title == title) return i;
        return -1;
    }
    QString formSelected() { return Selected(form->editor().tree()); }
    QString formShape() { return Shape(form->editor().tree()); }

    FakeEditorDialogs* formDialogs = nullptr;
    std::unique_ptr<frmBmkEdit> form;
};

} // namespace

TEST_F(FormTest, MenusCarryTheCommandTableAndItsHelpTexts) {
    showSample();
    EXPECT_EQ(form->windowTitle(), "Kelvane Bookmark Editor");
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(form->size(), QSize(area.width() * 3 / 4, area.height() * 3 / 4));
    QStringList bar;
    for (QAction* a : form->menuBar()->actions())
        bar << a->text();
    EXPECT_EQ(bar, QStringList({"&File", "&Edit", "&Item"}));

    QStringList helps;
    for (const char* code : {"00", "02", "38", "3A"}) {
        for (QAction* a : form->menu(code)->actions()) {
            const QString tag = a->data().toString();
            EXPECT_TRUE(tag.startsWith(code)) << tag.toStdString();
            if (a->isSeparator()) continue;
            if (!helps.contains(a->statusTip())) helps << a->statusTip();
        }
    }
    ASSERT_EQ(helps.size(), 24);
    for (int id = 101; id <= 124; ++id)
        EXPECT_TRUE(helps.contains(BmkEditorCommands::HelpText(id))) << id;
    EXPECT_EQ(form->item("02", "Cut")->text(), "Cut\tCtrl+X");
    EXPECT_EQ(form->item("00", "Save Enc")->text(), "Save &Encrypted As...");
    EXPECT_EQ(form->item("38", "Insert Separator")->statusTip(),
              "Insert a Separator at the cursor location");

    // Highlighting an item shows its help text, " (Disabled)" when it is.
    form->InitPopupMenu(form->menu("02"));
    form->ItemHighlight(form->item("02", "Copy"));
    EXPECT_EQ(form->Status1->text(), "Copy the selected Bookmark(s) to the Clipboard (Disabled)");
    // Disabled items can be highlighted, so the user gets to read that help too.
    EXPECT_EQ(form->menu("02")->style()->styleHint(QStyle::SH_Menu_AllowActiveAndDisabled), 1);
    form->ItemHighlight(form->item("02", "Select All"));
    EXPECT_EQ(form->Status1->text(), "Select all Bookmarks");
}

TEST_F(FormTest, MenusOpenWithTheEnableRules) {
    showSample();
    auto enabled = [&](const char* code, const char* command) {
        form->InitPopupMenu(form->menu(code));
        return form->item(code, command)->isEnabled();
    };
    // Right after opening: the root is current, nothing to undo or paste.
    EXPECT_FALSE(enabled("02", "Undo"));
    EXPECT_FALSE(enabled("02", "Redo"));
    EXPECT_FALSE(enabled("02", "Cut"));
    EXPECT_FALSE(enabled("02", "Paste"));
    EXPECT_FALSE(enabled("38", "Properties"));
    EXPECT_TRUE(enabled("38", "Close Folder")); // the root is open and has children
    EXPECT_FALSE(enabled("02", "Find Again"));
    EXPECT_EQ(form->Status1->text(), "Choose a Bookmark to Edit");

    QTest::mouseClick(form->TreeView1->viewport(), Qt::LeftButton, {},
                      rectOf(formNode("c")).center());
    EXPECT_EQ(formSelected(), "c");
    EXPECT_EQ(form->Status1->text(), "http://c/");
    EXPECT_TRUE(enabled("02", "Cut"));
    EXPECT_TRUE(enabled("38", "Activate Bookmark"));
    form->runCommand("02", "Copy");
    EXPECT_TRUE(enabled("02", "Paste"));
    form->runCommand("02", "Delete");
    EXPECT_EQ(formShape(), "1:F 2:a 2:b 1:E");
    EXPECT_TRUE(enabled("02", "Undo"));
    form->runCommand("02", "Undo");
    EXPECT_EQ(formShape(), "1:F 2:a 2:b 1:c 1:E");
    EXPECT_TRUE(enabled("02", "Redo"));
    EXPECT_FALSE(enabled("02", "Undo"));

    // A command whose rule does not hold does nothing, whatever key reached it.
    form->editor().nodeClicked(0);
    form->runCommand("02", "Delete");
    EXPECT_EQ(formShape(), "1:F 2:a 2:b 1:c 1:E");
    form->runCommand("02", "Select All");
    form->InitPopupMenu(form->menu("3A"));
    EXPECT_FALSE(form->item("3A", "Insert Folder")->isEnabled()); // several selected
    EXPECT_TRUE(form->item("38", "Insert Folder")->isEnabled());
}

TEST_F(FormTest, TheMouseSelectsAsTheEditorDoes) {
    showSample();
    QWidget* view = form->TreeView1->viewport();
    form->TreeView1->expandAll();
    QTest::mouseClick(view, Qt::LeftButton, {}, rectOf(formNode("a")).center());
    QTest::mouseClick(view, Qt::LeftButton, Qt::ShiftModifier, rectOf(formNode("c")).center());
    EXPECT_EQ(formSelected(), "a b c");
    EXPECT_EQ(form->editor().tree().current(), formNode("a"));
    QTest::mouseClick(view, Qt::LeftButton, Qt::ControlModifier, rectOf(formNode("b")).center());
    EXPECT_EQ(formSelected(), "a c");
    QTest::mouseClick(view, Qt::LeftButton, {}, rectOf(formNode("E")).center());
    EXPECT_EQ(formSelected(), "E");
    // A double click on a folder closes it; on a bookmark it goes to the main window and
    // the editor closes.
    QTest::mouseDClick(view, Qt::LeftButton, {}, rectOf(formNode("F")).center());
    EXPECT_FALSE(form->editor().tree().isExpanded(formNode("F")));
    EXPECT_FALSE(form->TreeView1->isExpanded(form->model()->indexOf(formNode("F"))));
    QTest::mouseDClick(view, Qt::LeftButton, {}, rectOf(formNode("c")).center());
    EXPECT_EQ(host.activated, QStringList({"http://c/"}));
    EXPECT_FALSE(form->isVisible());
}

TEST_F(FormTest, ThePopupsFirstItemFollowsTheNode) {
    showSample();
    struct Case {
        const char* title;
        bool open;
        const char* caption;
        const char* help;
    } cases[] = {
        {"F", true, "Close Folder", "Collapse the Bookmark Folder"},
        {"F", false, "Open Folder", "Expand the Bookmark Folder"},
        {"c", false, "Activate Bookmark", "Go to the Bookmarked Web Site"},
        {"E", false, "Activate Bookmark", "Go to the Bookmarked Web Site"},
    };
    for (const Case& c : cases) {
        const int node = formNode(c.title);
        form->editor().tree().setExpanded(node, c.open);
        ASSERT_TRUE(form->preparePopup(node));
        QAction* first = form->popup()->actions().first();
        EXPECT_EQ(first->text(), c.caption);
        EXPECT_EQ(first->data().toString(), QString("3A") + c.caption);
        EXPECT_EQ(first->statusTip(), c.help);
    }
    // Choosing it runs that command on the node: a right click makes it current.
    const int f = formNode("F");
    form->editor().tree().setExpanded(f, false);
    form->TreeView1->collapse(form->model()->indexOf(f));
    QTest::mouseClick(form->TreeView1->viewport(), Qt::RightButton, {}, rectOf(f).center());
    EXPECT_EQ(form->editor().tree().current(), f);
    ASSERT_TRUE(waitFor([&] { return form->popup()->isVisible(); }));
    QAction* first = form->popup()->actions().first();
    EXPECT_EQ(first->text(), "Open Folder");
    first->trigger();
    form->popup()->hide();
    EXPECT_TRUE(form->editor().tree().isExpanded(f));
    EXPECT_TRUE(form->TreeView1->isExpanded(form->model()->indexOf(f)));
}

TEST_F(FormTest, OnlyOwnDragsAreDropped) {
    showSample();
    form->editor().nodeClicked(formNode("c"));
    form->startDrag();
    std::unique_ptr<QMimeData> own(form->dragData());
    // Text from another program, and a drag of another editor (another copy), are ignored.
    QMimeData text;
    text.setText("http://elsewhere/");
    EXPECT_FALSE(form->acceptsDrag(&text));
    EXPECT_FALSE(form->dropData(&text, formNode("E")));
    QMimeData other;
    other.setData("application/x-kelvane-bookmark-move", "12345");
    EXPECT_FALSE(form->dropData(&other, formNode("E")));
    EXPECT_EQ(window.received, 0);
    // On itself: nothing.
    EXPECT_FALSE(form->dropData(own.get(), formNode("c")));
    EXPECT_TRUE(form->dropData(own.get(), formNode("E")));
    EXPECT_EQ(formShape(), "1:F 2:a 2:b 1:E 2:c");
    EXPECT_EQ(saved(), "1:F 2:a 2:b 1:E 2:c");
    EXPECT_TRUE(form->TreeView1->isExpanded(form->model()->indexOf(formNode("E"))));
}

TEST_F(FormTest, CommentsPanelFollowsTheSettingAndTheCurrentEntry) {
    showSample();
    EXPECT_FALSE(form->panelCmt->isVisible());
    EXPECT_FALSE(form->item("02", "View Comments")->isChecked());
    form->runCommand("02", "View Comments");
    EXPECT_TRUE(form->panelCmt->isVisible());
    EXPECT_TRUE(form->item("02", "View Comments")->isChecked());
    EXPECT_EQ(get("\\KelvaneBrowser\\Users\\Default", "User Bmk Comments"), QVariant(1));
    form->editor().nodeClicked(formNode("b"));
    form->runCommand("38", "Open Folder"); // anything that refreshes the window
    EXPECT_EQ(form->panelCmt->toPlainText(), "cb");

    // The next editor starts with the panel shown.
    frmBmkEdit second(*store, std::make_unique<FakeEditorDialogs>());
    EXPECT_TRUE(second.item("02", "View Comments")->isChecked());
    form->runCommand("02", "View Comments");
    EXPECT_EQ(get("\\KelvaneBrowser\\Users\\Default", "User Bmk Comments"), QVariant(0));
}

// The editor is modal: while it is open, the program's other windows take no input.
TEST_F(FormTest, TheEditorIsModal) {
    showSample();
    EXPECT_EQ(form->windowModality(), Qt::ApplicationModal);
    // The tree stands on the picture "rid_starmarble".
    EXPECT_FALSE(form->TreeView1->palette().brush(QPalette::Base).texture().isNull());
    EXPECT_EQ(QApplication::activeModalWidget(), form.get());
    form->runCommand("00", "Close");
    ASSERT_TRUE(waitFor([&] { return !form->isVisible(); }));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(FormTest, ClosingAsksNothingAndForgetsTheEditState) {
    showSample();
    form->editor().nodeClicked(formNode("a"));
    form->runCommand("02", "Cut");
    form->runCommand("00", "Close");
    ASSERT_TRUE(waitFor([&] { return !form->isVisible(); }));
    EXPECT_EQ(host.refreshed, 1);
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(formDialogs->closed, 1);
    EXPECT_FALSE(form->editor().menuState().hasUndo);
    EXPECT_FALSE(form->editor().menuState().clipboard);
    EXPECT_EQ(saved(), "1:F 2:b 1:c 1:E");
    // Another window's bookmark while the editor is closed shows when it opens again.
    store->AddToBookmarks("http://n/", "N", "http://n/", "N");
    form->showEditor();
    EXPECT_EQ(formShape(), "1:F 2:b 1:c 1:E 1:N");
    // ... and while it is open.
    store->AddToBookmarks("http://m/", "M", "http://m/", "M");
    EXPECT_EQ(formShape(), "1:F 2:b 1:c 1:E 1:N 1:M");
}

TEST_F(FormTest, KeysMoveTheCurrentNodeAndReachTheCommands) {
    showSample();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->TreeView1->setFocus();
    QTest::keyClick(form->TreeView1, Qt::Key_Down); // from the root to F
    EXPECT_EQ(formSelected(), "F");
    QTest::keyClick(form->TreeView1, Qt::Key_Right); // F opens
    EXPECT_TRUE(form->editor().tree().isExpanded(formNode("F")));
    QTest::keyClick(form->TreeView1, Qt::Key_Down);
    EXPECT_EQ(formSelected(), "a");
    QTest::keyClick(form->TreeView1, Qt::Key_Delete);
    EXPECT_EQ(formShape(), "1:F 2:b 1:c 1:E");
    EXPECT_EQ(saved(), "1:F 2:b 1:c 1:E");
    QTest::keyClick(form->TreeView1, Qt::Key_X, Qt::ControlModifier); // cuts b
    EXPECT_EQ(formSelected(), "c");                                   // in b's place now
    QTest::keyClick(form->TreeView1, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(formShape(), "1:F 1:c 1:b 1:E");
    QTest::keyClick(form->TreeView1, Qt::Key_Up);
    EXPECT_EQ(formSelected(), "F");
    QTest::keyClick(form->TreeView1, Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(form->editor().selectAllActive());
    EXPECT_EQ(form->editor().tree().selectedCount(), 5);
}

// The keys act as the menu items do at every moment, not as they were when a menu last opened.
TEST_F(FormTest, KeysFollowTheEnableRulesWithoutAMenuOpened) {
    showSample();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->TreeView1->setFocus();
    // The Edit menu opened while the root was current and nothing was cut.
    form->InitPopupMenu(form->menu("02"));
    ASSERT_FALSE(form->item("02", "Cut")->isEnabled());
    ASSERT_FALSE(form->item("02", "Paste")->isEnabled());
    form->editor().nodeClicked(formNode("c"));
    QTest::keyClick(form->TreeView1, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(formShape(), "1:F 2:a 2:b 1:E");
    QTest::keyClick(form->TreeView1, Qt::Key_V, Qt::ControlModifier); // into E, in c's place
    EXPECT_EQ(formShape(), "1:F 2:a 2:b 1:E 2:c");
    form->runCommand("02", "Undo");
    EXPECT_EQ(formShape(), "1:F 2:a 2:b 1:E");
    form->editor().nodeClicked(formNode("E"));
    QTest::keyClick(form->TreeView1, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(formShape(), "1:F 2:a 2:b");
    EXPECT_EQ(saved(), "1:F 2:a 2:b");
    // And a key whose rule does not hold does nothing: the root cannot be cut.
    form->editor().nodeClicked(0);
    QTest::keyClick(form->TreeView1, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(formShape(), "1:F 2:a 2:b");
}

// Undo and Redo leave the folders open, and the list where it was scrolled to.
TEST_F(FormTest, UndoKeepsTheOpenFoldersAndTheScrollPlace) {
    BookmarkTable table = MakeTable({"1:F:F", "2:B:a", "2:B:b"});
    for (int i = 0; i < 60; ++i) {
        BookmarkRecord page;
        page.Title = "p" + QString::number(i);
        page.Url = "http://" + page.Title + "/";
        table.append(page);
    }
    file = root() + "/bm.ndf3";
    SaveWholeTable(table, file);
    ASSERT_GE(load(LoadReplace, file), 0);
    store->setCurrentBookmarksFile(file);
    form->resize(400, 300);
    form->showEditor();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    form->TreeView1->setExpanded(form->model()->indexOf(formNode("F")), true);
    form->editor().nodeClicked(formNode("p40"));
    form->runCommand("02", "Delete");
    form->TreeView1->scrollTo(form->model()->indexOf(formNode("p41")),
                              QAbstractItemView::PositionAtCenter);
    QScrollBar* bar = form->TreeView1->verticalScrollBar();
    const int scrolled = bar->value();
    ASSERT_GT(scrolled, 0);
    form->runCommand("02", "Undo");
    EXPECT_TRUE(form->editor().tree().isExpanded(formNode("F")));
    EXPECT_TRUE(form->TreeView1->isExpanded(form->model()->indexOf(formNode("F"))));
    EXPECT_EQ(bar->value(), scrolled);
    form->runCommand("02", "Redo");
    EXPECT_TRUE(form->TreeView1->isExpanded(form->model()->indexOf(formNode("F"))));
    EXPECT_EQ(bar->value(), scrolled);
}

// The window's editor writes each change off its thread: one change after another all reach
// the file in order, and a save that fails says so afterwards and leaves the file as it was.
TEST_F(FormTest, ChangesAreSavedInTheBackgroundInTurnAndFailuresAreReported) {
    showSample();
    BookmarkEditor& editor = form->editor();
    editor.nodeClicked(formNode("c"));
    editor.CopySelection(CopyMode::Delete);
    editor.nodeClicked(formNode("a"));
    editor.CopySelection(CopyMode::Delete);
    EXPECT_EQ(formShape(), "1:F 2:b 1:E");
    EXPECT_EQ(saved(), "1:F 2:b 1:E");
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.lastText().toStdString();

    // A file in a "folder" that is a plain file cannot be written.
    const QByteArray before = read(file);
    const QString blocker = root() + "/blocker";
    QFile(blocker).open(QIODevice::WriteOnly);
    store->setCurrentBookmarksFile(blocker + "/bm.ndf3");
    editor.nodeClicked(formNode("b"));
    editor.CopySelection(CopyMode::Delete);
    EXPECT_TRUE(waitFor([&] { return !messages.shown().isEmpty(); }));
    EXPECT_FALSE(store->saveInBackgroundRunning());
    EXPECT_EQ(read(file), before);
    EXPECT_FALSE(QFile::exists(blocker + "/bm.ndf3"));
}
