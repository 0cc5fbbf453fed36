/*
 * Builds the editor dialog's widgets and forwards every control event to a LinksEditor that holds
 * all state; after each event refresh() copies that state back into the widgets. m_refreshing
 * marks those copies so that the list's row signal, fired by refresh itself, is not sent back to
 * the editor. OK writes the editor's result into the caller's processList; Cancel, Escape and the
 * close box all ask the editor first.
 */
#include "links/frmLinks.h"

#include "platform/DialogButtonRow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScopedValueRollback>
#include <QVBoxLayout>

frmLinks::frmLinks(const LinksList& barLinks, LinksList& processList, LinksFiles& files,
                   MessageBox& messages, QWidget* parent)
    : QDialog(parent), m_processList(processList), m_editor(barLinks, files, messages) {
    setWindowTitle(QStringLiteral("Kelvane Link Editor"));
    setModal(true);

    List1 = new QListWidget(this);
    Label1 = new QLabel(this);
    Frame1 = new QGroupBox(QStringLiteral("Edit/Add"), this);
    auto* fields = new QGridLayout(Frame1);
    const char* labels[] = {"Link Name:", "Link URL:", "Link Tooltip:", "Link Bar Position:"};
    for (int i = 0; i < 4; ++i) {
        LinksEditorFields[i] = new QLineEdit(Frame1);
        fields->addWidget(new QLabel(QString::fromLatin1(labels[i]), Frame1), i, 0);
        fields->addWidget(LinksEditorFields[i], i, 1);
        // textEdited fires only on user input, not on the setText calls in refresh, so editor
        // values are not fed back as typing.
        connect(LinksEditorFields[i], &QLineEdit::textEdited, this, [this, i](const QString& t) {
            m_editor.setField(LinksEditor::Field(i), t);
            refresh();
        });
    }
    // Digits only; the length limit follows the link count in refresh.
    LinksEditorFields[3]->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));

    const char* editCaptions[] = {"&Edit", "&Delete", "&Add New", "&Load File...", "&Save As..."};
    for (int i = 0; i < 5; ++i) {
        cmdEdit[i] = new QPushButton(QString::fromLatin1(editCaptions[i]), this);
        // The button index picks the command in cmdEdit_Click: 0 Edit, 1 Delete, 2 Add New, 3 Load
        // File, 4 Save As.
        connect(cmdEdit[i], &QPushButton::clicked, this, [this, i] { cmdEdit_Click(i); });
    }
    Check1 = new QCheckBox(QStringLiteral("Save as Encrypted file"), this);
    cmdInfo[0] = new QPushButton(QStringLiteral("&Update"), Frame1);
    cmdInfo[1] = new QPushButton(QStringLiteral("Ca&ncel"), Frame1);
    auto* closing = NewDialogButtonRow(this);
    Command1[0] = closing->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    Command1[1] = closing->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole);
    // Enter clicks "&Edit": the dialog's first button has always been its default, not OK.
    cmdEdit[0]->setDefault(true);
    for (int i = 0; i < 2; ++i)
        connect(cmdInfo[i], &QPushButton::clicked, this, [this, i] { cmdInfo_Click(i); });
    connect(closing, &QDialogButtonBox::accepted, this, [this] { Command1_Click(0); });
    connect(closing, &QDialogButtonBox::rejected, this, [this] { Command1_Click(1); });
    auto* infoRow = new QHBoxLayout;
    infoRow->addStretch();
    infoRow->addWidget(cmdInfo[0]);
    infoRow->addWidget(cmdInfo[1]);
    fields->addLayout(infoRow, 4, 0, 1, 2);

    connect(List1, &QListWidget::currentRowChanged, this, [this](int row) {
        if (m_refreshing || row < 0) return;
        // The result is ignored: refresh sets the row back to the editor's selection when that
        // selection stays.
        m_editor.select(row);
        refresh();
    });

    auto* top = new QGridLayout(this);
    top->addWidget(new QLabel(QStringLiteral("Select a Link:"), this), 0, 0);
    top->addWidget(Label1, 0, 1, Qt::AlignRight);
    top->addWidget(List1, 1, 0, 1, 2);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : cmdEdit)
        buttons->addWidget(b);
    buttons->addWidget(Check1);
    buttons->addStretch();
    top->addLayout(buttons, 1, 2);
    top->addWidget(Frame1, 2, 0, 1, 3);
    top->addWidget(closing, 3, 0, 1, 3);
    refresh();
}

