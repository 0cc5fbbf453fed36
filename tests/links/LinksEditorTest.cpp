/*
 * Tests the links editor model, LinksEditor, and its dialog, frmLinks, against LinksTest's files,
 * scripted message box and scripted file dialog. make builds an editor over a bar-style list whose
 * trailing empty entry is not shown, so two links are listed, numbered from 1. Setting a field
 * enters edit mode. update checks every field, shows one message naming all the bad ones, and on
 * success moves the link to the typed position and enables OK. Leaving an edited link by selecting
 * another, by OK or by Cancel asks a Yes/No question, and ok saves to the current file and fills
 * the process list.
 */
#include "LinksTestSupport.h"

#include "links/LinksEditor.h"
#include "links/frmLinks.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

namespace {
// A, B and an empty entry; the editor lists only the first two.
const LinksList kBarLinks = {{"A", "http://a/", "ta"}, {"B", "http://b/", ""}, {"", "", ""}};
const QString kEditedUpdate = "This Link has been edited. Do you want to\nupdate this Link data?";
} // namespace

class LinksEditorTest : public LinksTest {
protected:
    // Each call gives a fresh editor over the same files and message box.
    LinksEditor make(const LinksList& links = kBarLinks) {
        return LinksEditor(links, *files, messages);
    }
    static QStringList names(const LinksEditor& e) {
        QStringList n;
        for (const LinkEntry& l : e.links())
            n << l.name;
        return n;
    }
};

TEST_F(LinksEditorTest, Opening) {
    LinksEditor e = make();
    EXPECT_EQ(e.lines(), (QStringList{"1. A", "2. B"}));
    EXPECT_EQ(e.countLabel(), "of 2");
    EXPECT_EQ(e.selected(), 0);
    EXPECT_EQ(e.field(LinksEditor::UrlField), "http://a/");
    EXPECT_EQ(e.field(LinksEditor::PositionField), "1");
    EXPECT_FALSE(e.okEnabled() || e.frameEnabled() || e.editMode());
    // The position takes one digit, because positions for two links have one digit.
    EXPECT_EQ(e.positionMaxLength(), 1);

    // {{}} is a single empty entry, so nothing is listed, the count is 0 and no row is selected
    // (-1).
    LinksEditor none = make({{}});
    EXPECT_EQ(none.countLabel(), "of 0");
    EXPECT_EQ(none.selected(), -1);
}

TEST_F(LinksEditorTest, UpdateChecksTheFields) {
    const QString head = "You have entered invalid values for the\nfollowing fields:\n\n";
    const QString tail = "\nPlease correct this data.";
    // Each case edits A. badLines names every invalid field in field order, focus is the first of
    // them, and order gives the names after a valid move. Names or URLs of only spaces are
    // invalid. Blank, 0 and 4 are refused as positions, while 3 is accepted and puts X last, as 2
    // does.
    struct Case {
        QString name, url, position;
        QString badLines; // "" = valid
        QStringList order;
        int focus;
    } cases[] = {
        {"  ", "http://x/", "1", "Link Name\n", {}, LinksEditor::NameField},
        {"X", " ", "0", "Link URL\nLink Bar Position\n", {}, LinksEditor::UrlField},
        {"X", "u", "", "Link Bar Position\n", {}, LinksEditor::PositionField},
        {"X", "u", "4", "Link Bar Position\n", {}, LinksEditor::PositionField},
        {"X", "u", "3", "", {"B", "X"}, -1},
        {"X", "u", "2", "", {"B", "X"}, -1},
        {"X", "u", "1", "", {"X", "B"}, -1},
    };
    for (const Case& c : cases) {
        messages.clear();
        LinksEditor e = make();
        e.setField(LinksEditor::NameField, c.name);
        e.setField(LinksEditor::UrlField, c.url);
        e.setField(LinksEditor::PositionField, c.position);
        // Setting any field is enough to enter edit mode.
        EXPECT_TRUE(e.editMode());
        const bool valid = e.update();
        EXPECT_EQ(valid, c.badLines.isEmpty()) << qPrintable(c.name + c.position);
        if (!valid) {
            EXPECT_EQ(messages.lastText(), head + c.badLines + tail);
            EXPECT_EQ(messages.shown().last().icon, MessageBox::Exclamation);
            EXPECT_EQ(e.focusField(), c.focus);
            EXPECT_TRUE(e.editMode());
        } else {
            EXPECT_EQ(names(e), c.order);
            EXPECT_TRUE(e.okEnabled());
            EXPECT_FALSE(e.editMode() || e.frameEnabled());
            // The selection follows the moved link.
            EXPECT_EQ(e.links()[e.selected()].name, "X");
        }
    }
}

TEST_F(LinksEditorTest, PositionTakesDigitsOnly) {
    LinksEditor e = make();
    // Only digits are kept, and at most positionMaxLength of them, so 1a2 leaves 1.
    e.setField(LinksEditor::PositionField, "1a2");
    EXPECT_EQ(e.field(LinksEditor::PositionField), "1"); // at most one digit for 2 links
}

