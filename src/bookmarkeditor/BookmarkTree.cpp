/*
 * Holds the editor's tree as a flat vector of nodes in display order, with node 0 as the root.
 * Each node has a depth, flags and a key made of an interned prefix index and a number. Filling
 * copies no records: a node reads through its origin into the table it was filled from until
 * editRecord gives it its own copy in m_records. Parents are derived from depths and cached until
 * the structure changes. The selection is held as per-node flags plus a from..to range that bounds
 * them, which every loop over the selection scans. toTable writes unchanged entries from the
 * source table's own bytes and rebuilds the rest from their records.
 */
#include "bookmarkeditor/BookmarkTree.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <unordered_map>
#include <unordered_set>

namespace {
constexpr int MaxLevel = 32;
const QString kSeparatorText = QStringLiteral("<separator>");
} // namespace

BookmarkTree::BookmarkTree() {
    m_nodes.resize(1);
    m_nodes[0].expanded = true;
    m_root.NodeKey = QStringLiteral("root");
}

void BookmarkTree::fill(const BookmarkTable& table, const QString& rootText) {
    const int n = table.upperIndex();
    m_nodes.clear();
    m_nodes.resize(size_t(n) + 1);
    m_nodes[0].expanded = true;
    m_root.Title = rootText;
    m_records.clear();
    // Only the first prefix survives a fill; every filled node's key is that prefix plus its entry
    // number.
    m_keyPrefixes.resize(1);
    m_filledFrom = table;
    m_current = 0;
    // An empty selection range is INT_MAX..-1, so loops over from..to run zero times.
    m_selectedFrom = INT_MAX;
    m_selectedTo = -1;
    m_parents.clear();
    ++m_revision;

    // The parent of each entry as the menu finds it: an entry whose next entry is deeper holds
    // the entries that follow; a return to a level skipped by a jump goes to the top.
    std::array<int, MaxLevel + 2> parents;
    parents.fill(0);
    int parent = 0;
    // Levels are clamped to 0..MaxLevel so they always index the parents array.
    int level = n > 0 ? std::clamp<int>(table.levelOf(1), 0, MaxLevel) : 0;
    for (int i = 1; i <= n; ++i) {
        Node& node = m_nodes[size_t(i)];
        node.origin = i;
        node.keyNumber = i;
        // Depth comes from the parent chosen at the previous step, not from the table's level. So
        // a jump of several levels deepens the tree by one only.
        node.depth = qint16(m_nodes[size_t(parent)].depth + 1);
        if (i == n) break;
        const int next = std::clamp<int>(table.levelOf(i + 1), 0, MaxLevel);
        // For example, levels 1,3,2 give entry 1 depth 1. Entry 2 gets depth 2 under entry 1,
        // because parents[2] is set to 0 and parents[3] to 1. Entry 3 returns to level 2, takes
        // parents[2] = 0 as its parent and gets depth 1.
        if (next > level) {
            for (int k = level + 1; k < next; ++k)
                parents[size_t(k)] = 0;
            parents[size_t(next)] = i;
            parent = i;
        } else if (next < level) {
            parent = parents[size_t(next)];
        }
        level = next;
    }
}

// The lookup order is the node's own edited copy, then the root's record, then the source table
// entry. A node with none of these gets a shared empty record.
const BookmarkRecord& BookmarkTree::record(int i) const {
    const Node& n = node(i);
    if (n.own >= 0) return m_records[size_t(n.own)];
    if (i == 0) return m_root;
    if (n.origin >= 0) return m_filledFrom.at(n.origin);
    static const BookmarkRecord empty;
    return empty;
}

// Copy-on-write: the first edit copies the current record into m_records and points the node at
// it, and later edits reuse that copy. The root is edited in place.
BookmarkRecord& BookmarkTree::editRecord(int i) {
    if (i == 0) return m_root;
    Node& n = node(i);
    if (n.own < 0) {
        m_records.push_back(record(i));
        n.own = qint32(m_records.size() - 1);
    }
    return m_records[size_t(n.own)];
}

