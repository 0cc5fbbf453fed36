#pragma once

#include "navigation/PageHost.h"

#include <QString>
#include <QStringList>

class QLineEdit;
class QWidget;

// What the menu commands need from the main window that owns the menus, besides the page and
// the services every page host gives (shared with the internal commands).
class MenuHost : public virtual PageHost {
public:
    virtual QWidget* dialogOwner() = 0;                  // owner of dialogs (the window)
    virtual QLineEdit* addressEdit() = 0;                // the address box's text field (or null)
    virtual bool addressHasFocus() = 0;                  // the address box has the keyboard focus
    virtual void setStatusText(const QString& text) = 0; // status bar panel 2

    virtual void setUserAskedForNewWindow(bool on) = 0; // the next new window is the user's
    virtual void closeWindow() = 0;                     // close this window by command
    virtual void closeOtherWindows() = 0;               // close every other main window
    virtual void broadcastGeneral(int notice) = 0;      // "kvSMsgGeneral": 1000 exit, 1001 min

    // The address bar's text and the address last navigated to from it (shared with the
    // toolbar's Reload button).
    virtual QString addressText() = 0;
    virtual QString lastAddress() = 0;
    virtual void setLastAddress(const QString& address) = 0;

    virtual bool toolbarButtonEnabled(const QString& key) = 0; // main toolbar ("Back", "Stop")
    virtual void pressToolbarButton(const QString& key) = 0;   // as a click on it
    // Back/Forward buttons of the main and full-screen toolbars.
    virtual void setTrailButton(const QString& key, bool enabled, const QString& toolTip) = 0;

    // Bars of View > Toolbars by item name ("MenuBar", "Navigation Toolbar", "Kelvane Logo",
    // "Location Toolbar", "Links Toolbar", "StatusBar", "MiniBrowser").
    virtual bool barVisible(const QString& name) = 0;
    virtual void setBarVisible(const QString& name, bool visible) = 0;
    virtual void customizeToolbar() = 0; // toolbar editor
    virtual void customizeLinks() = 0;   // links editor

    virtual bool webInfoVisible() = 0;                // the side panel is shown
    virtual void setWebInfoVisible(bool visible) = 0; // show or hide the side panel
    virtual void showWebInfoView(int index) = 0;      // 1 BookMarks, 2 History, 3, 4
    virtual void showHistory() = 0;                   // the history page

    // Appends a top-level link to the bookmark store, tells the other windows, saves. True when
    // the bookmark was added.
    virtual bool addBookmark(const QString& address, const QString& title) = 0;
    virtual bool bookmarksHaveEntries() = 0;            // the bookmark store is not empty
    virtual void editBookmarks() = 0;                   // the bookmark editor
    virtual void addToLinks() = 0;                      // the current page onto the links bar
    virtual void openFavorite(const QString& path) = 0; // an imported favourite (".url" file)

    virtual void showOptions() = 0;                      // options dialog, modal
    virtual void openLocation() = 0;                     // Open Location dialog
    virtual void enterFullScreen() = 0;                  // full-screen mode on
    virtual void enterTheaterMode() = 0;                 // theatre mode on
    virtual void runAutoUpdate() = 0;                    // AutoUpdate now
    virtual bool openWithShell(const QString& path) = 0; // the desktop's "open" for a file

    // Esc: out of full screen or theatre mode, back to the window as it was; false when the
    // window is in neither.
    virtual bool leaveScreenMode() { return false; }
};
