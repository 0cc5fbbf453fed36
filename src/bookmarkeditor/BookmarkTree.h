#pragma once

#include "bookmarks/BookmarkRecord.h"
#include "bookmarks/BookmarkTable.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <climits>
#include <deque>
#include <vector>

// The bookmark editor's tree, without a window. Node 0 is the root; nodes 1..count() are the
// entries in display order (a depth-first walk), each with its depth below the root. A node's
// descendants are the nodes right after it that lie deeper, so node i is table entry i.
//
// The editor keeps its own selection in the nodes (the view's selection is not used): a plain
// click selects one node, Shift the visible range from the current node, Ctrl toggles one.
class BookmarkTree {
public:
    // A node is small: its texts are the entry of the filled table it was made from, read
    // when first shown, or a record of its own once it is made or changed here.
    struct Node {
        qint32 origin = -1;   // the entry of the filled table, -1 for none
        qint32 own = -1;      // its own record (m_records), -1 for none
        qint32 keyNumber = 0; // the key is its prefix + this number
        qint16 depth = 0;     // 0 for the root, 1 for a top-level entry
        quint8 keyPrefix = 0; // m_keyPrefixes
        bool selected = false;
        bool expanded = false;
    };
    enum Image { FolderImage = 1, OpenImage = 2, EntryImage = 3 };

    BookmarkTree();

    // One node per entry, nested as the Bookmarks menu nests the levels; keys "bmk" + i. The
    // root stays expanded, every other node starts closed; nothing is selected and the root
    // is the current node. No entry is read until it is asked for.
    void fill(const BookmarkTable& table, const QString& rootText);
    // The entries in display order, each with Level = its depth below the root. An entry still
    // holding the texts it was filled with keeps the file's bytes they were read from.
    BookmarkTable toTable() const;
    // Keys "bmk" + 1, "bmk" + 2... in display order.
    void renumberNodeKeys();

    int count() const { return int(m_nodes.size()) - 1; }
    // Changes whenever nodes are added, removed or filled anew.
    quint64 revision() const { return m_revision; }
    const Node& node(int i) const { return m_nodes[size_t(i)]; }
    Node& node(int i) { return m_nodes[size_t(i)]; }
    // The node's texts (Level and NodeKey are not the node's: see node().depth and key()).
    const BookmarkRecord& record(int i) const;
    // The node's texts to change: from then on the node holds a record of its own.
    BookmarkRecord& editRecord(int i);
    // The node with that key, -1 when there is none ("root" is node 0).
    int indexOfKey(const QString& key) const;
    QString key(int i) const;
    void setKey(int i, const QString& key);

    // The text the tree shows: the root's text, the title, "<separator>" or title +
    // " <separator>" for a separator.
    QString text(int i) const;
    // Image 1 for a folder, 3 for anything else (the root and an open node show 2).
    int image(int i) const;
    bool isFolder(int i) const { return i > 0 && record(i).Url == kFolderUrl; }
    int parentOf(int i) const;
    // One past the last descendant of i.
    int subtreeEnd(int i) const;
    bool hasChildren(int i) const { return subtreeEnd(i) > i + 1; }
    bool isExpanded(int i) const { return node(i).expanded; }
    void setExpanded(int i, bool expanded) {
        if (node(i).expanded == expanded) return;
        node(i).expanded = expanded;
        ++m_expansions;
    }
    // Changes whenever a node is opened or closed.
    quint64 expansions() const { return m_expansions; }
    // Every ancestor is expanded.
    bool isVisible(int i) const;
    // Expands every ancestor of i.
    void ensureVisible(int i);
    // The children of i in order.
    QList<int> children(int i) const;

    // Selection.
    int current() const { return m_current; }
    void setCurrent(int i) { m_current = i; }
    void clearSelection();
    // A plain click: i becomes the only selected node and the current one.
    void click(int i);
    // Shift: the visible nodes from the current node to i become the selection.
    void shiftClick(int i);
    // Ctrl: i changes its selected state.
    void ctrlToggle(int i);
    void selectAll();
    int selectedCount() const;
    QList<int> selectedNodes() const;

    // The selected entries in display order, the root excluded, with Level = depth and
    // NodeKey = the node's key; a selected node's descendants are selected first, so a folder
    // always comes with its contents.
    std::vector<BookmarkRecord> collectSelection();
    // Removes the selected nodes (the root stays). The node that takes the place of the first
    // removed one (else the last node, else the root) becomes the only selected and current one.
    void removeSelected();
    // Removes the nodes with these keys (and nothing else).
    void removeKeys(const QStringList& keys);
    // Inserts records at the target node: after it, except for a folder (or the root): into an
    // expanded folder with children before its first child, into an empty folder as its
    // children, after a closed folder with children (and its contents). Records keep their
    // relative levels: a deeper record becomes a child of the record before it. The new nodes
    // get the keys `keyPrefix` + 1, 2...; returns the index of the first one.
    int insertRecords(const std::vector<BookmarkRecord>& records, int target,
                      const QString& keyPrefix = QStringLiteral("new"));

    // The texts of all nodes in display order, the root first (for find).
    QStringList nodeTexts() const;

    // Where the user is in the tree: the open folders, the selection and the current node,
    // each as its entry's texts, depth and place, so that they can be found again in the tree
    // filled anew from a file that changed meanwhile.
    struct Mark {
        QString texts; // title, address, comment, data and depth
        int index = 0;
    };
    struct ViewState {
        std::vector<Mark> expanded;
        std::vector<Mark> selected;
        Mark current; // index 0: the root
    };
    ViewState viewState() const;
    Mark mark(int i) const;
    // Opens, selects and makes current the nodes of `state` that this tree still holds. The
    // nodes are found by their texts and depth, the one nearest its old place where there are
    // several. False when a selected node or the current one is no longer there.
    bool restore(const ViewState& state);
    // The node of this tree that `mark` names, -1 when there is none.
    int find(const Mark& mark) const;

private:
    // Selects node i (the selection's bounds take it in).
    void select(int i);
    // The key prefix's number in m_keyPrefixes (added when new).
    quint8 keyPrefixNumber(const QString& prefix);

    std::vector<Node> m_nodes;
    BookmarkRecord m_root;
    std::deque<BookmarkRecord> m_records; // the nodes' own records (stable references)
    std::vector<QString> m_keyPrefixes{QStringLiteral("bmk")};
    BookmarkTable m_filledFrom;
    int m_current = 0;
    // No node outside [m_selectedFrom, m_selectedTo] is selected, so that a click in a large
    // tree does not visit every node.
    int m_selectedFrom = INT_MAX;
    int m_selectedTo = -1;
    quint64 m_revision = 0;
    quint64 m_expansions = 0;
    mutable std::vector<int> m_parents; // parentOf, empty when the structure changed
};
