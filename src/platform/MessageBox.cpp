#include "platform/MessageBox.h"

#include <QMessageBox>
#include <cstdio>

MessageBox::Answer DialogMessageBox::show(const QString& text, Icon icon, const QString& title,
                                          Buttons buttons) {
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
    switch (buttons) {
    case OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    case YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    default:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    }
    switch (box.exec()) {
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
                                           Buttons buttons) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(text));
    return (buttons == YesNo || buttons == YesNoCancel) ? AnswerYes : AnswerOk;
}
