#pragma once

#include "platform/MessageBox.h"

#include <QList>
#include <QQueue>

// Message box for tests: records every message (with its default button) and answers from a
// script (the first button's answer when the script is empty).
class ScriptedMessageBox : public MessageBox {
public:
    struct Shown {
        QString text;
        Icon icon;
        QString title;
        Buttons buttons;
        DefaultButton defaultButton;
    };

    void answer(Answer a) { m_answers.enqueue(a); }
    const QList<Shown>& shown() const { return m_shown; }
    QString lastText() const { return m_shown.isEmpty() ? QString() : m_shown.last().text; }
    void clear() { m_shown.clear(); }

    Answer show(const QString& text, Icon icon, const QString& title, Buttons buttons,
                DefaultButton defaultButton) override {
        m_shown.append({text, icon, title, buttons, defaultButton});
        if (!m_answers.isEmpty()) return m_answers.dequeue();
        return (buttons == YesNo || buttons == YesNoCancel) ? AnswerYes : AnswerOk;
    }

private:
    QQueue<Answer> m_answers;
    QList<Shown> m_shown;
};
