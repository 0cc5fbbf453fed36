#pragma once

#include "platform/SettingsSchema.h"

#include <QString>
#include <functional>

class SettingsStore;

// Where a download goes and under what name: the user's download folder, and the name the
// server gave, made safe and kept clear of the files already there.
namespace DownloadNames {

// The setting that overrides the desktop's download folder.
inline const QString SettingKey = QString::fromLatin1(Settings::MainKeyPath);
inline const QString SettingName = Settings::Name(Settings::DownloadFolder);

// The desktop's download folder: XDG_DOWNLOAD_DIR of ~/.config/user-dirs.dirs (what
// `xdg-user-dir DOWNLOAD` answers), else ~/Downloads.
QString DesktopFolder();
// "Download Folder" under "\KelvaneBrowser\Main" when it is set (a leading "~/" is the home
// folder), else the desktop's folder.
QString Folder(SettingsStore& store);

// The file name the server's name stands for: only its last path part (after "/" or "\"),
// without control characters or direction marks, without leading dots and blanks or trailing
// dots and blanks, no longer than a file name may be (the extension kept); "download" when
// nothing is left.
QString Clean(const QString& suggested);

// "name (1).zip", "name (2).zip"... for n = 1, 2...; a double extension such as ".tar.gz"
// stays whole ("name (1).tar.gz"). n = 0 gives the name itself.
QString Numbered(const QString& name, int n);

// The first of Numbered(name, 0), (1), (2)... in `folder` for which `taken` is false; the
// default `taken` is "a file of that name, or its unfinished download, is there".
QString FreePath(const QString& folder, const QString& name,
                 const std::function<bool(const QString& path)>& taken = {});

// The name of the engine's unfinished download of a file (its bytes arrive there first).
QString UnfinishedPath(const QString& path);

} // namespace DownloadNames
