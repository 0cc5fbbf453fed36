#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

// Where a user's history lives and how long it is kept.

// programFolder (with or without its trailing "/") + "kvh_" + user name + ".dat".
QString HistoryFilePath(const QString& programFolder, const QString& userName);
// Days kept, from the stored "History Expiry": its whole value when numeric and not negative
// (0 keeps nothing past the next start), else 30.
int HistoryExpiryDays(const QVariant& stored);
// Records last visited before this moment go at the next expiry run; never earlier than the
// first day a visit date can name (1 January 100), however long the period.
QDateTime HistoryCutoff(int expiryDays, const QDateTime& now);
