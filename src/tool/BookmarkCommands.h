#pragma once

#include "common/StartupState.h"

#include <QStringList>
#include <QTextStream>

class KVLibrary;

// The start-up state the tool's bookmark commands work in: the program folder, the current
// user's key and bookmarks file, as the browser finds them.
StartupState ToolBookmarksState(KVLibrary& library);

// kelvane-tool bookmarks list|save|page|netscape|favorites. Returns the exit status.
int RunBookmarkCommand(const QStringList& args, QTextStream& out, QTextStream& err);
