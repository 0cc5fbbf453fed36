#pragma once

#include <QString>
#include <QStringList>

class KVLibrary;

// What the command line asks of the first main window.
struct CommandLineRequest {
    QString address;      // start address; empty for none
    QString toolbarState; // 24 characters from "-t ", else empty
    bool quit = false;    // the profile manager was closed with "quit"
};

// Reads the process command line: "-KelvaneProfiles", -p "profile", -u "address",
// -t <toolbar state>, or a bare address. May write "Current User" and run the profile manager.
CommandLineRequest ParseCommandLine(const QString& commandLine, KVLibrary& library,
                                    const QString& exeName, const QString& exeFolder,
                                    const QString& versionText);

// Joins program arguments back into one command line the way a shell would have shown it:
// the value after -p or -u goes in double quotes.
QString JoinCommandLine(const QStringList& arguments);
