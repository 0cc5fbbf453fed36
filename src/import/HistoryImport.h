#pragma once

#include "history/HistoryFile.h"
#include "import/ImportItems.h"

#include <QDateTime>
#include <QList>

// Visits of another browser into our history file, merged with what is there (see
// HistoryFile::MergeRecords), the user's expiry applied.
bool ImportVisits(HistoryFile& history, const QList<ImportedVisit>& visits, const QDateTime& cutoff,
                  HistoryFile::MergeCounts* counts = nullptr);

// Milliseconds since 1970 (UTC) as a visit date of the history file (local time).
double HistoryDateFromUtcMs(qint64 ms);
