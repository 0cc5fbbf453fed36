#pragma once

#include <QStringList>
#include <QTextStream>

// kelvane-tool's "links" commands (arguments after the word "links"): list, save, open.
int RunLinksCommand(const QStringList& arguments, QTextStream& out, QTextStream& err);
// kelvane-tool's "toolbar-state" commands (arguments after the word): check.
int RunToolbarStateCommand(const QStringList& arguments, QTextStream& out, QTextStream& err);
