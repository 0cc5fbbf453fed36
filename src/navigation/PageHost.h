#pragma once

#include "common/ProgramContext.h"

#include <QString>
#include <QStringList>

class cBrowser;

// What every subsystem that drives the window's main page calls on the window: the page, the
// program's services, the side panel and starting programs. NicHost and MenuHost share it.
class PageHost {
public:
    virtual ~PageHost() = default;

    virtual cBrowser& mainPage() = 0;            // the window's main page control
    virtual const ProgramContext& program() = 0; // the program's services

    KVLibrary& library() { return program().library; }
    MessageBox& messages() { return program().messages; }
    const StartupState& startup() { return program().startup; }

    // Side panel: show `address` with caption, subtitle and size ("help", "normal", "big", or
    // empty for unchanged).
    virtual void showInWebInfo(const QString& caption, const QString& subtitle,
                               const QString& address, const QString& size) = 0;
    // Starts a program with its arguments, no shell in between. False when it did not start.
    virtual bool startProgram(const QString& program, const QStringList& arguments) = 0;
};
