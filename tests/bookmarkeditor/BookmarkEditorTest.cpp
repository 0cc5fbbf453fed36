/*
 * Exercises the bookmark editor through the EditorTest fixture: a test loads a table (openSample,
 * or open with "level:kind:title" specs), picks entries by title with click or node, runs one
 * editor command and compares Shape strings of the store's table, the editor's tree and the saved
 * file. A Shape lists entries in order as "level:title", so the sample "1:F 2:a 2:b 1:c 1:E" is
 * folder F holding a and b, then c and the empty folder E. Fixture stubs record dialog requests
 * and replies, shown messages, window notifications (window.received) and URLs handed to the host.
 * The last two tests check the menu rules and dialog specs directly, without the fixture.
 */
#include "EditorFixture.h"

#include "bookmarkeditor/BookmarkFileDialogs.h"

// The cases share one editor and run in order, so each shape starts from the one before: the cut c
// waits on the clipboard until the paste puts it inside E at level 2, and the new folder N lands
// after b at b's level.
TEST_F(EditorTest, EveryChangeRebuildsTheTableTellsTheWindowsAndSaves) {
    openSample();
    struct Case {
        const char* name;
        std::function<void()> change;
        const char* shape;
    } cases[] = {
        {"delete",
         [&] {
             click("a");
             editor->CopySelection(CopyMode::Delete);
         },
         "1:F 2:b 1:c 1:E"},
        {"cut",
         [&] {
             click("c");
             editor->CopySelection(CopyMode::Cut);
         },
         "1:F 2:b 1:E"},
        {"paste into the empty folder",
         [&] {
             click("E");
             editor->Paste();
         },
         "1:F 2:b 1:E 2:c"},
        {"insert a folder",
         [&] {
             click("b");
             // The reply is accepted, with title "N", an address that is discarded because the
             // entry is a folder, and an empty comment.
             dialogs.properties.enqueue({true, "N", "ignored", ""});
             editor->InsertNew("Folder");
         },
         "1:F 2:b 2:N 1:E 2:c"},
    };
    for (const Case& c : cases) {
        // Reset here so each case must notify the window exactly once on its own.
        window.received = 0;
        c.change();
        EXPECT_EQ(Shape(store->table()), c.shape) << c.name;
        EXPECT_EQ(saved(), c.shape) << c.name;
        EXPECT_EQ(window.received, 1) << c.name;
        // Keys follow positions after every rebuild: tree index 1 is the first entry (0 is the
        // root) and must carry "bmk1".
        for (int i = 1; i <= editor->tree().count(); ++i)
            EXPECT_EQ(editor->tree().key(i), "bmk" + QString::number(i)) << c.name;
    }
    // After the four cases the table reads "1:F 2:b 2:N ...", so index 3 is the new folder N.
    EXPECT_EQ(store->table().at(3).Url, kFolderUrl); // a folder's address is not the dialog's
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(EditorTest, AWindowThatCannotFollowKeepsTheFileAndSaysSo) {
    openSample();
    const QByteArray before = read(file);
    // With the window refusing the update, the change stays in memory but the file is not written
    // and the error below is shown instead.
    window.handle = false;
    click("a");
    editor->CopySelection(CopyMode::Delete);
    EXPECT_EQ(Shape(store->table()), "1:F 2:b 1:c 1:E"); // the tree and table keep the change
    EXPECT_EQ(read(file), before);
    EXPECT_EQ(messages.lastText(),
              "An error occurred while attempting to update\nyour Bookmarks. They will not be "
              "updated.");
}

// Undo keeps a single level: Undo puts back the deleted c, Redo deletes it again, and the two menu
// items trade places each time.
TEST_F(EditorTest, UndoAndRedoSwapOneLevelAndTheFileFollows) {
    openSample();
    EXPECT_FALSE(editor->menuState().hasUndo); // nothing to undo right after opening
    click("c");
    editor->CopySelection(CopyMode::Delete);
    const QString deleted = "1:F 2:a 2:b 1:E";
    const QString full = "1:F 2:a 2:b 1:c 1:E";
    struct Step {
        bool redo;
        const char* shape;
        bool undoEnabled, redoEnabled;
    };
    const Step steps[] = {
        {false, "1:F 2:a 2:b 1:c 1:E", false, true},
        {true, "1:F 2:a 2:b 1:E", true, false},
        {true, "1:F 2:a 2:b 1:E", true, false}, // a Redo without an Undo does nothing
        {false, "1:F 2:a 2:b 1:c 1:E", false, true},
    };
    // The delete is saved at once, before any Undo runs.
    EXPECT_EQ(saved(), deleted);
    for (const Step& s : steps) {
        editor->UndoRedo(s.redo);
        EXPECT_EQ(Shape(store->table()), s.shape);
        // For the tree only the number of entries is compared, by counting the "level:"
        // separators.
        EXPECT_EQ(Shape(editor->tree()).count(':'), QString(s.shape).count(':'));
        // What the editor shows is what the file holds, should the editor close now.
        EXPECT_EQ(saved(), s.shape);
        const BmkEditorState state = editor->menuState();
        EXPECT_EQ(BmkEditorItemEnabled("02", "Undo", state), s.undoEnabled) << s.shape;
        EXPECT_EQ(BmkEditorItemEnabled("02", "Redo", state), s.redoEnabled) << s.shape;
    }
    EXPECT_EQ(saved(), full);
    // A new change clears the undone state.
    click("a");
    // A fresh change after an Undo enables Undo and drops the pending Redo.
    editor->CopySelection(CopyMode::Delete);
    EXPECT_TRUE(BmkEditorItemEnabled("02", "Undo", editor->menuState()));
    EXPECT_FALSE(BmkEditorItemEnabled("02", "Redo", editor->menuState()));
}

// Selecting F also takes a and b, so three records move; Cut and Copy fill the clipboard, Drag
// fills only the drag buffer and Delete fills neither. Only Cut and Delete change the table, so
// only they notify the window, yet all four leave something to undo.
TEST_F(EditorTest, TheFourCopyModes) {
    struct Case {
        CopyMode mode;
        const char* table;
        int clipboard, drag;
    } cases[] = {
        {CopyMode::Cut, "1:c 1:E", 3, 0}, // the folder with its contents, gone from the tree
        {CopyMode::Copy, "1:F 2:a 2:b 1:c 1:E", 3, 0},
        {CopyMode::Delete, "1:c 1:E", 0, 0},
        {CopyMode::Drag, "1:F 2:a 2:b 1:c 1:E", 0, 3},
    };
    for (const Case& c : cases) {
        openSample();
        // closing() clears the undo state and clipboard left by the previous case, so each case
        // starts empty.
        editor->closing();
        click("F");
        editor->CopySelection(c.mode);
        EXPECT_EQ(Shape(store->table()), c.table) << int(c.mode);
        EXPECT_EQ(int(editor->clipboard().size()), c.clipboard) << int(c.mode);
        EXPECT_EQ(int(editor->dragBuffer().size()), c.drag) << int(c.mode);
        EXPECT_EQ(BmkEditorItemEnabled("02", "Paste", editor->menuState()), c.clipboard > 0);
        EXPECT_EQ(window.received, c.mode == CopyMode::Cut || c.mode == CopyMode::Delete ? 1 : 0)
            << int(c.mode);
        EXPECT_TRUE(editor->menuState().hasUndo) << int(c.mode);
    }
    // A single copied leaf keeps its original level 2 and its comment.
    openSample();
    click("b");
    editor->CopySelection(CopyMode::Copy);
    ASSERT_EQ(editor->clipboard().size(), 1u);
    EXPECT_EQ(editor->clipboard()[0].Level, 2);
    EXPECT_EQ(editor->clipboard()[0].Comment, "cb");
}

TEST_F(EditorTest, ACutFolderPastedIntoAnotherKeepsItsContentsBelowIt) {
    // G sits at level 2 inside F with g one deeper; cutting G takes g with it, as the next check
    // shows.
    open({"1:F:F", "2:B:a", "2:F:G", "3:B:g", "1:F:H", "2:B:h"});
    click("G");
    editor->CopySelection(CopyMode::Cut);
    EXPECT_EQ(Shape(store->table()), "1:F 2:a 1:H 2:h");
    click("H");
    // With H expanded the pasted records go in as H's first children, ahead of h, and g stays one
    // level under G.
    editor->tree().setExpanded(node("H"), true);
    editor->Paste();
    EXPECT_EQ(Shape(store->table()), "1:F 2:a 1:H 2:G 3:g 2:h");
    EXPECT_EQ(saved(), "1:F 2:a 1:H 2:G 3:g 2:h");
}

TEST_F(EditorTest, NothingIsNestedDeeperThanTheMenuCanShow) {
    // A folder 32 levels down gets pasted into: the menu (and the next load) stops at 32.
    std::vector<QByteArray> specs;
    // Builds a chain L1..L32, each folder nested inside the one before, reaching the deepest level
    // the menu can show.
    for (int level = 1; level <= 32; ++level)
        specs.push_back(QByteArray::number(level) + ":F:L" + QByteArray::number(level));
    BookmarkTable table;
    for (const QByteArray& s : specs) {
        // MakeTable numbers its records from 1, so one spec gives a single record at index 1.
        const BookmarkTable one = MakeTable({s.constData()});
        table.append(one.at(1));
    }
    file = root() + "/deep.ndf3";
    SaveWholeTable(table, file);
    // load returns the number of records read: 32 for the chain.
    ASSERT_EQ(load(LoadReplace, file), 32);
    store->setCurrentBookmarksFile(file);
    // FillTree rebuilds the tree from the file just made current, so clicks by title find the new
    // folders.
    editor->FillTree();
    click("L1");
    editor->CopySelection(CopyMode::Copy);
    click("L32"); // an empty folder: the records go into it
    // Pasting the whole chain into L32 would put its copies at levels 33 to 64; the checks require
    // every level to stay at 32 or less while all 64 records reload without a failure.
    editor->Paste();
    for (int i = 1; i <= store->table().upperIndex(); ++i)
        EXPECT_LE(store->table().at(i).Level, 32) << i;
    EXPECT_EQ(load(LoadReplace, file), 64);
    EXPECT_FALSE(store->lastLoadFailed());
}

TEST_F(EditorTest, InsertNewAsksForSeparatorsAndUsesTheProperties) {
    // The new entries go after the current one: the first after c (index 4) at index 5, pushing E
    // down.
    openSample();
    click("c");
    // An unnamed separator: no dialog, "<separator>" in the tree, an empty title in the file.
    messages.answer(MessageBox::AnswerNo);
    editor->InsertNew("Separator");
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].text, "Add a named Separator?");
    EXPECT_EQ(messages.shown()[0].icon, MessageBox::Question);
    EXPECT_EQ(messages.shown()[0].title, "Kelvane III");
    EXPECT_EQ(messages.shown()[0].buttons, MessageBox::YesNo);
    EXPECT_TRUE(dialogs.asked.isEmpty());
    EXPECT_EQ(editor->tree().text(5), "<separator>");
    EXPECT_EQ(store->table().at(5).Title, "");
    EXPECT_EQ(store->table().at(5).Url, kSeparatorUrl);
    EXPECT_EQ(editor->tree().current(), 5);
    // The new separator becomes current but is not shown as selected.
    EXPECT_EQ(Selected(editor->tree()), "");

    // A named one goes through the dialog with the address fixed.
    messages.answer(MessageBox::AnswerYes);
    // The dialog's address "x" is ignored; the separator keeps its fixed address and the tree
    // shows the title followed by "<separator>".
    dialogs.properties.enqueue({true, "Line", "x", ""});
    editor->InsertNew("Separator");
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0].title, "New Separator");
    EXPECT_EQ(dialogs.asked[0].url, "<separator>");
    EXPECT_FALSE(dialogs.asked[0].urlEditable);
    EXPECT_EQ(editor->tree().text(6), "Line <separator>");

    // A bookmark the user cancels is not added.
    const QString before = Shape(store->table());
    // A declined dialog adds nothing, so the table's Shape must stay as it was.
    dialogs.properties.enqueue({false, {}, {}, {}});
    editor->InsertNew("Bookmark");
    EXPECT_EQ(dialogs.asked.last().title, "New Bookmark");
    EXPECT_EQ(dialogs.asked.last().url, "");
    EXPECT_TRUE(dialogs.asked.last().urlEditable);
    EXPECT_EQ(Shape(store->table()), before);

    // The address is kept with its spaces as typed, while the comment's CRLF line breaks are
    // stored as LF.
    dialogs.properties.enqueue({true, "Site", " http://site/ ", "one\r\ntwo"});
    editor->InsertNew("Bookmark");
    const int site = node("Site");
    ASSERT_GT(site, 0);
    EXPECT_EQ(store->table().at(site).Url, " http://site/ ");
    EXPECT_EQ(store->table().at(site).Comment, "one\ntwo");
    EXPECT_EQ(store->table().at(site).Kind, BookmarkRecord::Bookmark);
    EXPECT_TRUE(saved().contains("1:Site"));
}

