#pragma once

#include <QString>

// What the bookmark editor needs from the main window that opened it.
class BmkEditorHost {
public:
    virtual ~BmkEditorHost() = default;
    // Puts the address into the address box and loads it in the main page.
    virtual void activateBookmark(const QString& url) = 0;
    // The editor is closing: the main window brings itself up to date.
    virtual void refreshAfterEditor() = 0;
};
