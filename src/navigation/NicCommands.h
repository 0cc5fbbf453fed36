#pragma once

#include "pagecontrol/cBrowser.h"

#include <QString>
#include <QStringList>

class NicHost;

// Runs an internal command address ("nic:...", "nicsurfto:...", ...) on a main window.
// `sender` tells who asked for it (see cBrowser::navigationSender): the commands that change
// the user's data or start a program ask first when a page other than the program's own
// pages or a local file sent them.
void ExecuteNicCommand(const QString& address, NicHost& host, const cBrowser::Sender& sender = {});

// The program's own pages (built-in "res:" pages and the built-in site), local files and the
// program itself may run every command without a question.
bool IsTrustedCommandSender(const cBrowser::Sender& sender);

// The site of a page as it is named in questions: scheme and host (and port) of a web address,
// else the address itself, shortened.
QString CommandSenderSite(const QString& address);

// "View " + view name for "winfo.activate" addresses, else empty: the status text of such an
// address in the side panel.
QString GetNicStatusText(const QString& address);

// Splits a command line into program and arguments the way a shell splits words (quotes and
// backslashes group, nothing else is interpreted). Empty when the quoting is unbalanced.
QStringList SplitCommandLine(const QString& commandLine);
