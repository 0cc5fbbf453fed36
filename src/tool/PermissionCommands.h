#pragma once

#include <QStringList>
#include <QTextStream>

// kelvane-tool permissions: list the answers remembered for sites' requests, and forget them.
// Returns the exit status.
int RunPermissionCommand(const QStringList& args, QTextStream& out, QTextStream& err);