TEST_F(EditorTest, PropertiesOfAnExistingEntry) {
    openSample();
    // Index 0 is the root, so no dialog opens for it.
    editor->EditProperties(0, false); // the root is never edited
    EXPECT_TRUE(dialogs.asked.isEmpty());
    click("b");
    dialogs.properties.enqueue({true, "B2", "http://b2/", "note"});
    // b is tree index 3; the dialog is filled from its record, and accepting it updates the tree
    // text, table, file, status text and comment and notifies the window once.
    editor->EditProperties(editor->tree().current(), false);
    ASSERT_EQ(dialogs.asked.size(), 1);
    EXPECT_EQ(dialogs.asked[0].title, "b");
    EXPECT_EQ(dialogs.asked[0].url, "http://b/");
    EXPECT_EQ(dialogs.asked[0].comment, "cb");
    EXPECT_EQ(editor->tree().text(3), "B2");
    EXPECT_EQ(store->table().at(3).Url, "http://b2/");
    EXPECT_EQ(window.received, 1);
    EXPECT_EQ(saved(), "1:F 2:a 2:B2 1:c 1:E");
    EXPECT_EQ(editor->currentEntryText(), "http://b2/");
    EXPECT_EQ(editor->currentComment(), "note");

    // A folder stays a folder.
    click("F");
    dialogs.properties.enqueue({true, "F2", "http://not-a-folder/", ""});
    // For a folder the address field is read-only and any typed address is replaced by kFolderUrl;
    // only the title changes.
    editor->EditProperties(editor->tree().current(), false);
    EXPECT_FALSE(dialogs.asked.last().urlEditable);
    EXPECT_EQ(store->table().at(1).Url, kFolderUrl);
    EXPECT_EQ(store->table().at(1).Title, "F2");
}

