// The history file (records of 371 bytes): the live records as kelvane-tool lists them, the
// history page built from every record, a visit recorded over what is there, and an expiry.

#include "FuzzSupport.h"

#include "history/HistoryDate.h"
#include "history/HistoryFile.h"
#include "history/HistoryPage.h"
#include "history/HistoryRecord.h"

#include <chrono>

using namespace HistoryFormat;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const QString path = Fuzz::Folder() + QStringLiteral("history.dat");
    const QByteArray bytes = Fuzz::Bytes(data, size);
    Fuzz::WriteFile(path, bytes);

    const QDateTime now(QDate(2024, 5, 17), QTime(12, 0));
    HistoryFile history(path);
    history.setClock([now] { return now; });
    history.setLockTimeout(std::chrono::milliseconds(0));

    // The live records: none without a header; otherwise every full record not blanked.
    const qsizetype count = bytes.size() / RecordLength;
    const bool valid = count >= 1 && HasHistoryHeader(bytes.constData());
    QList<HistoryRecord> records;
    FUZZ_CHECK(history.ReadLiveRecords(records) == valid);
    if (valid) {
        qsizetype live = 0;
        for (qsizetype i = 1; i < count; ++i)
            live += !IsBlankHistoryRecord(bytes.constData() + i * RecordLength);
        FUZZ_CHECK(records.size() == live);
    }

    // The page: one link per record with an address and a title (a file without the header
    // is made new, empty, first).
    HistoryPageText page(QStringLiteral("Fuzz"), QStringLiteral("res://logo.gif"));
    qsizetype visited = 0;
    FUZZ_CHECK(history.ScanNewestFirst([&](const char* record) {
        ++visited;
        page.addRecord(record);
    }));
    FUZZ_CHECK(visited == (valid ? qMax<qsizetype>(count - 1, 0) : 0));
    const QByteArray text = page.finish();
    FUZZ_CHECK(text.count("<li>") == page.entries());

    // A visit goes in as the newest record.
    const QString address = QStringLiteral("http://example.com/a");
    FUZZ_CHECK(history.record(address, QStringLiteral("A")) == HistoryFile::RecordResult::Recorded);
    FUZZ_CHECK(history.ReadLiveRecords(records) && !records.isEmpty());
    FUZZ_CHECK(records.last().address == address && records.last().visitCount >= 1);

    // Expiry keeps only records visited on or after the cut-off.
    const QDateTime cutoff = now.addDays(-20);
    FUZZ_CHECK(history.ExpireHistory(HistoryExpireMode::Expire, cutoff));
    FUZZ_CHECK(history.ReadLiveRecords(records));
    const double cut = ToHistoryDate(cutoff);
    for (const HistoryRecord& r : records)
        FUZZ_CHECK(r.lastVisit >= cut);
    FUZZ_CHECK(!records.isEmpty() && records.last().address == address);
    return 0;
}
