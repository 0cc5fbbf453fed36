/*
 * Forwards the bookmark editor's requests to the frmBrowser that opened it.
 */
#include "window/WindowEditorHost.h"

#include "pagecontrol/cBrowser.h"
#include "window/frmBrowser.h"

#include <QComboBox>

void WindowEditorHost::activateBookmark(const QString& url) {
    // The address box gets the bookmark's address, then the page control navigates to it.
    m_window.cboAddress()->setEditText(url);
    m_window.web1()->Navigate(url);
    m_window.activateWindow();
}

void WindowEditorHost::refreshAfterEditor() {
    m_window.update();
}
