#pragma once

#include <QString>

class cBrowser;
class KVLibrary;
class MessageBox;
class NicHost;
struct StartupState;

// What a command's handler works with. `asked`: the user has already agreed to the command.
struct NicCall {
    NicHost& host;
    cBrowser& page;
    KVLibrary& library;
    MessageBox& messages;
    const StartupState& state;
    const QString& argument;
    bool asked;
};

// A command's handler; false when the command failed, which the user is told.
using NicHandler = bool (*)(const NicCall&);

// The handler of the plain "nic:" command of this name (lower case); null for a command that
// does nothing ("options.showkelvane", "surf.shell.noprompt" and unknown commands).
NicHandler FindNicHandler(const QString& command);

// The folder of the main page: its address without its last part.
QString CurrentPageFolder(cBrowser& page);
