/*
 * Runs a modal QFileDialog set up from a Request and returns the first chosen path, or "" when the
 * user cancels.
 */
#include "links/QtLinksFileDialog.h"

#include <QFileDialog>

QString QtLinksFileDialog::choose(const Request& request) {
    QFileDialog dialog(m_parent, request.title);
    dialog.setNameFilters(QtNameFilters(request.filter));
    dialog.setOption(QFileDialog::DontResolveSymlinks);
    if (request.save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        // Qt appends this suffix only when the typed name has none.
        dialog.setDefaultSuffix(request.defaultExtension);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}