BookmarkTable BookmarkTree::toTable() const {
    // Qt strings share their buffer when copied, so an untouched text passes the cheap pointer
    // test; otherwise the full texts are compared.
    const auto same = [](const QString& a, const QString& b) {
        return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
    };
    BookmarkTable table;
    table.reserve(count());
    for (int i = 1; i <= count(); ++i) {
        const Node& n = node(i);
        if (n.origin >= 0) {
            // An entry still holding the texts it was filled with is written from its bytes.
            bool unchanged = n.own < 0;
            if (!unchanged) {
                const BookmarkRecord& was = m_filledFrom.at(n.origin);
                const BookmarkRecord& now = m_records[size_t(n.own)];
                unchanged = same(now.Title, was.Title) && same(now.Url, was.Url) &&
                            same(now.Comment, was.Comment) && same(now.Data, was.Data);
            }
            // When appendOriginal answers false, the entry falls through and is written from its
            // record like a new one.
            if (unchanged && table.appendOriginal(m_filledFrom, n.origin, n.depth)) continue;
        }
        // The written level is the tree's depth, so moves and inserts change it; the key is
        // dropped.
        BookmarkRecord out = record(i);
        out.Level = n.depth;
        out.NodeKey.clear();
        table.append(std::move(out));
    }
    return table;
}

void BookmarkTree::renumberNodeKeys() {
    for (int i = 1; i <= count(); ++i) {
        node(i).keyPrefix = 0;
        node(i).keyNumber = i;
    }
}

// Prefixes are interned: a node stores only the 8-bit index into m_keyPrefixes.
quint8 BookmarkTree::keyPrefixNumber(const QString& prefix) {
    const auto it = std::find(m_keyPrefixes.begin(), m_keyPrefixes.end(), prefix);
    if (it != m_keyPrefixes.end()) return quint8(it - m_keyPrefixes.begin());
    m_keyPrefixes.push_back(prefix);
    return quint8(m_keyPrefixes.size() - 1);
}

namespace {
// A key's prefix and number ("bmk12": "bmk", 12); false when it does not end in a number.
bool SplitKey(const QString& key, QStringView& prefix, qint32& number) {
    // Only ASCII digits count, and at most 9 of them, so the number fits in qint32. For example,
    // "bmk12" gives "bmk" and 12, while "bmk" alone fails.
    qsizetype digits = key.size();
    while (digits > 0 && key[digits - 1].isDigit() && key[digits - 1].unicode() < 128)
        --digits;
    if (digits == key.size() || key.size() - digits > 9) return false;
    prefix = QStringView(key).left(digits);
    number = QStringView(key).mid(digits).toInt();
    return true;
}
} // namespace

// This is a linear scan. The prefix must already be interned, and the first node with that prefix
// index and number wins.
int BookmarkTree::indexOfKey(const QString& key) const {
    if (key == m_root.NodeKey) return 0;
    QStringView prefix;
    qint32 number = 0;
    if (!SplitKey(key, prefix, number)) return -1;
    const auto it = std::find(m_keyPrefixes.begin(), m_keyPrefixes.end(), prefix);
    if (it == m_keyPrefixes.end()) return -1;
    const quint8 wanted = quint8(it - m_keyPrefixes.begin());
    for (int i = 1; i <= count(); ++i)
        if (node(i).keyNumber == number && node(i).keyPrefix == wanted) return i;
    return -1;
}

QString BookmarkTree::key(int i) const {
    if (i == 0) return m_root.NodeKey;
    return m_keyPrefixes[node(i).keyPrefix] + QString::number(node(i).keyNumber);
}

void BookmarkTree::setKey(int i, const QString& key) {
    QStringView prefix;
    qint32 number = 0;
    if (i <= 0 || !SplitKey(key, prefix, number)) return;
    node(i).keyPrefix = keyPrefixNumber(prefix.toString());
    node(i).keyNumber = number;
}

// Separators are entries whose Url equals kSeparatorUrl; their text puts the marker after any
// title, e.g. "Tools <separator>".
QString BookmarkTree::text(int i) const {
    const BookmarkRecord& r = record(i);
    if (i == 0 || r.Url != kSeparatorUrl) return r.Title;
    return r.Title.isEmpty() ? kSeparatorText : r.Title + QLatin1Char(' ') + kSeparatorText;
}

