#pragma once

#include <QString>
#include <QStringList>

// The search of the bookmark editor: what the find dialog sets and where "Find Again" goes on.
// One state lives for the whole process (SharedSearchState), so the dialog reopens with the
// last texts and options.
struct BookmarkSearchState {
    enum Direction { All = 0, Down = 1, Up = 2 };
    static constexpr int HistorySize = 10;

    QStringList history; // the search texts, most recent first, at most HistorySize
    int direction = All;
    bool matchCase = false;
    bool wholeWord = false;

    // The running search: its text and direction, the node it started from, the node found
    // last, whether the walk is still on its first step and whether it found anything.
    QString runningText;
    int runningDirection = -1;
    int startNode = 0;
    int lastFoundNode = 0;
    bool firstPass = false;
    bool found = false;

    // The text searched for: the most recent one.
    QString searchText() const { return history.value(0); }
    // Puts `text` first; an equal older entry and empty entries go, at most HistorySize stay.
    void pushHistory(const QString& text);
    // Forgets the running search (the texts and options stay).
    void endSearch();
};

// The one search state of the process.
BookmarkSearchState& SharedSearchState();

struct FindOutcome {
    int found = 0;   // the node found (1 = the root), 0 when the walk ended without a new match
    QString message; // with found = 0: what to tell the user (after a beep)
};

inline const QString kRegionSearched = QStringLiteral("The specified region has been searched.");
inline const QString kNotFound = QStringLiteral("The search string was not found.");
inline const QString kTryAll = QStringLiteral("\nYou can try searching in All\ndirections.");

// One "Find Next" over the nodes' texts in display order (nodeTexts[0] is node 1, the root),
// from the editor's current node. A new search starts when the text or the direction changed or
// the current node is not the one found last; otherwise the walk goes on after the last match.
// "All" wraps around and ends back at its start, "Down" ends past the last node, "Up" before
// the first. A match on the current node itself does not stop the walk.
FindOutcome FindNextNode(const QStringList& nodeTexts, int currentNode, BookmarkSearchState& state);

// Whether `text` holds `what` (as a whole word when asked: no letter, digit or "_" on either
// side), with or without regard to letter case.
bool TextMatches(const QString& text, const QString& what, bool matchCase, bool wholeWord);
