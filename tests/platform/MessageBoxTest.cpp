/*
 * Drives three message box front ends (a real dialog, the console and an unattended run) and
 * checks the answer each returns for a given button set and default. The dialog cases answer
 * through a zero-delay timer that fires once the dialog's modal loop is running. DefaultAnswer is
 * checked against the dialog so that both agree. The last test calls endAll on a dialog box and
 * checks that the open question and every later one on that object give the refusal.
 */
#include "platform/MessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Shows a real dialog and, once it is up, presses Enter, as a user who only confirms would.
MessageBox::Answer confirm(MessageBox::Buttons buttons, MessageBox::DefaultButton defaultButton) {
    // A zero-delay timer runs from the event loop, so it fires after show has put the dialog up
    // and entered its modal loop; the active modal widget is then that box.
    QTimer::singleShot(0, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            QTest::keyClick(box, Qt::Key_Return);
    });
    DialogMessageBox dialogs;
    return dialogs.show("Question?", MessageBox::Question, kTitleInfo, buttons, defaultButton);
}

} // namespace

TEST(MessageBoxTest, EnterPressesTheDefaultButtonOfARealDialog) {
    struct Case {
        MessageBox::Buttons buttons;
        MessageBox::DefaultButton defaultButton;
        MessageBox::Answer expected;
    } cases[] = {
        {MessageBox::YesNo, MessageBox::DefaultFirst, MessageBox::AnswerYes},
        {MessageBox::YesNo, MessageBox::DefaultSecond, MessageBox::AnswerNo},
        {MessageBox::YesNoCancel, MessageBox::DefaultThird, MessageBox::AnswerCancel},
        {MessageBox::OkCancel, MessageBox::DefaultSecond, MessageBox::AnswerCancel},
        {MessageBox::Ok, MessageBox::DefaultSecond, MessageBox::AnswerOk}, // no second button
    };
    for (const Case& c : cases) {
        EXPECT_EQ(confirm(c.buttons, c.defaultButton), c.expected)
            << c.buttons << " " << c.defaultButton;
        // DefaultAnswer, which needs no dialog, must match what Enter produced, including Ok with
        // DefaultSecond falling back to Ok.
        EXPECT_EQ(MessageBox::DefaultAnswer(c.buttons, c.defaultButton), c.expected);
    }
}

TEST(MessageBoxTest, TheConsoleTakesTheDefaultAnswer) {
    ConsoleMessageBox console;
    EXPECT_EQ(console.show("q", MessageBox::Question, kTitleInfo, MessageBox::YesNo),
              MessageBox::AnswerYes);
    EXPECT_EQ(console.show("q", MessageBox::Question, kTitleInfo, MessageBox::YesNo,
                           MessageBox::DefaultSecond),
              MessageBox::AnswerNo);
    EXPECT_EQ(console.show("i", MessageBox::Information, kTitleInfo), MessageBox::AnswerOk);
}

TEST(MessageBoxTest, AnUnattendedRunRefusesEveryQuestion) {
    UnattendedMessageBox unattended;
    const struct {
        MessageBox::Buttons buttons;
        MessageBox::DefaultButton defaultButton;
        MessageBox::Answer expected;
    } cases[] = {
        {MessageBox::YesNo, MessageBox::DefaultFirst, MessageBox::AnswerNo},
        {MessageBox::YesNoCancel, MessageBox::DefaultFirst, MessageBox::AnswerNo},
        {MessageBox::OkCancel, MessageBox::DefaultFirst, MessageBox::AnswerCancel},
        {MessageBox::Ok, MessageBox::DefaultFirst, MessageBox::AnswerOk},
    };
    // With nobody to ask, the answer is the refusing button whatever the default: No when there is
    // one, else Cancel, and Ok when Ok is the only choice.
    for (const auto& c : cases)
        EXPECT_EQ(
            unattended.show("q", MessageBox::Question, kTitleInfo, c.buttons, c.defaultButton),
            c.expected)
            << c.buttons;
}

// The program ending: the box on screen closes with its refusal, and later questions are
// refused without a box.
TEST(MessageBoxTest, EndingClosesTheBoxesAndRefusesLaterQuestions) {
    for (const auto& [buttons, refusal] :
         {std::pair{MessageBox::YesNo, MessageBox::AnswerNo},
          std::pair{MessageBox::YesNoCancel, MessageBox::AnswerNo},
          std::pair{MessageBox::OkCancel, MessageBox::AnswerCancel}}) {
        DialogMessageBox shown;
        // Fires inside the first show's modal loop and ends every box instead of answering it.
        QTimer::singleShot(0, [&] {
            if (qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) shown.endAll();
        });
        EXPECT_EQ(shown.show("Run it?", MessageBox::Question, kTitleInfo, buttons), refusal);
        bool boxShown = false;
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                boxShown = true;
                // Clicking Yes or Ok gives an accepting answer, so had a box appeared, the result
                // would differ from the refusal.
                box->button(QMessageBox::Yes) ? box->button(QMessageBox::Yes)->click()
                                              : box->button(QMessageBox::Ok)->click();
            }
        });
        EXPECT_EQ(shown.show("And this?", MessageBox::Question, kTitleInfo, buttons), refusal);
        EXPECT_FALSE(boxShown);
        // Runs the second timer if show never entered an event loop, so it cannot fire in the next
        // round, click that round's box, or touch this round's boxShown after it is gone.
        QCoreApplication::processEvents();
    }
}
