/*
 * Maps the abstract icons, button sets and default buttons onto QMessageBox, or onto lines on the
 * program's terminal, and turns the pressed button back into an Answer. DefaultAnswer and Refusal
 * are shared by all three implementations. DialogMessageBox also tracks the boxes it has open, so
 * endAll can close them and send later messages to the terminal.
 */
#include "platform/MessageBox.h"

#include "platform/ProgramLog.h"

#include <QList>
#include <QLoggingCategory>
#include <QMessageBox>
#include <cstdio>

namespace {

// The boxes put on screen, in the program's log; off unless turned on
// (QT_LOGGING_RULES="kelvane.messages.debug=true"), as tests that watch the program do.
Q_LOGGING_CATEGORY(lcMessages, "kelvane.messages", QtInfoMsg)

// The answers of the buttons, in the order they are shown.
QList<MessageBox::Answer> answersOf(MessageBox::Buttons buttons) {
    switch (buttons) {
    case MessageBox::OkCancel:
        return {MessageBox::AnswerOk, MessageBox::AnswerCancel};
    case MessageBox::YesNoCancel:
        return {MessageBox::AnswerYes, MessageBox::AnswerNo, MessageBox::AnswerCancel};
    case MessageBox::YesNo:
        return {MessageBox::AnswerYes, MessageBox::AnswerNo};
    default:
        return {MessageBox::AnswerOk};
    }
}

// Any answer other than Yes, No and Cancel maps to Ok.
QMessageBox::StandardButton standardButton(MessageBox::Answer answer) {
    switch (answer) {
    case MessageBox::AnswerYes:
        return QMessageBox::Yes;
    case MessageBox::AnswerNo:
        return QMessageBox::No;
    case MessageBox::AnswerCancel:
        return QMessageBox::Cancel;
    default:
        return QMessageBox::Ok;
    }
}

} // namespace

MessageBox::Answer MessageBox::DefaultAnswer(Buttons buttons, DefaultButton defaultButton) {
    const QList<Answer> answers = answersOf(buttons);
    // DefaultSecond is 256 and DefaultThird is 512, so the division gives the index 0, 1 or 2. An
    // index past the buttons falls back to the first, so DefaultThird with YesNo gives Yes.
    const int at = int(defaultButton) / int(DefaultSecond);
    return at >= 0 && at < answers.size() ? answers[at] : answers.first();
}

MessageBox::Answer MessageBox::Refusal(Buttons buttons) {
    const QList<Answer> answers = answersOf(buttons);
    // No is preferred over Cancel: YesNoCancel gives No, OkCancel gives Cancel, and Ok, having
    // neither, gives Ok.
    for (const Answer refusal : {AnswerNo, AnswerCancel})
        if (answers.contains(refusal)) return refusal;
    return answers.first();
}

void DialogMessageBox::endAll() {
    m_ended = true;
    // Iterates over a copy, because each show removes its box from m_shown once its exec returns.
    const QList<QMessageBox*> shown = m_shown;
    for (QMessageBox* box : shown)
        box->reject();
}

MessageBox::Answer DialogMessageBox::show(const QString& text, Icon icon, const QString& title,
                                          Buttons buttons, DefaultButton defaultButton) {
    if (m_ended) {
        std::fprintf(ProgramLog::Terminal(), "%s: %s\n", qPrintable(title), qPrintable(text));
        return Refusal(buttons);
    }
    QMessageBox box;
    box.setWindowTitle(title);
    // Messages quote what pages and files supply (titles, addresses): never as markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    switch (icon) {
    case Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    case Question:
        box.setIcon(QMessageBox::Question);
        break;
    case Exclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case Information:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }
    QMessageBox::StandardButtons shown;
    for (const Answer a : answersOf(buttons))
        shown |= standardButton(a);
    box.setStandardButtons(shown);
    box.setDefaultButton(standardButton(DefaultAnswer(buttons, defaultButton)));
    // The box lives on this stack frame, so it is taken out of m_shown right after exec returns,
    // before the box is destroyed.
    m_shown.append(&box);
    qCDebug(lcMessages).noquote() << "Shown:" << title << "|" << text;
    const int pressed = box.exec();
    m_shown.removeAll(&box);
    // Checked after exec because endAll may have rejected the box meanwhile. A box closed without
    // a pressed button also answers with its refusal.
    if (m_ended || !box.clickedButton()) return Refusal(buttons);
    // exec returns the StandardButton that was pressed; any other value counts as Ok.
    switch (pressed) {
    case QMessageBox::Yes:
        return AnswerYes;
    case QMessageBox::No:
        return AnswerNo;
    case QMessageBox::Cancel:
        return AnswerCancel;
    default:
        return AnswerOk;
    }
}

MessageBox::Answer ConsoleMessageBox::show(const QString& text, Icon, const QString& title,
                                           Buttons buttons, DefaultButton defaultButton) {
    std::fprintf(ProgramLog::Terminal(), "%s: %s\n", qPrintable(title), qPrintable(text));
    return DefaultAnswer(buttons, defaultButton);
}

MessageBox::Answer UnattendedMessageBox::show(const QString& text, Icon, const QString& title,
                                              Buttons buttons, DefaultButton) {
    std::fprintf(ProgramLog::Terminal(), "%s: %s\n", qPrintable(title), qPrintable(text));
    return Refusal(buttons);
}
