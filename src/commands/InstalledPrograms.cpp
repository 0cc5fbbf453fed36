/*
 * Collects the Quorvex menu's installed programs from the settings store and sorts them by
 * caption.
 */
#include "commands/InstalledPrograms.h"

#include "platform/SettingsStore.h"

#include <algorithm>

namespace InstalledPrograms {

QList<Program> Read(SettingsStore& store) {
    QList<Program> programs;
    const QString key = SettingsStore::normalizeKey(Key);
    for (const SettingsStore::Entry& e : store.list(Key)) {
        // store.list can also return values of sub-keys. Both paths are normalized and compared
        // without case, so only entries of the key itself remain.
        if (SettingsStore::normalizeKey(e.keyPath).compare(key, Qt::CaseInsensitive) != 0)
            continue; // a sub-key's value
        if (e.value.typeId() != QMetaType::QString) continue;
        const QString caption = e.name.trimmed(), path = e.value.toString().trimmed();
        if (!caption.isEmpty() && !path.isEmpty()) programs.append({caption, path});
    }
    // stable_sort keeps the store's order among captions that differ only in case.
    std::stable_sort(programs.begin(), programs.end(), [](const Program& a, const Program& b) {
        return a.caption.compare(b.caption, Qt::CaseInsensitive) < 0;
    });
    return programs;
}

} // namespace InstalledPrograms
