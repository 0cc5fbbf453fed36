#pragma once

#include <QString>
#include <QStringList>

class NicHost;

// Runs an internal command address ("nic:...", "nicsurfto:...", ...) on a main window.
void ExecuteNicCommand(const QString& address, NicHost& host);

// "View " + view name for "winfo.activate" addresses, else empty: the status text of such an
// address in the side panel.
QString GetNicStatusText(const QString& address);

// Splits a command line into program and arguments the way a shell splits words (quotes and
// backslashes group, nothing else is interpreted). Empty when the quoting is unbalanced.
QStringList SplitCommandLine(const QString& commandLine);
