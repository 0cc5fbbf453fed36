/*
 * Reports and performs the Edit menu's five editing commands on an address box, using the
 * application clipboard. One set of checks decides both answers, so with doIt true a command acts
 * exactly when it would be reported available.
 */
#include "commands/AddressBarEditing.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>

namespace AddressBarEditing {

bool IsEditingCommand(DocumentCommand command) {
    switch (command) {
    case DocumentCommand::Copy:
    case DocumentCommand::Cut:
    case DocumentCommand::Delete:
    case DocumentCommand::Paste:
    case DocumentCommand::SelectAll:
        return true;
    default:
        return false;
    }
}

bool Run(QLineEdit& edit, DocumentCommand command, bool doIt) {
    // Can be null. Each use is guarded: without a clipboard, Copy still returns true but copies
    // nothing, and Paste sees empty text and returns false.
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QString selected = edit.selectedText();
    switch (command) {
    case DocumentCommand::Copy:
        if (selected.isEmpty()) return false;
        if (doIt && clipboard) clipboard->setText(selected);
        return true;
    case DocumentCommand::Cut:
        if (selected.isEmpty() || edit.isReadOnly()) return false;
        if (doIt) {
            if (clipboard) clipboard->setText(selected);
            edit.del();
        }
        return true;
    case DocumentCommand::Delete:
        if (selected.isEmpty() || edit.isReadOnly()) return false;
        if (doIt) edit.del();
        return true;
    case DocumentCommand::Paste: {
        // Paste depends on the clipboard's text, not on the box's selection, so an empty clipboard
        // disables it even while text is selected.
        const QString text = clipboard ? clipboard->text() : QString();
        if (text.isEmpty() || edit.isReadOnly()) return false;
        if (doIt) edit.insert(text);
        return true;
    }
    case DocumentCommand::SelectAll:
        if (edit.text().isEmpty()) return false;
        if (doIt) edit.selectAll();
        return true;
    default:
        return false;
    }
}

} // namespace AddressBarEditing
