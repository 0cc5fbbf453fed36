#include "history/HistorySettings.h"

#include "common/FileUtils.h"
#include "common/SettingValues.h"

QString HistoryFilePath(const QString& programFolder, const QString& userName) {
    return AddBackslash(programFolder) + QStringLiteral("kvh_") + userName + QStringLiteral(".dat");
}

int HistoryExpiryDays(const QVariant& stored) {
    const auto days = SettingValues::Number(stored);
    return days && *days >= 0 ? *days : 30;
}

QDateTime HistoryCutoff(int expiryDays, const QDateTime& now) {
    return now.addDays(-qint64(expiryDays));
}
