#include "common/SettingValues.h"

#include "common/FileUtils.h"
#include "platform/KVLibrary.h"

#include <QDir>
#include <QFile>
#include <cmath>

namespace SettingValues {

std::optional<qint32> Number(const QVariant& value) {
    if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong)
        return static_cast<qint32>(value.toLongLong());
    if (value.typeId() != QMetaType::QString) return std::nullopt;
    bool ok = false;
    const double d = value.toString().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(d) || d < -2147483648.0 || d > 2147483647.0) return std::nullopt;
    return static_cast<qint32>(std::lround(d));
}

bool Switch(KVLibrary& lib, const QString& key, const QString& name) {
    const auto n = Number(lib.ReadSetting(key, name));
    return !(n && *n == 0);
}

qint32 NumberOr(KVLibrary& lib, const QString& key, const QString& name, qint32 fallback) {
    return Number(lib.ReadSetting(key, name)).value_or(fallback);
}

QString FileOr(KVLibrary& lib, const QString& key, const QString& name, const QString& fallback) {
    const QString stored = lib.ReadSetting(key, name).toString();
    return (!stored.isEmpty() && FileExists(stored)) ? stored : fallback;
}

QString Text(KVLibrary& lib, const QString& key, const QString& name) {
    return lib.ReadSetting(key, name).toString();
}

QString NetscapeBookmarkPath(KVLibrary& lib) {
    const QVariant stored =
        lib.ReadSetting(QStringLiteral("\\Software\\Netscape\\Netscape Navigator\\Bookmark List"),
                        QStringLiteral("File Location"));
    if (stored.typeId() == QMetaType::QString) {
        QString path = stored.toString();
        const qsizetype nul = path.indexOf(QChar(0));
        if (nul >= 0) path.truncate(nul);
        if (!path.isEmpty()) return path;
    }
    const QString home = QDir::homePath() + QStringLiteral("/.netscape/bookmarks.html");
    return QFile::exists(home) ? home : QString();
}

} // namespace SettingValues
