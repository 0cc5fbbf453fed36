#pragma once

#include "common/BuiltinAddresses.h"

#include <QByteArray>
#include <QString>

// The history page: an HTML document listing the live records of the history file, newest
// first, as links. Addresses and titles are escaped (titles come from remote pages).

// The page text, built line by line (single-byte text, CR LF line ends).
class HistoryPageText {
public:
    HistoryPageText(const QString& userName, const QString& backgroundAddress);
    // Adds the record's entry when its address and title are both non-empty; true when added.
    bool addRecord(const char* record);
    int entries() const { return m_entries; }
    // The complete page (the "no History links" text when no entry was added).
    QByteArray finish();

private:
    QByteArray m_text;
    int m_entries = 0;
};

// Reads the history file (validating it first) and writes the page to a new temporary file
// programFolder/kvt_hstNNNNN.htm, left read-only. Returns its path, or "" when no page could
// be written (no free name, the history file unreadable, a write failed).
QString BuildHistoryPage(const QString& historyFile, const QString& programFolder,
                         const QString& userName,
                         const QString& backgroundAddress = BuiltinAddresses::WebInfoLogo);