TEST_F(LinksEditorTest, AddNewAndCancel) {
    LinksEditor e = make();
    // addNew appends a blank third line, selects it and focuses the name; cancelEdit removes it
    // again.
    e.addNew();
    EXPECT_EQ(e.lines().last(), "3. ");
    EXPECT_EQ(e.countLabel(), "of 3");
    EXPECT_EQ(e.focusField(), LinksEditor::NameField);
    e.cancelEdit();
    EXPECT_EQ(names(e), (QStringList{"A", "B"}));

    e.addNew();
    e.setField(LinksEditor::NameField, "C");
    e.setField(LinksEditor::UrlField, "nic:icq.form.display");
    ASSERT_TRUE(e.update());
    EXPECT_EQ(names(e), (QStringList{"A", "B", "C"}));
}

TEST_F(LinksEditorTest, Delete) {
    LinksEditor e = make();
    // The first delete is answered No, so nothing changes and OK stays disabled; the two deletes
    // after it go ahead.
    messages.answer(MessageBox::AnswerNo);
    e.deleteSelected();
    EXPECT_EQ(messages.lastText(), "Are you sure you want to delete this Link?");
    EXPECT_EQ(names(e), (QStringList{"A", "B"}));
    EXPECT_FALSE(e.okEnabled());
    e.deleteSelected();
    EXPECT_EQ(e.lines(), (QStringList{"1. B"}));
    EXPECT_TRUE(e.okEnabled());
    e.deleteSelected();
    EXPECT_EQ(e.countLabel(), "of 0");
    // Deleting the last link leaves a count of 0 and no selection.
    EXPECT_EQ(e.selected(), -1);
}

TEST_F(LinksEditorTest, LeavingAnEditedLinkAsks) {
    LinksEditor e = make();
    e.setField(LinksEditor::NameField, "A2");
    // No discards the edit to A and still moves to B, so select returns true either way.
    messages.answer(MessageBox::AnswerNo);
    EXPECT_TRUE(e.select(1));
    EXPECT_EQ(messages.lastText(), kEditedUpdate);
    EXPECT_EQ(names(e), (QStringList{"A", "B"}));
    EXPECT_EQ(e.field(LinksEditor::NameField), "B");

    e.setField(LinksEditor::NameField, "B2");
    // This time the edit to B is kept before the move back to A.
    EXPECT_TRUE(e.select(0)); // Yes
    EXPECT_EQ(names(e), (QStringList{"A", "B2"}));
    EXPECT_EQ(e.field(LinksEditor::NameField), "A");
}

TEST_F(LinksEditorTest, OkSavesAndCancelAsks) {
    LinksEditor e = make();
    e.setField(LinksEditor::TipField, "new tip");
    LinksList process;
    messages.answer(MessageBox::AnswerNo);
    // Answering No to the update question on OK stops OK and leaves process empty.
    EXPECT_FALSE(e.ok(false, process));
    EXPECT_TRUE(process.isEmpty());
    messages.answer(MessageBox::AnswerNo);
    EXPECT_FALSE(e.cancel());
    EXPECT_EQ(
        messages.lastText(),
        "This Link has been edited. Do you want to\nexit the Editor without making any changes?");

    ASSERT_TRUE(e.ok(false, process)); // Yes: updated first
    // process starts with an empty entry 0. Loaded back, the file's last index is 2, with A at
    // index 1 carrying the new tip.
    EXPECT_EQ(process, (LinksList{{}, {"A", "http://a/", "new tip"}, {"B", "http://b/", ""}}));
    LinksList saved;
    EXPECT_EQ(files->LoadLinks(saved, defaultFile()), 2);
    EXPECT_EQ(saved[1].tip, "new tip");
    // An unedited editor cancels without asking.
    EXPECT_TRUE(make().cancel());
}

TEST_F(LinksEditorTest, EditedQuestionsHaveNoAsTheirDefault) {
    const QString exit =
        "This Link has been edited. Do you want to\nexit the Editor without making any changes?";
    // Every way out of an edited link must ask exactly once, with the question icon, Yes/No
    // buttons and No as the default button.
    struct Case {
        const char* way;
        std::function<void(LinksEditor&)> leave;
        QString question;
    } cases[] = {
        {"another line", [](LinksEditor& e) { e.select(1); }, kEditedUpdate},
        {"OK",
         [](LinksEditor& e) {
             LinksList process;
             e.ok(false, process);
         },
         kEditedUpdate},
        {"Cancel", [](LinksEditor& e) { e.cancel(); }, exit},
    };
    for (const Case& c : cases) {
        messages.clear();
        LinksEditor e = make();
        e.setField(LinksEditor::NameField, "A2");
        messages.answer(MessageBox::AnswerNo);
        c.leave(e);
        ASSERT_EQ(messages.shown().size(), 1) << c.way;
        const ScriptedMessageBox::Shown& q = messages.shown().first();
        EXPECT_EQ(q.text, c.question) << c.way;
        EXPECT_EQ(q.icon, MessageBox::Question) << c.way;
        EXPECT_EQ(q.title, "Kelvane III") << c.way;
        EXPECT_EQ(q.buttons, MessageBox::YesNo) << c.way;
        EXPECT_EQ(q.defaultButton, MessageBox::DefaultSecond) << c.way;
    }
    // The delete question keeps Yes as its default.
    messages.clear();
    messages.answer(MessageBox::AnswerNo);
    // Deleting is not an edit question, so Yes stays its default.
    make().deleteSelected();
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown().first().defaultButton, MessageBox::DefaultFirst);
}

