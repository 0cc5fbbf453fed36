#pragma once

#include "bookmarkeditor/BmkEditorHost.h"

class frmBrowser;

// What the bookmark editor does to the main window that opened it: an activated bookmark
// loads in the window's main page.
class WindowEditorHost : public BmkEditorHost {
public:
    explicit WindowEditorHost(frmBrowser& window) : m_window(window) {}

    void activateBookmark(const QString& url) override;
    void refreshAfterEditor() override;

private:
    frmBrowser& m_window;
};
