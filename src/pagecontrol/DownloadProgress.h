#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QtGlobal>

// The figures a download window shows: sizes, progress and speed, as text.
namespace DownloadProgress {

// "0 bytes", "512 bytes", "1.5 KB", "3.2 MB", "1.1 GB" (1 KB = 1024 bytes); a negative size is
// unknown: "".
QString SizeText(qint64 bytes);

// "1.5 MB of 3.2 MB (256 KB/s)"; without a known total "1.5 MB (256 KB/s)"; the speed is left
// out while it is not known (negative).
QString ProgressText(qint64 received, qint64 total, double bytesPerSecond);

// The part done in percent, 0..100; -1 when the total is not known.
int Percent(qint64 received, qint64 total);

} // namespace DownloadProgress

// The speed of a transfer over the last few seconds, from samples of the bytes received so far.
class TransferRate {
public:
    static constexpr qint64 WindowMs = 3000;
    void add(qint64 msecs, qint64 bytes);
    // Bytes per second over the samples of the last WindowMs; -1 before there are two samples
    // a moment apart.
    double bytesPerSecond() const;

private:
    QList<QPair<qint64, qint64>> m_samples; // (time in ms, bytes so far)
};
