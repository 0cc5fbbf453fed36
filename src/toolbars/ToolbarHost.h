#pragma once

#include "pagecontrol/PageTypes.h"

#include <QRect>
#include <QString>

// What the navigation buttons need from the main window. The window implements it and gives it
// to the bars; the decisions (which address, which refresh level) are made by the bars' code.
class ToolbarHost {
public:
    virtual ~ToolbarHost() = default;

    virtual void goBack() = 0;      // the first entry of the Back list, if any
    virtual void goForward() = 0;   // the first entry of the Forward list, if any
    virtual void stopLoading() = 0; // stop the page, then the busy display

    virtual QString addressText() = 0;                       // the address bar's text
    virtual QString lastAddress() = 0;                       // the address last navigated to
    virtual void setLastAddress(const QString& address) = 0; // remember it
    virtual void navigate(const QString& address) = 0;       // the main page goes there
    virtual void refresh(RefreshLevel level) = 0;            // Refresh2 at that level

    virtual QString homeAddress() = 0;   // "User HomePage" (trimmed) or the home site
    virtual QString searchAddress() = 0; // the search site

    virtual void print() = 0;                                // File > Print (with the dialog)
    virtual void enterFullScreen() = 0;                      // full-screen mode on
    virtual void leaveFullScreen() = 0;                      // "Normal" of the full-screen bar
    virtual void showHistory() = 0;                          // the history page
    virtual void showTranslateMenu(const QRect& button) = 0; // the Translate popup under it
    virtual void setMiniBrowserVisible(bool visible) = 0;    // the MiniBrowser
    virtual void setWebInfoVisible(bool visible) = 0;        // the WebInfo side panel
    virtual void showAbout() = 0;                            // the logo was clicked
};
