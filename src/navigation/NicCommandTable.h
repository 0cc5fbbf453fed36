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

// A plain "nic:" command. `asks` is set for a command that changes the user's data or starts a
// program: what it does, in the words of the question put to the user when a web page sends it
// ("%1" stands for the argument; with an empty argument such a command does nothing and asks
// nothing). Null for the commands every page may send.
struct NicCommandRow {
    const char* name; // lower case
    NicHandler handler;
    const char* asks;
};

// The plain "nic:" command of this name (lower case); null for a command that does nothing
// ("options.showkelvane", "surf.shell.noprompt" and unknown commands).
const NicCommandRow* FindNicCommand(const QString& command);

// The folder of the main page: its address without its last part.
QString CurrentPageFolder(cBrowser& page);
