#pragma once

#include "common/BuiltinAddresses.h"

#include <QByteArray>
#include <QString>

// The history page: an HTML document listing the live records of the history file, newest
// first, as links. Addresses and titles are escaped (titles come from remote pages).

// How the entries past the first few blocks reach the engine.
enum class HistoryPageForm {
    // Every entry is markup of the document: the page needs no script.
    Plain,
    // The later blocks are written as data blocks (scripts of a type that is not run: plain
    // text to the engine, each in an empty placeholder that holds its block's place in the
    // list) that a script of the page puts into the list as markup when they come near the
    // view. The engine then parses the document without building the later entries, and
    // builds only those that are looked at: a long history loads in time and memory in
    // proportion to its length and stays responsive. It needs scripts to run in the view that
    // shows the page.
    LaterBlocksByScript,
};

// The page text, built line by line (single-byte text, CR LF line ends).
class HistoryPageText {
public:
    // listLength: how many entries the list may reach (room is made for its longest number).
    HistoryPageText(const QString& userName, const QString& backgroundAddress,
                    HistoryPageForm form = HistoryPageForm::Plain, int listLength = 0);
    // Adds the record's entry when its address and title are both non-empty; true when added.
    bool addRecord(const char* record);
    int entries() const { return m_entries; }
    // The complete page (the "no History links" text when no entry was added).
    QByteArray finish();

private:
    QByteArray m_text;
    int m_entries = 0;
    HistoryPageForm m_form;
    bool m_inDataBlock = false;
};

// Reads the history file (validating it first) and writes the page to a new temporary file
// programFolder/kvt_hstNNNNN.htm, left read-only. Returns its path, or "" when no page could
// be written (no free name, the history file unreadable, a write failed).
QString BuildHistoryPage(const QString& historyFile, const QString& programFolder,
                         const QString& userName,
                         const QString& backgroundAddress = BuiltinAddresses::WebInfoLogo,
                         HistoryPageForm form = HistoryPageForm::Plain);