int BookmarkTree::image(int i) const {
    if (i == 0 || (node(i).expanded && hasChildren(i))) return OpenImage;
    return isFolder(i) ? FolderImage : EntryImage;
}

int BookmarkTree::parentOf(int i) const {
    if (i <= 0) return -1;
    // Every structural change clears m_parents, so an empty or mis-sized cache triggers the
    // rebuild.
    if (m_parents.size() != m_nodes.size()) {
        // Worked out once per change of the structure: parents come before their children.
        m_parents.assign(m_nodes.size(), 0);
        m_parents[0] = -1;
        std::vector<int> open{0}; // the chain of ancestors of the node being looked at
        for (int k = 1; k <= count(); ++k) {
            // A stack of open ancestors is kept: ancestors not shallower than node k are closed,
            // and the top of the stack is its parent. Depths 1,2,2,1 give parents 0,1,1,0.
            while (open.size() > 1 && node(open.back()).depth >= node(k).depth)
                open.pop_back();
            m_parents[size_t(k)] = open.back();
            open.push_back(k);
        }
    }
    return m_parents[size_t(i)];
}

// Returns one past the last descendant, i.e. the first later node not deeper than i. For the root
// it is one past the last node.
int BookmarkTree::subtreeEnd(int i) const {
    if (i == 0) return count() + 1;
    const int depth = node(i).depth;
    int end = i + 1;
    while (end <= count() && node(end).depth > depth)
        ++end;
    return end;
}

bool BookmarkTree::isVisible(int i) const {
    for (int p = parentOf(i); p >= 0; p = parentOf(p))
        if (!node(p).expanded) return false;
    return true;
}

void BookmarkTree::ensureVisible(int i) {
    for (int p = parentOf(i); p >= 0; p = parentOf(p))
        setExpanded(p, true);
}

QList<int> BookmarkTree::children(int i) const {
    QList<int> out;
    const int end = subtreeEnd(i);
    // Stepping by subtreeEnd skips each child's contents, so only direct children are listed.
    for (int c = i + 1; c < end; c = subtreeEnd(c))
        out.append(c);
    return out;
}

// The from..to range only widens here. ctrlToggle leaves it wide when it unselects, so loops over
// it must still test each flag.
void BookmarkTree::select(int i) {
    node(i).selected = true;
    m_selectedFrom = std::min(m_selectedFrom, i);
    m_selectedTo = std::max(m_selectedTo, i);
}

void BookmarkTree::clearSelection() {
    for (int i = m_selectedFrom; i <= m_selectedTo; ++i)
        node(i).selected = false;
    m_selectedFrom = INT_MAX;
    m_selectedTo = -1;
}

void BookmarkTree::click(int i) {
    clearSelection();
    select(i);
    m_current = i;
}

void BookmarkTree::shiftClick(int i) {
    // The visible nodes between the current node and i, both included, in display order.
    clearSelection();
    const int from = std::min(m_current, i);
    const int to = std::max(m_current, i);
    for (int k = from; k <= to; ++k) {
        if (!isVisible(k)) continue;
        select(k);
        // k jumps to the collapsed node's last descendant, so that ++k lands just past the hidden
        // part.
        if (!node(k).expanded) k = subtreeEnd(k) - 1; // its contents are hidden
    }
}

void BookmarkTree::ctrlToggle(int i) {
    if (node(i).selected)
        node(i).selected = false;
    else
        select(i);
}

void BookmarkTree::selectAll() {
    for (int i = 0; i <= count(); ++i)
        select(i);
}

int BookmarkTree::selectedCount() const {
    int n = 0;
    for (int i = m_selectedFrom; i <= m_selectedTo; ++i)
        n += node(i).selected ? 1 : 0;
    return n;
}

QList<int> BookmarkTree::selectedNodes() const {
    QList<int> out;
    for (int i = m_selectedFrom; i <= m_selectedTo; ++i)
        if (node(i).selected) out.append(i);
    return out;
}

