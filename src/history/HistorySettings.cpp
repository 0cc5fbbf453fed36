#include "history/HistorySettings.h"

#include "common/FileUtils.h"
#include "common/SettingValues.h"
#include "platform/SettingsSchema.h"

QString HistoryFilePath(const QString& programFolder, const QString& userName) {
    return AddBackslash(programFolder) + QStringLiteral("kvh_") + userName + QStringLiteral(".dat");
}

int HistoryExpiryDays(const QVariant& stored) {
    return Settings::NumberFrom(Settings::HistoryExpiry, stored);
}

QDateTime HistoryCutoff(int expiryDays, const QDateTime& now) {
    // Visit dates begin in the year 100: a longer period keeps every record. Held there, the
    // subtraction also stays far inside what a date-time can hold (past it, it wraps round).
    const QDateTime earliest(QDate(100, 1, 1), QTime(0, 0), Qt::LocalTime);
    if (expiryDays >= earliest.daysTo(now)) return earliest;
    return now.addDays(-qint64(expiryDays));
}