TEST_F(EditorTest, StatusTextOfTheCurrentEntry) {
    // Tree indices 0..5 are the root, F, b, an unnamed separator, a named one and E: the root and
    // folders show the prompt, b its address, and separators "(separator)" after their trimmed
    // title.
    open({"1:F:F", "1:B:b", "1:S:", "1:S:  Named ", "1:F:E"});
    const char* texts[] = {
        "Choose a Bookmark to Edit", "Choose a Bookmark to Edit", "http://b/", "(separator)",
        "Named (separator)",         "Choose a Bookmark to Edit"};
    for (int i = 0; i <= 5; ++i) {
        editor->nodeClicked(i);
        EXPECT_EQ(editor->currentEntryText(), texts[i]) << i;
    }
}

TEST_F(EditorTest, ActivatingGoesToTheMainWindowOnlyWithAnAddress) {
    openSample();
    click("b");
    // ActivateBookmark returns true and passes the address to the host.
    EXPECT_TRUE(editor->ActivateBookmark());
    EXPECT_EQ(host.activated, QStringList({"http://b/"}));
    // A double click opens and closes a folder instead.
    EXPECT_FALSE(editor->nodeDoubleClicked(node("F")));
    EXPECT_TRUE(editor->tree().isExpanded(node("F")));
    EXPECT_FALSE(editor->nodeDoubleClicked(node("F")));
    EXPECT_FALSE(editor->tree().isExpanded(node("F")));
    EXPECT_TRUE(editor->nodeDoubleClicked(node("c")));
    EXPECT_EQ(host.activated.last(), "http://c/");
    // The root, an empty folder: nothing to go to.
    for (int n : {0, node("E")}) {
        messages.clear();
        editor->tree().setCurrent(n);
        EXPECT_FALSE(editor->ActivateBookmark());
        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_EQ(messages.lastText(),
                  "There is no url attached to that bookmark.\nIt cannot be activated.");
        EXPECT_EQ(messages.shown().last().icon, MessageBox::Exclamation);
        EXPECT_EQ(messages.shown().last().title, "Kelvane III - Error");
    }
    EXPECT_EQ(host.activated.size(), 2);
}

