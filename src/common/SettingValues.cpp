/*
 * Reads settings through the settings-table readers and checks what came back. A stored path
 * counts only when FileExists finds it. The Netscape path falls back to a file in the home folder.
 */
#include "common/SettingValues.h"

#include "common/FileUtils.h"
#include "platform/KVLibrary.h"

#include <QDir>
#include <QFile>

namespace SettingValues {

std::optional<qint32> Number(const QVariant& value) {
    return Settings::NumberOf(value);
}

QString FileOr(KVLibrary& lib, const QString& userKey, const Settings::Setting& setting,
               const QString& fallback) {
    const QString stored = Settings::Text(lib, setting, userKey);
    // An empty stored text never reaches FileExists. A stored folder passes too, since FileExists
    // is true for one.
    return (!stored.isEmpty() && FileExists(stored)) ? stored : fallback;
}

QString NetscapeBookmarkPath(KVLibrary& lib) {
    const QVariant stored = Settings::Read(lib, Settings::NetscapeFileLocation);
    if (stored.typeId() == QMetaType::QString) {
        QString path = stored.toString();
        const qsizetype nul = path.indexOf(QChar(0));
        // Anything after an embedded NUL is dropped, so "a\0b" reads as "a".
        if (nul >= 0) path.truncate(nul);
        if (!path.isEmpty()) return path;
    }
    const QString home = QDir::homePath() + QStringLiteral("/.netscape/bookmarks.html");
    return QFile::exists(home) ? home : QString();
}

} // namespace SettingValues