TEST_F(LinksEditorTest, EnterOnTheEditedQuestionKeepsTheDialogOpen) {
    // A real modal message box, so Return presses its default button, which is No.
    DialogMessageBox realMessages;
    LinksList process;
    frmLinks editor(kBarLinks, process, *files, realMessages);
    editor.show();
    editor.cmdEdit[0]->click();
    QTest::keyClicks(editor.LinksEditorFields[0], "Z");
    // Fires once the question's modal loop is running and presses Return on it.
    QTimer::singleShot(0, [] {
        if (QWidget* question = QApplication::activeModalWidget())
            QTest::keyClick(question, Qt::Key_Return);
    });
    editor.Command1[0]->click();
    // No on the OK question keeps the dialog open, the typed Z in place and the editor still
    // marked as edited.
    EXPECT_NE(editor.result(), QDialog::Accepted);
    EXPECT_TRUE(process.isEmpty());
    EXPECT_EQ(editor.LinksEditorFields[0]->text(), "Z");
    EXPECT_TRUE(editor.editor().edited());
}

TEST_F(LinksEditorTest, LoadFile) {
    LinksEditor e = make();
    // A file in another format is refused with a message, and the links stay as they were.
    dialog.answer(writeFile("bm.qvx", "format=ndf3\r\nnme=X\r\n"));
    e.loadFile();
    EXPECT_EQ(messages.lastText(), "The file you chose was not a valid\nKelvane Links file. \n\n"
                                   "Please try again.");
    // A links file whose only record is empty makes the editor reload the previous links and
    // leaves OK disabled.
    dialog.answer(writeFile("empty.ndf4", "format=ndf4\r\nnme=\r\n"));
    e.loadFile();
    EXPECT_EQ(messages.lastText(),
              "There are no Links in this this file.\nThe previous Links file will be reloaded.");
    EXPECT_EQ(names(e), (QStringList{"A", "B"}));
    EXPECT_FALSE(e.okEnabled());

    const QString good = writeFile("good.ndf4", kTwoLinks);
    dialog.answer(good);
    messages.answer(MessageBox::AnswerNo); // not the default
    e.loadFile();
    EXPECT_EQ(messages.lastText(), "Use this Link file as your\nDefault Link file?");
    EXPECT_EQ(names(e), (QStringList{"One", "Two"}));
    // Declining the default offer still makes the chosen file current, but the default file stays
    // as it was.
    EXPECT_EQ(files->currentLinksFile(), good);
    EXPECT_EQ(files->defaultLinksFile(), defaultFile());
    EXPECT_TRUE(e.okEnabled());
    EXPECT_EQ(dialog.requests.last().title, "Choose a Link File to Open");
}

TEST_F(LinksEditorTest, Dialog) {
    LinksList process;
    frmLinks dialog(kBarLinks, process, *files, messages);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Kelvane Link Editor");
    EXPECT_EQ(dialog.List1->count(), 2);
    EXPECT_EQ(dialog.Label1->text(), "of 2");
    EXPECT_FALSE(dialog.Frame1->isEnabled());
    EXPECT_FALSE(dialog.Command1[0]->isEnabled());

    // cmdEdit[0] enables the edit frame. Typing into field 0 enters edit mode, which disables the
    // list and the check box and enables cmdInfo[0].
    dialog.cmdEdit[0]->click();
    EXPECT_TRUE(dialog.Frame1->isEnabled());
    QTest::keyClicks(dialog.LinksEditorFields[0], "Z");
    EXPECT_FALSE(dialog.List1->isEnabled());
    EXPECT_FALSE(dialog.Check1->isEnabled());
    EXPECT_TRUE(dialog.cmdInfo[0]->isEnabled());
    // Field 3 is the position; the x is rejected and only the 2 is kept.
    dialog.LinksEditorFields[3]->selectAll();
    QTest::keyClicks(dialog.LinksEditorFields[3], "x2");
    EXPECT_EQ(dialog.LinksEditorFields[3]->text(), "2");
    // The edited first link moves to position 2, shown in row 1 as "2. Z", and the list and OK are
    // enabled again.
    dialog.cmdInfo[0]->click();
    EXPECT_EQ(dialog.List1->item(1)->text(), "2. Z");
    EXPECT_TRUE(dialog.List1->isEnabled());
    EXPECT_TRUE(dialog.Command1[0]->isEnabled());

    dialog.List1->setCurrentRow(1);
    EXPECT_EQ(dialog.LinksEditorFields[0]->text(), "Z");
    dialog.Command1[0]->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Accepted: process holds an empty entry 0 and then both links, with Z at index 2.
    EXPECT_EQ(process.size(), 3);
    EXPECT_EQ(process[2].name, "Z");
}
