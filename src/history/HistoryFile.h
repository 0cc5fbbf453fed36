#pragma once

#include "history/HistoryRecord.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <chrono>
#include <functional>

// Modes of ExpireHistory.
enum class HistoryExpireMode {
    Clear = 1,   // the file keeps only its header
    Expire = 2,  // blanked records and records last visited before the cut-off go
    Compact = 3, // blanked records go
};

// One user's history file and the operations on it. Every operation opens, uses and closes the
// file at once under an exclusive lock (see HistoryLock), so windows and running copies may
// share the file; between operations it is read-only. No operation shows a message.
class HistoryFile {
public:
    enum class RecordResult { Recorded, Refused, Failed };

    static constexpr std::chrono::milliseconds DefaultLockTimeout{10000};

    explicit HistoryFile(QString path);

    const QString& path() const { return m_path; }
    // The clock that dates the visits (the current local time unless set).
    void setClock(std::function<QDateTime()> now) { m_now = std::move(now); }
    void setLockTimeout(std::chrono::milliseconds timeout) { m_lockTimeout = timeout; }
    // What went wrong in the last failed operation, for logs and kelvane-tool.
    const QString& lastError() const { return m_error; }

    // Records one visit of a completed page: a previous record of the address (letter case
    // ignored, the part after "#" dropped) is blanked and the visit appended as the newest,
    // carrying the earlier visit count and first visit; when that record is the newest already
    // (a page that only changed its fragment), it is updated in place. Refused: CleanPageUrl does
    // not take the address, or nothing is left of it. Failed: nothing was written, or (rarely) the
    // earlier record could not be blanked after the visit was appended.
    RecordResult record(const QString& url, const QString& title);
    bool RecordVisit(const QString& url, const QString& title) {
        return record(url, title) == RecordResult::Recorded;
    }

    // Mode Clear: the file is replaced by one holding only the header. The others compact it
    // through a temporary file renamed over it (blanked records dropped, order kept), mode
    // Expire also dropping records whose last visit is before the cut-off or not a date at
    // all. A file from which nothing is dropped is only read, not rewritten. False when the
    // operation failed; the file is valid or untouched afterwards.
    bool ExpireHistory(HistoryExpireMode mode, const QDateTime& cutoff);

    // Replaces whatever file is at the path by one holding only the header record.
    bool CreateHistoryFile();
    // True when the file exists and its first record begins with the header text; otherwise
    // the file is recreated empty and the result is False. A damaged file is first kept aside
    // (see keepDamagedAside); when that fails, it is left as it is. A file that cannot be read is
    // left as it is (False).
    bool ValidateHistoryFile();

    // The live records in file order (oldest first), without changing the file. A missing file
    // gives none; a file without the header gives False.
    bool ReadLiveRecords(QList<HistoryRecord>& records);
    // Validates the file, then hands every record from the newest to record 2 (blanked ones
    // included) to `visit` as its 371 bytes. False when the file could not be read.
    bool ScanNewestFirst(const std::function<void(const char* record)>& visit);

    // Takes in records from elsewhere (another browser's history, summed up per address) in one
    // read-change-write of the file (HistoryMerge.cpp): addresses are cleaned and stored as a
    // visit's are (refused ones left out); a record of an address the file has already is merged
    // with it, keeping one live record with the earlier first visit, the newer last visit and
    // title, and the visits added up (or the larger count, when the file's record already spans the
    // other's visits: the same history taken in twice). Records last visited before the cut-off go;
    // the rest are written in the order of their last visit, newest last. False when the file was
    // not changed.
    struct MergeCounts {
        int added = 0;   // addresses new to the file
        int merged = 0;  // addresses the file had already
        int refused = 0; // addresses left out
        int expired = 0; // records dropped as older than the cut-off
    };
    bool MergeRecords(const QList<HistoryRecord>& records, const QDateTime& cutoff,
                      MergeCounts* counts = nullptr);

private:
    enum class Validity { Valid, Recreated, Failed };

    Validity validateLocked();
    bool createLocked();
    // Renames a damaged file to path + ".damaged-" + the date (and "-2", "-3"... for more
    // than one a day), keeps the three newest such copies and says so in the program's log.
    bool keepDamagedAside();
    RecordResult recordLocked(const QByteArray& address, const QByteArray& title);
    bool compactLocked(HistoryExpireMode mode, const QDateTime& cutoff);
    bool fail(const QString& what);

    QString m_path;
    std::function<QDateTime()> m_now;
    std::chrono::milliseconds m_lockTimeout = DefaultLockTimeout;
    QString m_error;
};

// The same operations on the file at a path, for callers that keep no object.
bool RecordVisit(const QString& historyFile, const QString& url, const QString& title);
bool ExpireHistory(const QString& historyFile, HistoryExpireMode mode, const QDateTime& cutoff);
bool CreateHistoryFile(const QString& path);
bool ValidateHistoryFile(const QString& path);
