#pragma once

#include <QString>
#include <QStringList>

// The per-user folder that holds one socket per running copy.
namespace ShellMessageFolder {

// $XDG_RUNTIME_DIR/kelvane, or /tmp/kelvane-<uid> when XDG_RUNTIME_DIR is not set.
QString defaultPath();

// Creates the folder (mode 0700) when missing. True when it is a real directory (not a link)
// owned by the current user and reachable by nobody else, after narrowing its mode to 0700
// when needed.
bool makePrivate(const QString& path);

// Full paths of the socket files "*.sock" in the folder; other entries are left out.
QStringList socketFiles(const QString& path);

// Removes a socket file, but only while it is still a socket.
void removeSocket(const QString& socketPath);

} // namespace ShellMessageFolder