TEST_F(EditorTest, DragAndDropMovesTheSelectionButNotOntoItself) {
    openSample();
    // F is expanded so its children a and b can be clicked and dropped on.
    editor->tree().setExpanded(1, true);
    click("a");
    editor->startDrag();
    // On itself: nothing.
    EXPECT_FALSE(editor->drop(node("a")));
    EXPECT_EQ(window.received, 0);
    // A folder with its contents onto one of them: they were all selected when the drag began.
    click("F");
    editor->startDrag();
    // Dropping onto b is refused because b is part of the dragged selection, and the table is left
    // as it was.
    EXPECT_FALSE(editor->drop(node("b")));
    EXPECT_EQ(Shape(store->table()), "1:F 2:a 2:b 1:c 1:E");
    // Onto the empty folder: moved into it.
    EXPECT_TRUE(editor->drop(node("E")));
    EXPECT_EQ(Shape(store->table()), "1:c 1:E 2:F 3:a 3:b");
    EXPECT_EQ(saved(), "1:c 1:E 2:F 3:a 3:b");
    EXPECT_EQ(window.received, 1);
    EXPECT_EQ(editor->tree().current(), node("F"));
    // Two separate nodes after a bookmark.
    click("c");
    // b must be visible before the ctrl-click can add it to the selection beside c.
    editor->tree().ensureVisible(node("b"));
    editor->nodeCtrlClicked(node("b"));
    editor->startDrag();
    EXPECT_TRUE(editor->drop(node("a")));
    // The records keep their levels relative to each other: b, deeper than c, goes below it.
    EXPECT_EQ(Shape(store->table()), "1:E 2:F 3:a 3:c 4:b");
    // A single Undo reverts the whole two-record move.
    editor->UndoRedo(false);
    EXPECT_EQ(Shape(store->table()), "1:c 1:E 2:F 3:a 3:b");
}