std::vector<BookmarkRecord> BookmarkTree::collectSelection() {
    std::vector<BookmarkRecord> out;
    // Starting at 1 keeps the root out. Contents selected inside the loop widen m_selectedTo and
    // come after i, so they are collected later in this same loop, each with its depth and key.
    // This is how a copied folder keeps its structure.
    for (int i = std::max(m_selectedFrom, 1); i <= m_selectedTo; ++i) {
        if (!node(i).selected) continue;
        // A selected folder takes its contents along.
        const int end = subtreeEnd(i);
        for (int c = i + 1; c < end; ++c)
            select(c);
        BookmarkRecord record = this->record(i);
        record.Level = node(i).depth;
        record.NodeKey = key(i);
        out.push_back(std::move(record));
    }
    return out;
}

void BookmarkTree::removeSelected() {
    // The kept nodes move up in place.
    int first = -1;
    size_t kept = 1;
    // kept is the write position and i the read position. For example, with 5 nodes and node 2
    // selected over its child 3, node 2 is skipped together with node 3, nodes 4 and 5 move to
    // places 2 and 3, and the vector shrinks to 4.
    for (int i = 1; i <= count(); ++i) {
        if (i > m_selectedTo && kept == size_t(i)) { // nothing selected, nothing to move up
            kept = m_nodes.size();
            break;
        }
        if (node(i).selected) {
            // A removed node's descendants go with it.
            if (first < 0) first = int(kept);
            i = subtreeEnd(i) - 1;
            continue;
        }
        if (kept != size_t(i)) m_nodes[kept] = m_nodes[size_t(i)];
        ++kept;
    }
    m_nodes.resize(kept);
    m_parents.clear();
    ++m_revision;
    // Only the root can still be selected.
    m_selectedFrom = node(0).selected ? 0 : INT_MAX;
    m_selectedTo = node(0).selected ? 0 : -1;
    if (first < 0) return;
    // The node that moved into the first removed place becomes current and the only selected node.
    // If the removal ran to the end, the last node takes that role, or the root when nothing is
    // left.
    const int next = first <= count() ? first : count();
    click(next);
}

void BookmarkTree::removeKeys(const QStringList& keys) {
    const std::unordered_set<QString> gone(keys.begin(), keys.end());
    std::vector<Node> kept;
    kept.reserve(m_nodes.size());
    kept.push_back(m_nodes[0]);
    const QString currentKey = key(m_current);
    // Nodes are dropped by their key alone, with no regard to depth, so a dropped folder's
    // children stay unless their own keys are listed.
    for (size_t i = 1; i < m_nodes.size(); ++i)
        if (!gone.count(key(int(i)))) kept.push_back(m_nodes[i]);
    m_nodes = std::move(kept);
    // The range is widened to 0..count rather than recomputed, so it still bounds the flags after
    // they moved.
    if (m_selectedTo >= 0) { // the selected nodes may have moved up
        m_selectedFrom = 0;
        m_selectedTo = std::min(m_selectedTo, count());
    }
    m_parents.clear();
    ++m_revision;
    const int current = indexOfKey(currentKey);
    // The current node is found again by its key. If it was removed, the old index is kept, capped
    // at the new count.
    m_current = current >= 0 ? current : std::min(m_current, count());
}

