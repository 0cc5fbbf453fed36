#pragma once

#include "platform/ProcessLauncher.h"

#include <QString>
#include <array>
#include <memory>

class KVLibrary;

// The up to three programs the user has the browser start with it ("RunApp1".."RunApp3",
// "RunApp Use", "RunApp Close" in the user's key), and the ones this process started.
class StartupPrograms {
public:
    using List = std::array<QString, 3>;
    static constexpr int ModeList = 0;  // read the list, and start the programs with start
    static constexpr int ModeClose = 1; // end the started programs when "RunApp Close" is 1

    explicit StartupPrograms(ProcessLauncher& launcher) : m_launcher(launcher) {}

    // Mode 0: fills `list` with the stored programs that can be run (a slot stays empty
    // otherwise); with `start`, also starts them when "RunApp Use" is 1. The result: whether
    // the programs are to be used, false only when "RunApp Use" is the number 0 and `start`
    // is false. Mode 1: asks each program this process started and that still runs to end.
    bool RunApps(KVLibrary& library, const QString& userKey, bool start, List& list, int mode);

    // The process id of the program started from slot 1..3, 0 when none.
    qint64 processId(int slot) const;
    // The path can be run as a program: an existing executable file, not a folder.
    static bool IsProgram(const QString& path);

private:
    ProcessLauncher& m_launcher;
    std::array<std::unique_ptr<ProcessHandle>, 3> m_started;
};
