#include "import/HistoryImport.h"

#include "history/HistoryDate.h"
#include "history/HistoryRecord.h"

#include <QHash>

double HistoryDateFromUtcMs(qint64 ms) {
    return ToHistoryDate(QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC));
}

namespace {
// Local time is asked once per hour of the visits: a visit's offset from UTC is that of its
// hour (offsets change on the hour).
class LocalDates {
public:
    double operator()(qint64 ms) {
        constexpr qint64 hour = 3600 * 1000;
        const qint64 start = ms - ((ms % hour) + hour) % hour;
        auto found = m_hours.constFind(start);
        if (found == m_hours.constEnd()) found = m_hours.insert(start, HistoryDateFromUtcMs(start));
        return *found + double(ms - start) / 86400000.0;
    }

private:
    QHash<qint64, double> m_hours;
};
} // namespace

bool ImportVisits(HistoryFile& history, const QList<ImportedVisit>& visits, const QDateTime& cutoff,
                  HistoryFile::MergeCounts* counts) {
    LocalDates dates;
    QList<HistoryRecord> records;
    records.reserve(visits.size());
    int refused = 0;
    for (const ImportedVisit& v : visits) {
        // The other browser's own pages and scripts are no pages of ours.
        if (!IsImportableUrl(v.url)) {
            ++refused;
            continue;
        }
        HistoryRecord r;
        r.address = v.url;
        r.title = v.title;
        r.lastVisit = dates(v.lastVisitMs);
        r.firstVisit = v.firstVisitMs > 0 ? dates(v.firstVisitMs) : r.lastVisit;
        r.visitCount = v.visitCount;
        records.append(std::move(r));
    }
    if (!history.MergeRecords(records, cutoff, counts)) return false;
    if (counts) counts->refused += refused;
    return true;
}
