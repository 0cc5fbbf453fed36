/*
 * Converts between QDateTime and the history file's serial day count, working in local time.
 * FromHistoryDate rejects serials outside its range, splits the whole days from the fraction and
 * rounds the fraction to whole milliseconds.
 */
#include "history/HistoryDate.h"

#include <cmath>

namespace {
const QDate kEpoch(1899, 12, 30);
constexpr double kMsecsPerDay = 86400000.0;
// 1 January 100 and 31 December 9999 as serial dates.
constexpr double kFirstSerial = -657434.0;
constexpr double kLastSerial = 2958466.0;
} // namespace

double ToHistoryDate(const QDateTime& time) {
    const QDateTime local = time.toLocalTime();
    const double days = double(kEpoch.daysTo(local.date()));
    const double fraction = local.time().msecsSinceStartOfDay() / kMsecsPerDay;
    // Before the epoch the fraction is subtracted: 29 December 1899 06:00 gives days -1 and
    // fraction 0.25, so the serial is -1.25.
    return days >= 0 ? days + fraction : days - fraction;
}

QDateTime FromHistoryDate(double serial) {
    if (!std::isfinite(serial) || serial < kFirstSerial || serial >= kLastSerial) return {};
    const double whole = std::trunc(serial);
    qint64 msecs = std::llround(std::fabs(serial - whole) * kMsecsPerDay);
    qint64 days = qint64(whole);
    if (msecs >= qint64(kMsecsPerDay)) { // rounded up to the next day
        msecs -= qint64(kMsecsPerDay);
        days += whole >= 0 ? 1 : -1;
    }
    return QDateTime(kEpoch.addDays(days), QTime::fromMSecsSinceStartOfDay(int(msecs)),
                     Qt::LocalTime);
}
