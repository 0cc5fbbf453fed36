#pragma once

#include <QStringList>
#include <QTextStream>

// kelvane-tool history: record a visit, list, expire or clear the current user's history, and
// build the history page. Returns the exit status.
int RunHistoryCommand(const QStringList& args, QTextStream& out, QTextStream& err);
