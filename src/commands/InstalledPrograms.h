#pragma once

#include <QList>
#include <QString>

class SettingsStore;

// The programs of the Quorvex menu's "Installed" section. They are the string values directly
// under the settings key "\KelvaneBrowser\Programs": the value name is the caption, the value the
// program's path. Sorted by caption (without case); blank captions or paths are skipped.
namespace InstalledPrograms {

inline const QString Key = QStringLiteral("\\KelvaneBrowser\\Programs");

struct Program {
    QString caption;
    QString path;
};

QList<Program> Read(SettingsStore& store);

} // namespace InstalledPrograms
