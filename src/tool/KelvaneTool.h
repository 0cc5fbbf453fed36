#pragma once

#include <QStringList>
#include <QTextStream>

// The command-line companion: settings, addresses and (later) the data files, for scripts and
// users. Returns the process exit status.
int RunKelvaneTool(const QStringList& arguments, QTextStream& out, QTextStream& err);
