/*
 * Builds the modeless find dialog and keeps its controls in step with a BookmarkSearchState that
 * it holds by reference. load copies the state into the controls while m_loading is set, so the
 * change handlers write nothing back until loading ends. After that, direction and the two check
 * boxes write straight into the state. "Find Next" puts the text into the history, reloads the
 * controls and emits findNext. ReportFindOutcome is separate: it beeps and shows a message only
 * when a search found nothing.
 */
#include "bookmarkeditor/frmBmkFind.h"

#include "bookmarkeditor/BookmarkSearch.h"
#include "platform/MessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

frmBmkFind::frmBmkFind(BookmarkSearchState& state, QWidget* owner)
    : QDialog(owner), m_state(state) {
    setWindowTitle(QStringLiteral("Kelvane Bookmark Find"));
    if (owner) setWindowIcon(owner->windowIcon());
    setModal(false);

    Combo1 = new QComboBox;
    Combo1->setEditable(true);
    // NoInsert keeps typed text out of the list; entries come only from the state's history
    // through load.
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Combo1->setMinimumContentsLength(24);
    Combo2 = new QComboBox;
    Combo2->addItems({QStringLiteral("All"), QStringLiteral("Down"), QStringLiteral("Up")});
    Check1[0] = new QCheckBox(QStringLiteral("Match Case"));
    Check1[1] = new QCheckBox(QStringLiteral("Find Whole Word Only"));
    Option1[0] = new QRadioButton(QStringLiteral("Search All Data"));
    Option1[1] = new QRadioButton(QStringLiteral("Search Names"));
    Option1[0]->setChecked(true);
    Command1[0] = new QPushButton(QStringLiteral("Find Next"));
    Command1[1] = new QPushButton(QStringLiteral("Cancel"));
    Command1[0]->setDefault(true);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Find What:"), Combo1);
    form->addRow(QStringLiteral("Direction:"), Combo2);
    auto* options = new QVBoxLayout;
    for (QCheckBox* c : Check1)
        options->addWidget(c);
    for (QRadioButton* r : Option1)
        options->addWidget(r);
    auto* left = new QVBoxLayout;
    left->addLayout(form);
    left->addLayout(options);
    auto* right = new QVBoxLayout;
    for (QPushButton* b : Command1)
        right->addWidget(b);
    right->addStretch();
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left);
    layout->addLayout(right);

    // Find Next is enabled only while the edit text is non-empty.
    connect(Combo1, &QComboBox::editTextChanged, this, &frmBmkFind::updateFindNext);
    connect(Combo1, &QComboBox::activated, this, [this](int index) {
        // The chosen entry goes into the edit field, selected, with the focus.
        Combo1->setEditText(Combo1->itemText(index));
        Combo1->lineEdit()->selectAll();
        Combo1->setFocus();
    });
    connect(Combo2, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Index -1 means no current item and is not stored.
        if (!m_loading && index >= 0) m_state.direction = index;
    });
    connect(Check1[0], &QCheckBox::toggled, this, [this](bool on) {
        if (!m_loading) m_state.matchCase = on;
    });
    connect(Check1[1], &QCheckBox::toggled, this, [this](bool on) {
        if (!m_loading) m_state.wholeWord = on;
    });
    connect(Command1[0], &QPushButton::clicked, this, [this] { Command1_Click(0); });
    connect(Command1[1], &QPushButton::clicked, this, [this] { Command1_Click(1); });
    load();
}

// Delegates to the main constructor over the state that SharedSearchState returns, so dialogs
// built this way share one history and one set of options.
frmBmkFind::frmBmkFind(QWidget* owner) : frmBmkFind(SharedSearchState(), owner) {}

void frmBmkFind::load() {
    {
        // Holds m_loading true until the end of this block, so that setCurrentIndex and setChecked
        // do not write back into the state while it is being read.
        const QScopedValueRollback loading(m_loading, true);
        // A stored direction outside 0..2 is clamped: 5 shows "Up" (2), -1 shows "All" (0).
        Combo2->setCurrentIndex(qBound(0, m_state.direction, 2));
        Combo1->clear();
        for (const QString& text : std::as_const(m_state.history))
            if (!text.isEmpty()) Combo1->addItem(text);
        if (Combo1->count() > 0) Combo1->setCurrentIndex(0);
        // value(0) gives an empty string when the history is empty, so the field is then cleared.
        Combo1->setEditText(m_state.history.value(0));
        Check1[0]->setChecked(m_state.matchCase);
        Check1[1]->setChecked(m_state.wholeWord);
    }
    updateFindNext();
}

void frmBmkFind::updateFindNext() {
    Command1[0]->setEnabled(!Combo1->currentText().isEmpty());
}

void frmBmkFind::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Reloading at each showing picks up history and options changed while the dialog was hidden.
    load();
    Combo1->setFocus();
    Combo1->lineEdit()->selectAll();
}

void frmBmkFind::Command1_Click(int index) {
    if (index == 1) {
        close();
        return;
    }
    const QString text = Combo1->currentText();
    // Command1_Click is public and can be called while the button is disabled, so empty text is
    // refused here too.
    if (text.isEmpty()) return;
    m_state.pushHistory(text);
    // Reloading after pushHistory makes the pushed text the first list entry.
    load();
    emit findNext();
}

void ReportFindOutcome(const FindOutcome& outcome, MessageBox& messages) {
    // Returns when a node was found or there is no message to show.
    if (outcome.found != 0 || outcome.message.isEmpty()) return;
    QApplication::beep();
    messages.show(outcome.message, MessageBox::Information, kTitleInfo);
}