int BookmarkTree::insertRecords(const std::vector<BookmarkRecord>& records, int target,
                                const QString& keyPrefix) {
    // Where the records go, and the depth of the first of them.
    int at = 0;
    int depth = 0;
    const bool folderLike = target == 0 || isFolder(target);
    if (folderLike && (!hasChildren(target) || node(target).expanded)) {
        at = target + 1; // as the first children (an empty folder gets them as its contents)
        depth = node(target).depth + 1;
    } else {
        at = subtreeEnd(target); // after the node and its contents
        depth = node(target).depth;
    }
    const int base = depth;
    std::vector<Node> added;
    added.reserve(records.size());
    const quint8 prefix = keyPrefixNumber(keyPrefix);
    int previousLevel = records.empty() ? 0 : records.front().Level;
    int previousDepth = base;
    int k = 0;
    for (const BookmarkRecord& record : records) {
        Node n;
        // Each record is copied into m_records and owned by its new node. Keys are the given
        // prefix plus 1, 2, ... in order.
        m_records.push_back(record);
        m_records.back().NodeKey.clear();
        n.own = qint32(m_records.size() - 1);
        n.keyPrefix = prefix;
        n.keyNumber = ++k;
        // Depth follows the change of Level between consecutive records, is capped at one deeper
        // than the previous record and is never shallower than the first. Base 2 with Levels
        // 1,2,4,1 gives depths 2,3,4,2.
        if (k > 1)
            depth =
                std::clamp(previousDepth + (record.Level - previousLevel), base, previousDepth + 1);
        n.depth = qint16(depth);
        previousDepth = depth;
        previousLevel = record.Level;
        added.push_back(n);
    }
    m_nodes.insert(m_nodes.begin() + at, added.begin(), added.end());
    m_parents.clear();
    ++m_revision;
    // Indexes at or after the insertion point shift by the number added, so the current node and
    // the selection range still name the same nodes. The INT_MAX test leaves an empty range empty.
    if (m_current >= at) m_current += int(added.size());
    if (m_selectedFrom >= at && m_selectedFrom != INT_MAX) m_selectedFrom += int(added.size());
    if (m_selectedTo >= at) m_selectedTo += int(added.size());
    return at;
}

QStringList BookmarkTree::nodeTexts() const {
    QStringList out;
    out.reserve(count() + 1);
    for (int i = 0; i <= count(); ++i)
        out.append(text(i));
    return out;
}

// A mark identifies a node by its content rather than its position: the texts and depth joined by
// the character 0x1f, with the index kept as a hint. Marks can find a node again after a refill,
// where indexes cannot.
BookmarkTree::Mark BookmarkTree::mark(int i) const {
    if (i <= 0) return Mark{};
    const BookmarkRecord& r = record(i);
    const QChar unit(0x1f);
    return Mark{r.Title + unit + r.Url + unit + r.Comment + unit + r.Data + unit +
                    QString::number(node(i).depth),
                i};
}

BookmarkTree::ViewState BookmarkTree::viewState() const {
    ViewState state;
    for (int i = 1; i <= count(); ++i) {
        if (node(i).expanded && hasChildren(i)) state.expanded.push_back(mark(i));
        if (node(i).selected) state.selected.push_back(mark(i));
    }
    state.current = mark(m_current);
    return state;
}

namespace {
// The nodes of a tree by their marks' texts, each list in display order.
class MarkIndex {
public:
    explicit MarkIndex(const BookmarkTree& tree) {
        for (int i = 1; i <= tree.count(); ++i)
            m_nodes[tree.mark(i).texts].push_back(i);
    }
    // The node nearest the mark's place; -1 when none.
    int find(const BookmarkTree::Mark& mark) const {
        // Root marks (index 0 or less) give the root. Among nodes with equal texts the one nearest
        // the old index wins, the earlier one on a tie; for old index 7, candidates 3 and 10 give
        // 10.
        if (mark.index <= 0) return 0;
        const auto it = m_nodes.find(mark.texts);
        if (it == m_nodes.end()) return -1;
        int best = -1;
        for (const int i : it->second)
            if (best < 0 || std::abs(i - mark.index) < std::abs(best - mark.index)) best = i;
        return best;
    }

private:
    std::unordered_map<QString, std::vector<int>> m_nodes;
};
} // namespace

int BookmarkTree::find(const Mark& mark) const {
    // Builds a whole index for a single lookup. restore builds one and reuses it for every mark.
    return MarkIndex(*this).find(mark);
}

// Expansion is only ever added, never removed, while the selection is replaced. The answer is
// false when a selected node or the current node is not found again, in which case the current
// node falls back to the root.
bool BookmarkTree::restore(const ViewState& state) {
    const MarkIndex index(*this);
    for (const Mark& m : state.expanded) {
        const int i = index.find(m);
        if (i > 0) setExpanded(i, true);
    }
    bool all = true;
    clearSelection();
    for (const Mark& m : state.selected) {
        const int i = index.find(m);
        if (i >= 0)
            select(i);
        else
            all = false;
    }
    const int current = index.find(state.current);
    if (current < 0) all = false;
    m_current = std::max(current, 0);
    return all;
}
