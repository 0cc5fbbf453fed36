#pragma once

#include "navigation/PageHost.h"

#include <QString>

// What the internal commands need from the main window that runs them, besides the page and
// the services every page host gives.
class NicHost : public virtual PageHost {
public:
    virtual void StartBusyDisplay() = 0;
    virtual void StopBusyDisplay() = 0;
    virtual void setAddressText(const QString& text) = 0;

    // Closes the side panel.
    virtual void hideWebInfo() = 0;
    // Runs the menu command with this key (code + name), as if the item were clicked.
    virtual void runMenuCommand(const QString& key) = 0;
    virtual bool backButtonEnabled() = 0;
    virtual void pressBackButton() = 0;
    virtual void repaintMainPage() = 0;
    virtual void showIcqForm() = 0;
    // Adds the current page to the bookmarks.
    virtual void addCurrentPageToBookmarks() = 0;
    virtual void runSynchronize() = 0;
    virtual void showInternetOptions() = 0;
};
