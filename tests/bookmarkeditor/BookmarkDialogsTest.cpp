/*
 * Tests for the bookmark editor's entry check, its Properties dialog and its Find dialog, driven
 * through their public widgets and slots while a ScriptedMessageBox records every message instead
 * of showing it. The Properties dialog is shown and activated first, because its edit menu and
 * refusals depend on which box has the focus. EditPropertiesDialog runs modally, so a zero-delay
 * timer reaches the dialog from inside its loop. The Find dialog reads and writes the
 * BookmarkSearchState it is given, or the process-wide one from SharedSearchState, which the last
 * test resets for the tests after it.
 */
#include "bookmarkeditor/BookmarkSearch.h"
#include "bookmarkeditor/frmBmkFind.h"
#include "bookmarkeditor/frmProp.h"

#include "support/QtPrinters.h"
#include "support/ScriptedMessageBox.h"
#include "support/WaitFor.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The comment carries CRLF breaks; the Properties dialog shows and hands back single newlines, as
// the tests below expect.
const PropertiesEntry kEntry{"Title", "http://a.example/", "line one\r\nline two", true};

// Shows the dialog and waits until it has the focus, so that focus changes are seen.
bool showActive(QWidget& w) {
    w.show();
    w.activateWindow();
    // Gives false after five seconds if the window never becomes active; callers assert on it, so
    // no focus check runs against an inactive dialog.
    return waitFor([&] { return w.isActiveWindow(); }, 5000);
}

} // namespace

TEST(BookmarkDialogsTest, CheckEntryNamesWhatIsMissing) {
    // box names the box found empty: 1 the title, 2 the address, 0 neither. When both are empty
    // the title's box is named. Text of only spaces counts as empty, and "<folder>" passes as an
    // address.
    struct Case {
        QString title, url;
        bool ok;
        QString message;
        int box;
    } cases[] = {
        {"T", "u", true, "", 0},
        {"", "http://a/", false, "You must provide a Title.\nPlease try again.", 1},
        {"T", "   ", false, "You must provide a URL.\nPlease try again.", 2},
        {"  ", "", false, "You must provide a Title and a URL.\nPlease try again.", 1},
        {"Folder", "<folder>", true, "", 0},
    };
    for (const Case& c : cases) {
        const EntryCheck check = CheckEntryTexts(c.title, c.url);
        EXPECT_EQ(check.ok, c.ok) << c.title.toStdString() << "|" << c.url.toStdString();
        EXPECT_EQ(check.message, c.message);
        EXPECT_EQ(check.emptyBox, c.box);
    }
}

TEST(BookmarkDialogsTest, PropertiesOkOnlyAfterAChangeAndOnlyWithTitleAndAddress) {
    ScriptedMessageBox messages;
    frmProp dialog(messages);
    dialog.setEntry(kEntry);
    ASSERT_TRUE(showActive(dialog));
    EXPECT_EQ(dialog.windowTitle(), "Properties for Title");
    EXPECT_EQ(dialog.Text3->toPlainText(), "line one\nline two");
    // OK starts disabled and is enabled only by an edit.
    EXPECT_FALSE(dialog.Command1[0]->isEnabled());
    EXPECT_EQ(dialog.Text1->selectedText(), "Title"); // the title, selected, has the focus
    // Clicking OK directly with nothing changed neither checks nor closes.
    dialog.Command1_Click(0);                         // unchanged: nothing happens
    EXPECT_TRUE(dialog.isVisible());

    // Emptied title: refused with the message, the box cleared and focused.
    dialog.Text1->selectAll();
    // Typing spaces over the selected title is a change, so OK is enabled even though the title is
    // now blank.
    QTest::keyClicks(dialog.Text1, "   ");
    EXPECT_TRUE(dialog.Command1[0]->isEnabled());
    // The second tab is shown first so the refusal can be seen to bring back the first tab.
    dialog.TabStrip1->setCurrentIndex(1);
    QTest::mouseClick(dialog.Command1[0], Qt::LeftButton);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.lastText(), "You must provide a Title.\nPlease try again.");
    EXPECT_EQ(messages.shown()[0].icon, MessageBox::Exclamation);
    EXPECT_EQ(messages.shown()[0].title, "Kelvane III");
    EXPECT_TRUE(dialog.isVisible());
    // The refused box is emptied, so the spaces are gone.
    EXPECT_EQ(dialog.Text1->text(), "");
    EXPECT_EQ(dialog.TabStrip1->currentIndex(), 0);
    EXPECT_EQ(dialog.focusWidget(), dialog.Text1);
    // tag() stays empty until OK is accepted, when it becomes "ok".
    EXPECT_EQ(dialog.tag(), "");

    QTest::keyClicks(dialog.Text1, "New title");
    QTest::mouseClick(dialog.Command1[0], Qt::LeftButton);
    EXPECT_EQ(dialog.tag(), "ok");
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.entry().title, "New title");
    // Closed: unchanged again.
    EXPECT_FALSE(dialog.Command1[0]->isEnabled());
    EXPECT_FALSE(dialog.changed());
}

