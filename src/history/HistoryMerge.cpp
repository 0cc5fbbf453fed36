/*
 * Folds records from elsewhere into the history file in one locked pass. The file is validated and
 * read whole, and its live records become entries indexed by lower-cased address. Each incoming
 * record is cleaned, then either appended or merged into its entry. Expired entries are dropped,
 * and the rest are sorted by last visit and written through SafeSave behind a fresh header. The
 * tally is handed out only after the new file is committed.
 */
#include "history/HistoryDate.h"
#include "history/HistoryFile.h"
#include "history/HistoryLock.h"
#include "navigation/UrlUtils.h"
#include "platform/SafeSave.h"

#include <QFile>
#include <QHash>
#include <algorithm>
#include <climits>
#include <vector>

using namespace HistoryFormat;

namespace {

struct Entry {
    QByteArray address;
    QByteArray title;
    double first = 0.0;
    double last = 0.0;
    qint32 count = 0;
};

// Negative counts count as zero, and the sum stops at INT_MAX: 2147483000 and 1000 give
// 2147483647.
qint32 addCounts(qint32 a, qint32 b) {
    const qint64 sum = qint64(std::max(a, 0)) + qint64(std::max(b, 0));
    return qint32(std::min<qint64>(sum, INT_MAX));
}

} // namespace

bool HistoryFile::MergeRecords(const QList<HistoryRecord>& records, const QDateTime& cutoff,
                               MergeCounts* counts) {
    m_error.clear();
    MergeCounts tally;
    HistoryLock lock(m_path, m_lockTimeout);
    if (!lock.locked()) return fail(QStringLiteral("The history file is busy."));
    if (validateLocked() == Validity::Failed) return false;

    // This also gives the owner read access back so the open can work; each way out sets the file
    // read-only again.
    SetHistoryFileWritable(m_path);
    QFile in(m_path);
    if (!in.open(QIODevice::ReadOnly)) {
        SetHistoryFileReadOnly(m_path);
        return fail(QStringLiteral("The history file cannot be opened: ") + in.errorString());
    }
    const QByteArray bytes = in.readAll();
    const bool readFailed = in.error() != QFileDevice::NoError;
    in.close();
    if (readFailed) {
        SetHistoryFileReadOnly(m_path);
        return fail(QStringLiteral("The history file cannot be read: ") + in.errorString());
    }

    std::vector<Entry> entries;
    QHash<QByteArray, size_t> byAddress;
    // The division leaves out a trailing partial record, and the loop starts at 1 to skip the
    // header.
    const qint64 count = bytes.size() / RecordLength;
    entries.reserve(size_t(std::max<qint64>(count, 0)) + size_t(records.size()));
    for (qint64 i = 1; i < count; ++i) {
        const char* rec = bytes.constData() + i * RecordLength;
        if (IsBlankHistoryRecord(rec)) continue;
        const HistoryRecord r = HistoryRecord::fromBytes(rec);
        Entry e{HistoryFieldText(rec + AddressOffset, AddressLength).toByteArray(),
                HistoryFieldText(rec + TitleOffset, TitleLength).toByteArray(), r.firstVisit,
                r.lastVisit, r.visitCount};
        // If the file holds the same address twice, the later entry takes the key and the earlier
        // one stays as it is.
        byAddress.insert(e.address.toLower(), entries.size());
        entries.push_back(std::move(e));
    }

    for (const HistoryRecord& r : records) {
        QString address = r.address.trimmed();
        if (!CleanPageUrl(address, CleanMode::Check)) {
            ++tally.refused;
            continue;
        }
        address = SplitAtHash(address, false).trimmed();
        const QByteArray encoded = EncodeHistoryAddress(address);
        if (encoded.isEmpty()) {
            ++tally.refused;
            continue;
        }
        Entry fresh{encoded, EncodeHistoryTitle(r.title.trimmed()), r.firstVisit, r.lastVisit,
                    std::max<qint32>(r.visitCount, 1)};
        // A first visit after the last visit, or one that is not a number, becomes the last visit.
        if (!(fresh.first <= fresh.last)) fresh.first = fresh.last;
        const QByteArray key = encoded.toLower();
        const auto found = byAddress.constFind(key);
        if (found == byAddress.constEnd()) {
            byAddress.insert(key, entries.size());
            entries.push_back(std::move(fresh));
            ++tally.added;
            continue;
        }
        Entry& e = entries[*found];
        // Say the file's record runs from day 10 to 20 with 5 visits and the incoming one from 12
        // to 18 with 3: it is spanned, so the count stays 5 instead of 8.
        const bool spanned = e.first <= fresh.first && e.last >= fresh.last;
        e.count = spanned ? std::max(e.count, fresh.count) : addCounts(e.count, fresh.count);
        // The newer last visit brings its address spelling and any non-empty title; a stored last
        // visit that is not a number is always replaced.
        if (fresh.last > e.last || !(e.last == e.last)) {
            e.address = fresh.address;
            if (!fresh.title.isEmpty()) e.title = fresh.title;
            e.last = fresh.last;
        }
        if (fresh.first < e.first || !(e.first == e.first)) e.first = fresh.first;
        ++tally.merged;
    }

    // The user's expiry, as the next start would apply it; a last visit that is no number
    // counts as expired.
    const double cut = ToHistoryDate(cutoff);
    const auto expired = std::remove_if(entries.begin(), entries.end(),
                                        [&](const Entry& e) { return !(e.last >= cut); });
    tally.expired = int(entries.end() - expired);
    entries.erase(expired, entries.end());
    // Entries with the same last visit keep their earlier order.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.last < b.last; });

    SafeSave out(m_path);
    bool written = out.open() && out.write(HistoryHeaderRecord());
    QByteArray block;
    constexpr qsizetype kBlock = 4096 * RecordLength;
    block.reserve(kBlock);
    for (const Entry& e : entries) {
        if (!written) break;
        block += MakeHistoryRecord(e.address, e.title, e.first, e.last, e.count);
        if (block.size() >= kBlock) {
            written = out.write(block);
            block.resize(0);
        }
    }
    // After any failed write or commit, cancel leaves the old file in place.
    written = written && out.write(block) && out.commit();
    if (!written) out.cancel();
    SetHistoryFileReadOnly(m_path);
    if (!written)
        return fail(QStringLiteral("The history file cannot be written: ") + out.errorString());
    if (counts) *counts = tally;
    return true;
}