void frmLinks::refresh() {
    const QScopedValueRollback refreshing(m_refreshing, true);
    const QStringList lines = m_editor.lines();
    // The list is rebuilt only when a line differs, so a plain selection change keeps the existing
    // items.
    bool same = List1->count() == lines.size();
    for (int i = 0; same && i < lines.size(); ++i)
        same = List1->item(i)->text() == lines[i];
    if (!same) {
        List1->clear();
        List1->addItems(lines);
    }
    List1->setCurrentRow(m_editor.selected());
    Label1->setText(m_editor.countLabel());
    // setText runs only on a difference, so the field being typed in keeps its cursor.
    for (int i = 0; i < 4; ++i)
        if (LinksEditorFields[i]->text() != m_editor.field(LinksEditor::Field(i)))
            LinksEditorFields[i]->setText(m_editor.field(LinksEditor::Field(i)));
    LinksEditorFields[3]->setMaxLength(m_editor.positionMaxLength());
    const bool editing = m_editor.editMode();
    Frame1->setEnabled(m_editor.frameEnabled() || editing);
    for (QPushButton* b : cmdEdit)
        b->setEnabled(!editing);
    // Edit and Delete also need a selected line.
    cmdEdit[0]->setEnabled(!editing && m_editor.selected() >= 0);
    cmdEdit[1]->setEnabled(!editing && m_editor.selected() >= 0);
    Check1->setEnabled(!editing);
    List1->setEnabled(!editing);
    cmdInfo[0]->setEnabled(editing);
    cmdInfo[1]->setEnabled(editing);
    // OK also stays usable while there are unsaved edits.
    Command1[0]->setEnabled(m_editor.okEnabled() || m_editor.edited());
}

void frmLinks::cmdEdit_Click(int index) {
    switch (index) {
    case 0:
        m_editor.edit();
        break;
    case 1:
        m_editor.deleteSelected();
        break;
    case 2:
        m_editor.addNew();
        break;
    case 3:
        m_editor.loadFile();
        break;
    case 4:
        m_editor.saveAs(Check1->isChecked());
        break;
    default:
        return;
    }
    refresh();
    const int focus = m_editor.focusField();
    // After Edit or Add New, the focused field's text is selected so that typing replaces it.
    if ((index == 0 || index == 2) && focus >= 0) {
        LinksEditorFields[focus]->setFocus();
        LinksEditorFields[focus]->selectAll();
    } else if (index == 1) {
        List1->setFocus();
    }
}

void frmLinks::cmdInfo_Click(int index) {
    if (index == 0) {
        // A failed update has already shown its message; focus goes to the field the editor names.
        if (!m_editor.update()) {
            refresh();
            if (m_editor.focusField() >= 0) LinksEditorFields[m_editor.focusField()]->setFocus();
            return;
        }
    } else {
        m_editor.cancelEdit();
    }
    refresh();
}

void frmLinks::Command1_Click(int index) {
    if (index == 0) {
        LinksList result;
        const bool done = m_editor.ok(Check1->isChecked(), result);
        // The widgets are refreshed even when OK fails, to show what ok changed.
        refresh();
        if (!done) return;
        // The caller's list changes only on success.
        m_processList = result;
        accept();
        return;
    }
    // QDialog::reject is called directly, since this class's reject override would lead back here.
    if (m_editor.cancel()) QDialog::reject();
}

// Escape reaches here through QDialog and takes the same path as the Cancel button.
void frmLinks::reject() {
    Command1_Click(1);
}

void frmLinks::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps the window open when the editor refuses to close.
    if (m_editor.cancel()) {
        event->accept();
        QDialog::reject();
    } else {
        event->ignore();
    }
}