TEST_F(EditorTest, OpenImportAndTheirMessages) {
    openSample();
    // other.ndf3 holds one level-1 bookmark O1; links.qvx carries an ndf4 header and is rejected
    // as a bookmark file below.
    const QString other = bookmarkFile("other.ndf3", "lev=1\nttl=O1\nurl=http://o/\n");
    const QString empty = bookmarkFile("empty.ndf3", "");
    const QString links = writeFile("links.qvx", "Q\r\nformat=ndf4\r\n\r\nlev=1\r\nttl=x\r\n");
    const QString invalid =
        "The file you chose was not a valid\nKelvane Bookmarks file. \n\nPlease try again.";

    // Import: merged, shown and saved.
    openAnswers << other;
    editor->Import();
    EXPECT_EQ(openAsked.last(), "Choose a Bookmark File to Import|Bookmark Files (*.ndf3; "
                                "*.ndf3s; *.qvx)|*.ndf3;*.ndf3s;*.qvx|All Files (*.*)|*.*||");
    EXPECT_EQ(Shape(editor->tree()), "1:F 2:a 2:b 1:c 1:E 1:O1");
    EXPECT_EQ(saved(), "1:F 2:a 2:b 1:c 1:E 1:O1");
    // The last folder is remembered.
    openAnswers << "";
    editor->Import();
    EXPECT_TRUE(openAsked.last().endsWith("|" + root()));

    // Not a bookmark file: refused, the table unchanged.
    for (const QString& path : {links, root() + "/missing.ndf3"}) {
        messages.clear();
        openAnswers << path;
        editor->Open();
        EXPECT_EQ(messages.lastText(), invalid) << path.toStdString();
        EXPECT_EQ(messages.shown().last().icon, MessageBox::Information);
        EXPECT_EQ(store->table().upperIndex(), 6);
    }
    messages.clear();
    openAnswers << empty;
    editor->Import();
    EXPECT_EQ(messages.lastText(),
              "There are no bookmarks in this this file.\nNone were imported.");
    EXPECT_EQ(messages.shown().last().icon, MessageBox::Exclamation);
    EXPECT_EQ(messages.shown().last().title, "Kelvane III - Error");
    EXPECT_EQ(store->table().upperIndex(), 6);

    // Open: the file becomes the current one (Yes: also the default).
    messages.clear();
    openAnswers << other;
    // Answering No keeps the default file unchanged while the opened file becomes the current one.
    messages.answer(MessageBox::AnswerNo);
    editor->Open();
    EXPECT_EQ(messages.lastText(), "Use this Bookmark file as your\nDefault Bookmark file?");
    EXPECT_EQ(Shape(editor->tree()), "1:O1");
    EXPECT_EQ(store->CurrentBookmarksFile(), other);
    EXPECT_EQ(window.received, 2); // the import and the open
    // An empty file reloads the default file.
    messages.clear();
    // Opening an empty file shows an information message and reloads the default file from the
    // program folder, whose two built-in entries replace the tree.
    openAnswers << empty;
    editor->Open();
    EXPECT_EQ(messages.shown().first().text,
              "There are no bookmarks in this this file.\nThe previous Bookmarks file will be "
              "reloaded.");
    EXPECT_EQ(messages.shown().first().icon, MessageBox::Information);
    EXPECT_EQ(store->CurrentBookmarksFile(), programDir() + "kvbmk_Kelvane.qvx");
    EXPECT_EQ(Shape(editor->tree()), "1:Kelvane Browser 1:Free Email Account");
}