TEST(BookmarkDialogsTest, PropertiesEditMenuActsOnTheLastFocusedBox) {
    ScriptedMessageBox messages;
    frmProp dialog(messages);
    dialog.setEntry(kEntry);
    ASSERT_TRUE(showActive(dialog));
    ASSERT_EQ(dialog.pMenu->title(), "&Edit");
    QStringList captions;
    for (QAction* a : dialog.editActions)
        captions << a->text() + "\t" + a->shortcut().toString();
    EXPECT_EQ(captions,
              (QStringList{"Cut\tCtrl+X", "Copy\tCtrl+C", "Paste\tCtrl+V", "Delete\tDel"}));

    dialog.Text2->setFocus();
    // Focus arrives through events, so the box the menu acts on is only known once lastFocusedBox
    // has caught up.
    ASSERT_TRUE(waitFor([&] { return dialog.lastFocusedBox() == 2; }, 5000));
    dialog.Text2->setSelection(0, 7); // "http://"
    dialog.editActions[0]->trigger(); // Cut
    EXPECT_EQ(dialog.Text2->text(), "a.example/");
    EXPECT_EQ(QApplication::clipboard()->text(), "http://");
    dialog.Text2->setCursorPosition(0);
    // With no selection, Delete removes the one character after the caret: "a.example/" becomes
    // ".example/".
    dialog.editActions[3]->trigger(); // Delete: the character after the caret
    EXPECT_EQ(dialog.Text2->text(), ".example/");
    dialog.editActions[2]->trigger(); // Paste at the caret
    EXPECT_EQ(dialog.Text2->text(), "http://.example/");
    // Edits made through the menu count as changes too.
    EXPECT_TRUE(dialog.Command1[0]->isEnabled());

    dialog.Text3->setFocus();
    ASSERT_TRUE(waitFor([&] { return dialog.lastFocusedBox() == 3; }, 5000));
    dialog.Text3->selectAll();
    dialog.editActions[1]->trigger(); // Copy
    EXPECT_EQ(QApplication::clipboard()->text(), "line one\nline two");
    // With a selection, Delete removes all of it; only the focused box is touched.
    dialog.editActions[3]->trigger(); // Delete the selection
    EXPECT_EQ(dialog.Text3->toPlainText(), "");
    EXPECT_EQ(dialog.Text2->text(), "http://.example/"); // the other boxes stay

    // A double click selects the whole text, not a word.
    dialog.Text1->setText("two words");
    QTest::mouseDClick(dialog.Text1, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(dialog.Text1->selectedText(), "two words");
}

TEST(BookmarkDialogsTest, EditPropertiesDialogGivesTheNewTextsOnlyOnOk) {
    ScriptedMessageBox messages;
    auto act = [](bool confirm) {
        // The zero-delay timer fires once the modal loop of EditPropertiesDialog is running, so
        // the active modal widget is the dialog; index 0 is OK and 1 is Cancel.
        QTimer::singleShot(0, [confirm] {
            auto* dialog = qobject_cast<frmProp*>(QApplication::activeModalWidget());
            if (!dialog) return;
            dialog->Text1->setText("Changed");
            dialog->Command1_Click(confirm ? 0 : 1);
        });
    };
    PropertiesEntry entry = kEntry;
    act(false);
    // Cancel gives false and leaves the entry as it was, although the title box was changed.
    EXPECT_FALSE(EditPropertiesDialog(nullptr, entry, messages));
    EXPECT_EQ(entry.title, "Title");

    act(true);
    EXPECT_TRUE(EditPropertiesDialog(nullptr, entry, messages));
    EXPECT_EQ(entry.title, "Changed");
    EXPECT_EQ(entry.url, "http://a.example/");
    // The CRLF comment comes back with plain newlines even though only the title was edited.
    EXPECT_EQ(entry.comment, "line one\nline two");

    // A new folder: the address is preset and cannot be edited.
    PropertiesEntry folder{"New Folder", "<folder>", "", false};
    bool addressEnabled = true;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<frmProp*>(QApplication::activeModalWidget());
        if (!dialog) return;
        addressEnabled = dialog->Text2->isEnabled();
        dialog->Text1->setText("Mine");
        dialog->Command1_Click(0);
    });
    // No message is shown, because the folder has both a title and its preset address.
    EXPECT_TRUE(EditPropertiesDialog(nullptr, folder, messages));
    EXPECT_FALSE(addressEnabled);
    EXPECT_EQ(folder.title, "Mine");
    EXPECT_EQ(folder.url, "<folder>");
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST(BookmarkDialogsTest, FindDialogSetsTheSharedStateAndAsksForTheSearch) {
    BookmarkSearchState state;
    state.history = {"older"};
    // These preset values must show in the widgets: the newest history text, the direction, and
    // the two checks (Check1[0] match case, Check1[1] whole word).
    state.direction = BookmarkSearchState::Up;
    state.wholeWord = true;
    frmBmkFind dialog(state);
    ASSERT_TRUE(showActive(dialog));
    EXPECT_EQ(dialog.windowTitle(), "Kelvane Bookmark Find");
    EXPECT_EQ(dialog.Combo1->currentText(), "older");
    EXPECT_EQ(dialog.Combo2->currentText(), "Up");
    EXPECT_FALSE(dialog.Check1[0]->isChecked());
    EXPECT_TRUE(dialog.Check1[1]->isChecked());

    QSignalSpy asked(&dialog, &frmBmkFind::findNext);
    // An empty search text disables Find Next.
    dialog.Combo1->setEditText("");
    EXPECT_FALSE(dialog.Command1[0]->isEnabled());
    dialog.Combo1->setEditText("news");
    EXPECT_TRUE(dialog.Command1[0]->isEnabled());
    // Changing a widget writes into the shared state at once, without any button; combo index 1 is
    // Down.
    dialog.Combo2->setCurrentIndex(1);
    dialog.Check1[0]->setChecked(true);
    EXPECT_EQ(state.direction, BookmarkSearchState::Down);
    EXPECT_TRUE(state.matchCase);
    // Find Next emits findNext once and puts the text at the front of the history, ahead of
    // "older".
    QTest::mouseClick(dialog.Command1[0], Qt::LeftButton);
    EXPECT_EQ(asked.count(), 1);
    EXPECT_EQ(state.history, (QStringList{"news", "older"}));
    EXPECT_EQ(dialog.Combo1->count(), 2);
    EXPECT_EQ(dialog.Combo1->currentText(), "news");

    // Choosing an older text puts it into the field.
    dialog.Combo1->setCurrentIndex(1);
    // setCurrentIndex alone does not emit activated, so the signal is sent by hand to run the
    // dialog's handler.
    emit dialog.Combo1->activated(1);
    EXPECT_EQ(dialog.Combo1->currentText(), "older");

    // The second button hides the dialog without asking for another search.
    QTest::mouseClick(dialog.Command1[1], Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(asked.count(), 1);

    // Opened again (a new dialog, as after the editor closed): the last values.
    frmBmkFind again(state);
    // A new dialog on the same state shows what the first one left there.
    EXPECT_EQ(again.Combo1->currentText(), "news");
    EXPECT_EQ(again.Combo2->currentText(), "Down");
    EXPECT_TRUE(again.Check1[0]->isChecked());
}

TEST(BookmarkDialogsTest, FindOutcomeIsToldOnlyWhenNothingNewWasFound) {
    ScriptedMessageBox messages;
    // A result with matches and no text shows nothing; only a zero count with kRegionSearched
    // brings up the Information box.
    ReportFindOutcome({3, QString()}, messages);
    EXPECT_TRUE(messages.shown().isEmpty());
    ReportFindOutcome({0, kRegionSearched}, messages);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.lastText(), "The specified region has been searched.");
    EXPECT_EQ(messages.shown()[0].icon, MessageBox::Information);
    EXPECT_EQ(messages.shown()[0].title, "Kelvane III");
    // The dialog made without a state works on the process's one.
    frmBmkFind shared;
    SharedSearchState().pushHistory("shared text");
    // load() reads the process-wide state again, so the text pushed after construction appears.
    shared.load();
    EXPECT_EQ(shared.Combo1->currentText(), "shared text");
    // Resets the process-wide state, so later tests in the same process start from its defaults.
    SharedSearchState() = BookmarkSearchState();
}
