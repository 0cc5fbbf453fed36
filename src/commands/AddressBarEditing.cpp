#include "commands/AddressBarEditing.h"

#include "pagecontrol/cBrowser.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>

namespace AddressBarEditing {

bool IsEditingCommand(int id) {
    return id == cBrowser::IDM_COPY || id == cBrowser::IDM_CUT || id == cBrowser::IDM_DELETE ||
           id == cBrowser::IDM_PASTE || id == cBrowser::IDM_SELECTALL;
}

bool Run(QLineEdit& edit, int id, bool doIt) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QString selected = edit.selectedText();
    switch (id) {
    case cBrowser::IDM_COPY:
        if (selected.isEmpty()) return false;
        if (doIt && clipboard) clipboard->setText(selected);
        return true;
    case cBrowser::IDM_CUT:
        if (selected.isEmpty() || edit.isReadOnly()) return false;
        if (doIt) {
            if (clipboard) clipboard->setText(selected);
            edit.del();
        }
        return true;
    case cBrowser::IDM_DELETE:
        if (selected.isEmpty() || edit.isReadOnly()) return false;
        if (doIt) edit.del();
        return true;
    case cBrowser::IDM_PASTE: {
        const QString text = clipboard ? clipboard->text() : QString();
        if (text.isEmpty() || edit.isReadOnly()) return false;
        if (doIt) edit.insert(text);
        return true;
    }
    case cBrowser::IDM_SELECTALL:
        if (edit.text().isEmpty()) return false;
        if (doIt) edit.selectAll();
        return true;
    default:
        return false;
    }
}

} // namespace AddressBarEditing
