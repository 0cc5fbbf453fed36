#pragma once

#include <QStringList>
#include <QTextStream>

// kelvane-tool import list | bookmarks SOURCE [FOLDER] | history SOURCE [FOLDER]: other
// browsers' profiles, and their bookmarks and history taken into the current user's. Returns
// the exit status.
int RunImportCommand(const QStringList& args, QTextStream& out, QTextStream& err);