TEST_F(EditorTest, SaveAsProposesAFileOfTheUserAndFixesTheExtension) {
    // The built-in file is loaded and made current before the save dialogs are asked for.
    load(LoadDefault);
    editor->FillTree();
    QStringList proposed;
    // The stub records each request and returns queued answers, or an empty path once the queue
    // runs out, which cancels the dialog.
    store->services().chooseFile = [&](const QString& action, bool, const QString& suggested) {
        dialogAsked << action;
        proposed << suggested;
        return dialogAnswers.isEmpty() ? QString() : dialogAnswers.dequeue();
    };
    // While the built-in file is the current one, the user's own file is proposed.
    editor->SaveHtml();
    // Both dialogs propose kvbmk_Default files in the program folder in place of the built-in
    // file.
    editor->SaveAs();
    EXPECT_EQ(proposed, QStringList({programDir() + "kvbmk_Default.htm",
                                     programDir() + "kvbmk_Default.ndf3"}));
    dialogAsked.clear();
    struct Case {
        const char* typed;
        const char* result;
        bool message;
    } cases[] = {
        {"/mine", "/mine.ndf3", true},
        {"/mine.txt", "/mine.ndf3", true},
        {"/mine.ndf", "/mine.ndf3", false},
    };
    for (const Case& c : cases) {
        messages.clear();
        dialogAnswers.enqueue(root() + c.typed);
        messages.answer(MessageBox::AnswerNo); // not the default file
        editor->SaveAs();
        EXPECT_EQ(QFileInfo::exists(root() + c.result), true) << c.typed;
        EXPECT_EQ(messages.shown().size(), c.message ? 2 : 1) << c.typed;
        if (c.message) {
            EXPECT_EQ(messages.shown()[0].text,
                      "Your Bookmark file will be saved with the default extension\nfor Kelvane "
                      "Bookmarks (.ndf3).");
        }
        // The file is removed so the next case checks its own result.
        QFile::remove(root() + c.result);
    }
    EXPECT_EQ(dialogAsked.first(), "Save As");
}

TEST_F(EditorTest, HtmlAndPrintGoToTheirOutputsAndReportFailures) {
    openSample();
    dialogAnswers.enqueue(root() + "/page.htm");
    editor->SaveHtml();
    // HtmlAndPrint outputs are recorded by the stub dialogs, one export and one print.
    EXPECT_EQ(dialogs.exported, QStringList({root() + "/page.htm"}));
    editor->Print();
    EXPECT_EQ(dialogs.printed, 1);
    EXPECT_TRUE(messages.shown().isEmpty());
    // From here the stub outputs fail, and their error text must reach the message box.
    dialogs.outputsFail = true;
    dialogAnswers.enqueue(root() + "/page.htm");
    editor->SaveHtml();
    EXPECT_EQ(messages.lastText(), "disk full");
    editor->Print();
    EXPECT_EQ(messages.lastText(), "no printer");
    dialogAnswers.enqueue("");
    editor->SaveHtml(); // cancelled
    // The failed export was still recorded, and the cancelled one added nothing, leaving two
    // entries.
    EXPECT_EQ(dialogs.exported.size(), 2);
}

