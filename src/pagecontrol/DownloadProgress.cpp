/*
 * Formats download sizes, progress and speed as text, and measures speed over a sliding window.
 * TransferRate keeps (time, bytes so far) pairs. add drops samples that are too old, and
 * bytesPerSecond divides the byte difference between the first and last sample by the time between
 * them.
 */
#include "pagecontrol/DownloadProgress.h"

namespace DownloadProgress {

QString SizeText(qint64 bytes) {
    if (bytes < 0) return {};
    if (bytes < 1024) return QStringLiteral("%1 bytes").arg(bytes);
    static const char* const units[] = {"KB", "MB", "GB", "TB"};
    double value = double(bytes) / 1024;
    int unit = 0;
    // The unit is capped at TB. For example, 1536 gives 1.5 and "1.5 KB", while 20971520 gives 20
    // and "20 MB", with no decimal because the value is at least 10.
    while (value >= 1024 && unit < 3) {
        value /= 1024;
        ++unit;
    }
    return QStringLiteral("%1 %2")
        .arg(value, 0, 'f', value < 10 ? 1 : 0)
        .arg(QLatin1String(units[unit]));
}

QString ProgressText(qint64 received, qint64 total, double bytesPerSecond) {
    QString text = SizeText(qMax<qint64>(received, 0));
    if (total > 0) text += QStringLiteral(" of ") + SizeText(total);
    if (bytesPerSecond >= 0)
        text += QStringLiteral(" (") + SizeText(qint64(bytesPerSecond)) + QStringLiteral("/s)");
    return text;
}

int Percent(qint64 received, qint64 total) {
    if (total <= 0) return -1;
    // The result is clamped to 0..100, so received beyond total still shows 100.
    return int(qBound(qint64(0), received * 100 / total, qint64(100)));
}

} // namespace DownloadProgress

void TransferRate::add(qint64 msecs, qint64 bytes) {
    m_samples.append({msecs, bytes});
    // One sample older than the window stays, as the start of the stretch measured.
    while (m_samples.size() > 2 && m_samples[1].first <= msecs - WindowMs)
        m_samples.removeFirst();
}

double TransferRate::bytesPerSecond() const {
    if (m_samples.size() < 2) return -1;
    const auto& first = m_samples.first();
    const auto& last = m_samples.last();
    const qint64 ms = last.first - first.first;
    // Spans under 200 ms give -1 rather than a jumpy figure.
    if (ms < 200) return -1;
    return double(last.second - first.second) * 1000.0 / double(ms);
}
