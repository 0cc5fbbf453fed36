/*
 * Reads the user's three stored startup programs and keeps only the paths that can be run. It can
 * start those programs and later end them. RunApps in list mode fills the caller's List; when
 * starting, it launches each usable path through the launcher and keeps the handle in that slot of
 * m_started. Close mode and processId both work from those handles.
 */
#include "options/StartupPrograms.h"

#include "common/SettingValues.h"
#include "platform/KVLibrary.h"
#include "platform/SettingsSchema.h"

#include <QFileInfo>

bool StartupPrograms::IsProgram(const QString& path) {
    if (path.trimmed().isEmpty()) return false;
    const QFileInfo info(path);
    return info.isAbsolute() && info.isFile() && info.isExecutable();
}

qint64 StartupPrograms::processId(int slot) const {
    // Slots count from 1, so slot 2 reads m_started[1]; a slot outside 1..3, or one with no
    // started program, gives 0.
    if (slot < 1 || slot > 3 || !m_started[size_t(slot - 1)]) return 0;
    return m_started[size_t(slot - 1)]->processId();
}

bool StartupPrograms::RunApps(KVLibrary& library, const QString& userKey, bool start, List& list,
                              int mode) {
    if (mode == ModeClose) {
        const auto close = Settings::Stored(library, Settings::RunAppClose, userKey);
        if (!close || *close != 1) return true;
        for (auto& started : m_started) {
            if (started && started->running()) started->terminate();
            // Every handle is dropped, whether its program still runs or not, so a later processId
            // returns 0.
            started.reset();
        }
        return true;
    }

    const auto use = Settings::Stored(library, Settings::RunAppUse, userKey);
    const bool result = !(use && *use == 0 && !start);
    // Programs start only when the user ticked "Run these programs".
    const bool launch = start && use && *use == 1;
    // A new start releases the handles of earlier starts, so each slot holds only a program from
    // this run.
    if (start)
        for (auto& started : m_started)
            started.reset();
    for (int n = 1; n <= 3; ++n) {
        QString& slot = list[size_t(n - 1)];
        // Cleared first, so a stored path that cannot be run leaves its slot empty rather than
        // stale.
        slot.clear();
        const QString path = Settings::Text(library, Settings::RunApp(n), userKey);
        if (!IsProgram(path)) continue;
        slot = path;
        if (launch) m_started[size_t(n - 1)] = m_launcher.startDetached(path);
    }
    return result;
}
