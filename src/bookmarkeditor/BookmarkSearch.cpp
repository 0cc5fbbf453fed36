/*
 * Implements the bookmark editor's text search: the history of search texts, resetting a running
 * search, the single process-wide state, word-aware matching, and the step that finds the next
 * matching node. FindNextNode keeps its place in the shared state between calls. Each "Find Again"
 * therefore continues after the last match until the text, the direction or the current node
 * changes, and then a new walk starts one step past the current node.
 */
#include "bookmarkeditor/BookmarkSearch.h"

namespace {

bool isWordCharacter(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

} // namespace

// The new text goes first and older entries follow in their order, skipping empty ones and any
// equal to it, until HistorySize is reached. For example, history {"a","b"} with text "b" gives
// {"b","a"}.
void BookmarkSearchState::pushHistory(const QString& text) {
    QStringList next;
    if (!text.isEmpty()) next << text;
    for (const QString& old : std::as_const(history))
        if (!old.isEmpty() && old != text && next.size() < HistorySize) next << old;
    history = next;
}

void BookmarkSearchState::endSearch() {
    runningText.clear();
    runningDirection = -1;
    startNode = 0;
    lastFoundNode = 0;
    firstPass = false;
    found = false;
}

BookmarkSearchState& SharedSearchState() {
    static BookmarkSearchState state;
    return state;
}

bool TextMatches(const QString& text, const QString& what, bool matchCase, bool wholeWord) {
    if (what.isEmpty()) return false;
    const QString in = matchCase ? text : text.toLower();
    const QString find = matchCase ? what : what.toLower();
    // Every occurrence is tried in turn, overlapping ones included, since the next search starts
    // one past the previous start. A whole-word test can fail at one place and still pass at a
    // later one.
    for (qsizetype at = in.indexOf(find); at >= 0; at = in.indexOf(find, at + 1)) {
        if (!wholeWord) return true;
        const qsizetype end = at + find.size();
        // A side counts as a boundary when the search text itself begins or ends there with a
        // non-word character. So "-x" found right after "a" still passes the start test.
        const bool startsWord =
            at == 0 || !isWordCharacter(in.at(at - 1)) || !isWordCharacter(find.front());
        const bool endsWord =
            end == in.size() || !isWordCharacter(in.at(end)) || !isWordCharacter(find.back());
        if (startsWord && endsWord) return true;
    }
    return false;
}

FindOutcome FindNextNode(const QStringList& nodeTexts, int currentNode,
                         BookmarkSearchState& state) {
    const QString text = state.searchText();
    const int count = int(nodeTexts.size());
    if (text.isEmpty() || count == 0) return {};
    const bool up = state.direction == BookmarkSearchState::Up;
    const int step = up ? -1 : 1;
    // Nodes are numbered 1..count. wrap turns count + 1 into 1 and 0 into count; with 5 nodes, 6
    // becomes 1.
    auto wrap = [count](int node) { return node > count ? 1 : node < 1 ? count : node; };

    int node = 0;
    if (text != state.runningText || state.direction != state.runningDirection ||
        currentNode != state.lastFoundNode) {
        state.runningText = text;
        state.runningDirection = state.direction;
        state.firstPass = true;
        state.found = false;
        // The walk starts one step past the current node. firstPass lets the loop test that start
        // node once before a return to it ends an "All" walk.
        state.startNode = wrap(currentNode + step);
        node = state.startNode;
    } else {
        node = state.lastFoundNode + step;
    }

    // Every node is looked at once at most per call (a tree that changed between two calls
    // can leave the start node out of reach).
    for (int steps = 0; steps <= count; ++steps) {
        if (state.direction == BookmarkSearchState::All) node = wrap(node);
        if (node < 1 || node > count) break; // "Down" past the last, "Up" before the first
        if (node == state.startNode && !state.firstPass) break;
        state.firstPass = false;
        if (TextMatches(nodeTexts[node - 1], text, state.matchCase, state.wholeWord)) {
            state.found = true;
            state.lastFoundNode = node;
            if (node != currentNode) return {node, QString()};
        }
        node += step;
    }
    if (state.found) return {0, kRegionSearched};
    return {0, kNotFound + (state.direction == BookmarkSearchState::All ? QString() : kTryAll)};
}