// The page goes beside the bookmarks file, never over it or over any other data file.
TEST_F(EditorTest, SaveAsHtmlNeverWritesOverABookmarksFile) {
    openSample();
    const QString links = writeFile("links.ndf4", "Q\r\nformat=ndf4\r\n\r\nnme=a\r\n");
    SaveWholeTable(MakeTable({"1:B:x"}), root() + "/other.ndf3");
    const QString page = writeFile("old.htm", "<p>an old page");
    const QByteArray before = read(file);
    struct Case {
        QString chosen;
        QString written; // "" when refused
    } cases[] = {
        {root() + "/page", root() + "/page.htm"},
        {page, page},
        {file, ""},
        {root() + "/./bm.ndf3", ""},
        {root() + "/other.ndf3", ""},
        {links, ""},
    };
    // Each case reopens the dialog; the suggestion is always bm.htm beside the bookmarks file, a
    // name without an extension gets .htm, and an existing page may be overwritten.
    for (const Case& c : cases) {
        dialogSuggested.clear();
        dialogs.exported.clear();
        messages.clear();
        dialogAnswers.enqueue(c.chosen);
        editor->SaveHtml();
        EXPECT_EQ(dialogSuggested, QStringList{root() + "/bm.htm"});
        // Refused paths are the current file, the same file written with "/./", another bookmark
        // file and an ndf4 file: nothing is exported and one message explains.
        if (c.written.isEmpty()) {
            EXPECT_TRUE(dialogs.exported.isEmpty()) << c.chosen.toStdString();
            EXPECT_EQ(messages.shown().size(), 1) << c.chosen.toStdString();
            EXPECT_TRUE(messages.lastText().startsWith("The page cannot be saved as\n"));
        } else {
            EXPECT_EQ(dialogs.exported, QStringList{c.written});
            EXPECT_TRUE(messages.shown().isEmpty()) << messages.lastText().toStdString();
        }
    }
    // After every case the bookmarks file must still be byte for byte what it was.
    EXPECT_EQ(read(file), before);
}

TEST_F(EditorTest, FindStepsSelectTheFoundNodeAndShowTheMessage) {
    openSample();
    // Find registers a callback that the stub dialog calls for each search step.
    editor->Find();
    ASSERT_TRUE(dialogs.findNextCallback);
    // A queued reply is a found index plus an optional message; 0 means no match.
    dialogs.finds.enqueue({4, QString()}); // node 4 with the root as 1: entry "b"
    dialogs.findNextCallback();
    ASSERT_EQ(dialogs.findCalls.size(), 1);
    // The searched list starts with the root's title and the search begins at position 1.
    EXPECT_EQ(dialogs.findCalls[0].first,
              QStringList({"Default's Bookmarks", "F", "a", "b", "c", "E"}));
    EXPECT_EQ(dialogs.findCalls[0].second, 1);
    EXPECT_EQ(Selected(editor->tree()), "b");
    EXPECT_TRUE(editor->tree().isVisible(node("b")));
    dialogs.finds.enqueue({0, "The search string was not found."});
    // The next search starts from 4, the last match; when nothing is found the selection stays on
    // b and the message is shown.
    editor->tvFind();
    EXPECT_EQ(dialogs.findCalls[1].second, 4);
    EXPECT_EQ(Selected(editor->tree()), "b");
    EXPECT_EQ(messages.lastText(), "The search string was not found.");
    EXPECT_EQ(messages.shown().last().title, "Kelvane III");
}

TEST_F(EditorTest, ClosingForgetsUndoClipboardAndSearch) {
    openSample();
    click("a");
    editor->CopySelection(CopyMode::Cut);
    editor->SelectAll();
    EXPECT_TRUE(editor->selectAllActive());
    // closing() drops the undo state, clipboard and select-all mode and closes the search dialog
    // once.
    editor->closing();
    const BmkEditorState s = editor->menuState();
    EXPECT_FALSE(s.hasUndo);
    EXPECT_FALSE(s.clipboard);
    EXPECT_FALSE(editor->selectAllActive());
    EXPECT_EQ(dialogs.closed, 1);
}

TEST_F(EditorTest, ATableChangedElsewhereIsShownAgain) {
    openSample();
    // The store changes outside the editor, so the tree must be refilled.
    store->AddToBookmarks("http://new/", "New", "http://new/", "New");
    editor->tableChangedElsewhere();
    EXPECT_EQ(Shape(editor->tree()), "1:F 2:a 2:b 1:c 1:E 1:New");
    // A later change keeps the added entry.
    click("a");
    editor->CopySelection(CopyMode::Delete);
    // The later save keeps New, so the editor works on the refreshed table.
    EXPECT_EQ(saved(), "1:F 2:b 1:c 1:E 1:New");
}

