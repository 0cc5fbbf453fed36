#pragma once

#include <QString>

// The switches the browser answers before it opens anything:
//   --help, -h   the usage, on standard output
//   --version    the program's name and version, on standard output
//   --verbose    the engine's own messages stay on the terminal instead of going to the log
struct StartOptions {
    bool help = false;
    bool version = false;
    bool verbose = false;
    bool answered() const { return help || version; }
};

// Reads these switches and takes them out of argv (argc follows), so the rest of the command
// line reads as it always has. The argument after "--screenshot" is its file, whatever it says.
StartOptions TakeStartOptions(int& argc, char** argv);

// The text --help prints; `logPath` is where the engine's messages go.
QString BrowserUsage(const QString& logPath);
// The text --version prints.
QString BrowserVersion();
