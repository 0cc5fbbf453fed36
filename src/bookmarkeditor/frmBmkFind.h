#pragma once

#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;
class MessageBox;
struct BookmarkSearchState;
struct FindOutcome;

// The bookmark editor's find dialog ("Kelvane Bookmark Find"), modeless and owned by the
// editor. It shows and sets the process's search state; "Find Next" puts the text first in the
// history and asks the editor to search (findNext), "Cancel" closes it. Opened again, it
// shows the last texts and options.
class frmBmkFind : public QDialog {
    Q_OBJECT
public:
    explicit frmBmkFind(BookmarkSearchState& state, QWidget* owner = nullptr);
    // Over the process's search state.
    explicit frmBmkFind(QWidget* owner = nullptr);

    // Fills the controls from the search state.
    void load();
    // 0 "Find Next", 1 "Cancel".
    void Command1_Click(int index);

    QComboBox* Combo1 = nullptr;            // "Find What:", the history
    QComboBox* Combo2 = nullptr;            // "Direction:" All, Down, Up
    std::array<QCheckBox*, 2> Check1{};     // "Match Case", "Find Whole Word Only"
    std::array<QRadioButton*, 2> Option1{}; // "Search All Data", "Search Names"
    std::array<QPushButton*, 2> Command1{}; // "Find Next", "Cancel"

signals:
    void findNext();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void updateFindNext();

    BookmarkSearchState& m_state;
    bool m_loading = false;
};

// Tells the user how a search ended when it found nothing new: a beep, then its message
// (information icon, "Kelvane III"). Nothing when a node was found.
void ReportFindOutcome(const FindOutcome& outcome, MessageBox& messages);
