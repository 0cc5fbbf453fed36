#pragma once

#include <QList>
#include <QString>

// Message boxes go through this one service: the program shows real dialogs, tests script
// the answers and read the texts, kelvane-tool prints to standard error.
class MessageBox {
public:
    enum Icon { NoIcon = 0, Critical = 16, Question = 32, Exclamation = 48, Information = 64 };
    enum Buttons { Ok = 0, OkCancel = 1, YesNoCancel = 3, YesNo = 4 };
    // The button that Enter presses.
    enum DefaultButton { DefaultFirst = 0, DefaultSecond = 256, DefaultThird = 512 };
    enum Answer { AnswerOk = 1, AnswerCancel = 2, AnswerYes = 6, AnswerNo = 7 };

    virtual ~MessageBox() = default;
    virtual Answer show(const QString& text, Icon icon, const QString& title, Buttons buttons = Ok,
                        DefaultButton defaultButton = DefaultFirst) = 0;

    // The answer of the default button among `buttons` (the first when there is no such one).
    static Answer DefaultAnswer(Buttons buttons, DefaultButton defaultButton);
    // The refusal among `buttons`: No where there is a No, else Cancel, else the only answer.
    static Answer Refusal(Buttons buttons);
};

// The two titles every message uses.
inline const QString kTitleInfo = QStringLiteral("Kelvane III");
inline const QString kTitleError = QStringLiteral("Kelvane III - Error");

class QMessageBox;

// Real dialogs (QMessageBox), for the program. A box closed without a button being pressed
// answers with its refusal.
class DialogMessageBox : public MessageBox {
public:
    Answer show(const QString& text, Icon icon, const QString& title, Buttons buttons = Ok,
                DefaultButton defaultButton = DefaultFirst) override;
    // The program is ending: the boxes on screen close with their refusal, and every later
    // message goes to standard error, its question refused, without a box.
    void endAll();

private:
    QList<QMessageBox*> m_shown;
    bool m_ended = false;
};

// Messages to standard error, for a run that nobody watches (a scripted capture): every
// question is refused, No where there is a No, else Cancel, so that no page gets a Yes out of
// it (to run a program, say).
class UnattendedMessageBox : public MessageBox {
public:
    Answer show(const QString& text, Icon icon, const QString& title, Buttons buttons = Ok,
                DefaultButton defaultButton = DefaultFirst) override;
};

// Messages to standard error; every question takes its default answer.
class ConsoleMessageBox : public MessageBox {
public:
    Answer show(const QString& text, Icon icon, const QString& title, Buttons buttons = Ok,
                DefaultButton defaultButton = DefaultFirst) override;
};
