/*
 * Runs when a main window closes. SaveStateOnExit decides whether this window's per-user state is
 * written, writes it through Settings and then clears the temporary pages. DeleteTempPages can
 * also be called on its own and reports how many files it removed.
 */
#include "window/Shutdown.h"

#include "common/SettingValues.h"
#include "common/StartupState.h"
#include "navigation/UrlUtils.h"
#include "platform/KVLibrary.h"
#include "platform/SettingsSchema.h"

#include <QDir>
#include <QFile>

bool SaveStateOnExit(KVLibrary& library, const StartupState& state, const ExitSnapshot& snapshot,
                     bool saveRequested) {
    // Both conditions must hold for the skip. With only other windows in this process, or only
    // another copy running, the save goes ahead.
    if (snapshot.otherWindowsInProcess && snapshot.anotherCopyRunning) saveRequested = false;
    // This is checked after the skip, so a save after an error wins even where the window would
    // otherwise be skipped.
    if (snapshot.saveDespiteError) saveRequested = true;
    if (!saveRequested) return false;

    QString page = snapshot.locationUrl;
    // The page is written only when CleanPageUrl in Check mode returns true. Otherwise the earlier
    // stored page stays.
    if (CleanPageUrl(page, CleanMode::Check))
        Settings::Write(library, Settings::UserLastPage, state.userKey, page);
    // A negative width, such as the snapshot's default of -1, leaves both the width and the
    // visibility unwritten.
    if (snapshot.webInfoWidth >= 0) {
        Settings::Write(library, Settings::WebInfoLastWidth, state.userKey, snapshot.webInfoWidth);
        Settings::Write(library, Settings::WebInfoVisible, state.userKey,
                        snapshot.webInfoVisible ? 1 : 0);
    }
    // Only a stored 2 survives. Any other value, or none at all, is written back as 0; for
    // example, a stored 1 becomes 0.
    const auto check = Settings::Stored(library, Settings::ConnectionCheck, state.userKey);
    Settings::Write(library, Settings::ConnectionCheck, state.userKey,
                    (check && *check == 2) ? 2 : 0);
    // An empty folder is skipped, since a QDir built from an empty path means the current
    // directory.
    if (!state.programFolder.isEmpty()) DeleteTempPages(state.programFolder);
    return true;
}

int DeleteTempPages(const QString& folder) {
    QDir dir(folder);
    int removed = 0;
    const QStringList names =
        dir.entryList({QStringLiteral("kvt_*.*")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        const QString path = dir.filePath(name);
        // Owner read and write are set first so that a read-only file can still be removed. A file
        // that still cannot be removed stays and is not counted.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        if (QFile::remove(path)) ++removed;
    }
    return removed;
}
