#pragma once

#include <QString>
#include <QStringList>

// The file dialog the links commands use, behind an interface so that the logic runs without
// windows. Filters are given as "Text (*.a)|*.a|All Files (*.*)|*.*|".
class LinksFileDialog {
public:
    struct Request {
        bool save = true;
        QString title;
        QString filter;
        QString defaultExtension; // without the point; save dialogs only
    };

    virtual ~LinksFileDialog() = default;
    // The chosen path, or "" when the user cancelled.
    virtual QString choose(const Request& request) = 0;
};

// "Link Files (*.ndf4)|*.ndf4|All Files (*.*)|*.*|" as the name filters of a Qt file dialog:
// "Link Files (*.ndf4)", "All Files (*)".
QStringList QtNameFilters(const QString& filter);
