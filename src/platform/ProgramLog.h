#pragma once

#include <QString>
#include <cstdio>

// Where the engine's own output goes. The engine and its helper processes write diagnostics
// ("ERROR:..." lines, a dump of its settings) straight to standard error; on a user's terminal
// they read like failures of the browser. They go to a log file in the user's state folder
// instead, and the program's own messages still reach the terminal through Terminal().
namespace ProgramLog {

// $XDG_STATE_HOME/kelvane/kelvane.log, else ~/.local/state/kelvane/kelvane.log.
QString DefaultPath();

// Sends this process's standard error, and so that of the engine's helper processes, to the
// end of `path` (folder made private, file mode 0600; a log grown past `limit` bytes is moved
// to `path` + ".old" first). False when the file cannot be opened: then nothing changes.
bool RouteTo(const QString& path, qint64 limit = 1 << 20);

// The standard error the program started with (the terminal), for the program's own messages.
std::FILE* Terminal();

} // namespace ProgramLog