// Undo needs hasUndo and no pending undone state; Redo needs undone; Paste needs a clipboard; the
// first menu entry of the popup depends on children and expanded.
TEST(BmkEditorMenus, EnableRules) {
    struct Case {
        const char* code;
        const char* command;
        BmkEditorState state;
        bool enabled;
    } cases[] = {
        {"02", "Undo", {}, false},
        {"02", "Undo", {.hasUndo = true}, true},
        {"02", "Undo", {.hasUndo = true, .undone = true}, false},
        {"02", "Redo", {.undone = true}, true},
        {"02", "Cut", {.root = true}, false},
        {"3A", "Copy", {}, true},
        {"02", "Delete", {.root = true}, false},
        {"02", "Paste", {}, false},
        {"3A", "Paste", {.clipboard = true}, true},
        {"38", "Activate Bookmark", {.children = true}, false},
        {"38", "Activate Bookmark", {.multi = true}, false},
        {"38", "Activate Bookmark", {}, true},
        {"38", "Properties", {.root = true}, false},
        {"38", "Properties", {.multi = true}, false},
        {"38", "Close Folder", {.children = true, .expanded = true}, true},
        {"38", "Close Folder", {.children = true}, false},
        {"38", "Open Folder", {.children = true}, true},
        {"38", "Open Folder", {.multi = true, .children = true}, false},
        {"3A", "Insert Folder", {.multi = true}, false},
        {"38", "Insert Folder", {.multi = true}, true}, // only the popup's are limited
        {"02", "Find", {}, false},
        {"02", "Find", {.hasNodes = true}, true},
        {"02", "Find Again", {}, false},
        {"02", "Find Again", {.hasSearchText = true}, true},
        {"00", "Open", {.multi = true, .root = true}, true},
    };
    // The code and command are printed with any failure to name the case.
    for (const Case& c : cases)
        EXPECT_EQ(BmkEditorItemEnabled(c.code, c.command, c.state), c.enabled)
            << c.code << c.command;
    // BmkPopupFirstCommand takes whether the node has children and whether it is expanded.
    EXPECT_EQ(BmkPopupFirstCommand(true, true), "Close Folder");
    EXPECT_EQ(BmkPopupFirstCommand(true, false), "Open Folder");
    EXPECT_EQ(BmkPopupFirstCommand(false, false), "Activate Bookmark");
}

// SaveBookmarksDialog picks title, pipe-separated filter and suffix from the action and the
// scrambled flag; QtFileFilter turns each description and pattern pair into Qt form, joining pairs
// with ";;", "*.htm; *.html" into "*.htm *.html" and "*.*" into "*".
TEST(BmkEditorMenus, FileDialogs) {
    struct Case {
        const char* action;
        bool scrambled;
        const char* title;
        const char* filter;
        const char* suffix;
        const char* qtFilter;
    } cases[] = {
        {"Save As", false, "Save to Bookmark File As...",
         "Bookmark Files (*.ndf3)|*.ndf3|All Files (*.*)|*.*|", "ndf3",
         "Bookmark Files (*.ndf3);;All Files (*)"},
        {"Save As", true, "Save to Bookmark File As...",
         "Encrypted Bookmark Files (*.ndf3s)|*.ndf3s|All Files (*.*)|*.*|", "ndf3s",
         "Encrypted Bookmark Files (*.ndf3s);;All Files (*)"},
        {"HTML", false, "Save to Html File As...",
         "Html (*.htm; *.html)|*.htm;*.html|All Files (*.*)|*.*|", "htm",
         "Html (*.htm *.html);;All Files (*)"},
    };
    for (const Case& c : cases) {
        const SaveDialogSpec spec = SaveBookmarksDialog(c.action, c.scrambled);
        EXPECT_EQ(spec.title, c.title);
        EXPECT_EQ(spec.filter, c.filter);
        EXPECT_EQ(spec.defaultSuffix, c.suffix);
        EXPECT_EQ(QtFileFilter(spec.filter), c.qtFilter);
    }
    // The open filter lists all three bookmark extensions in one description.
    EXPECT_EQ(QtFileFilter(OpenBookmarksFilter()),
              "Bookmark Files (*.ndf3 *.ndf3s *.qvx);;All Files (*)");
}
