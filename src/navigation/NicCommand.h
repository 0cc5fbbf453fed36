#pragma once

#include <QString>

// Parts of a "nic:" command address: 0 the whole lower-cased text after "nic:", 1 the command
// name (before the first "("), 2 the argument (between the first "(" and the first ")").
// Empty unless the address has the plain "nic:" prefix. Throws KvError when an argument is
// opened with "(" and never closed.
QString ParseNicCommand(const QString& address, int part);
