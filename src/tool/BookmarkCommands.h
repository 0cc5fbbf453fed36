#pragma once

#include <QStringList>
#include <QTextStream>

// kelvane-tool bookmarks list|save|page|netscape|favorites. Returns the exit status.
int RunBookmarkCommand(const QStringList& args, QTextStream& out, QTextStream& err);
