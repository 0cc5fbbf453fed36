#pragma once

#include <QString>
#include <QStringList>

class cBrowser;
class KVLibrary;
class MessageBox;
struct StartupState;

// What the internal commands need from the main window that runs them.
class NicHost {
public:
    virtual ~NicHost() = default;

    virtual cBrowser& mainPage() = 0;
    virtual KVLibrary& library() = 0;
    virtual MessageBox& messages() = 0;
    virtual const StartupState& startup() = 0;

    virtual void StartBusyDisplay() = 0;
    virtual void StopBusyDisplay() = 0;
    virtual void setAddressText(const QString& text) = 0;

    // Side panel: show `address` with caption, subtitle and size ("help", "normal", "big", or
    // empty for unchanged); close it.
    virtual void showInWebInfo(const QString& caption, const QString& subtitle,
                               const QString& address, const QString& size) = 0;
    virtual void hideWebInfo() = 0;
    // Runs the menu command with this key (code + name), as if the item were clicked.
    virtual void runMenuCommand(const QString& key) = 0;
    virtual bool backButtonEnabled() = 0;
    virtual void pressBackButton() = 0;
    virtual void repaintMainPage() = 0;
    virtual void showIcqForm() = 0;
    // Adds the current page to the bookmarks.
    virtual void addCurrentPageToBookmarks() = 0;
    // Starts a program with its arguments, no shell in between. False when it did not start.
    virtual bool startProgram(const QString& program, const QStringList& arguments) = 0;
    virtual void runSynchronize() = 0;
    virtual void showInternetOptions() = 0;
};
