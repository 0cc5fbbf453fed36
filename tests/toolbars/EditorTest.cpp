/*
 * Tests frmTBar, the modal editor for the toolbar state. It loads the first fifteen characters
 * into checkable list rows, the text style into three radio buttons and the next two characters
 * into check boxes. It hands the edit back through NewState and IsOk, or through the static Edit.
 * OK and Reset turn on only once a control differs from the loaded state, and characters the
 * editor doesn't show pass through unchanged.
 */
#include "commands/ToolbarState.h"
#include "support/QtPrinters.h"
#include "toolbars/frmTBar.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Checks captions and counts only: fifteen rows in toolbar order, three style options, the
// Appearance group with two check boxes, and the four command buttons.
TEST(frmTBarTest, ControlsCarryTheirCaptions) {
    frmTBar editor(ToolbarState::Default);
    EXPECT_EQ(editor.windowTitle(), "Kelvane Toolbar Editor");
    EXPECT_TRUE(editor.isModal());
    ASSERT_EQ(editor.List1()->count(), 15);
    const QStringList lines = {"Back",        "Forward",     "Stop",        "Reload",
                               "Home",        "Search",      "<separator>", "<separator>",
                               "<separator>", "Print",       "FullScreen",  "History",
                               "Translate!",  "MiniBrowser", "WebInfo"};
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(editor.List1()->item(i)->text(), lines[i]);
    const QStringList options = {"Show Toolbar Text", "Show Toolbar Icons", "Show Text and Icons"};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(editor.Option1(i)->text(), options[i]);
    EXPECT_EQ(editor.findChild<QGroupBox*>()->title(), "Appearance");
    EXPECT_EQ(editor.Check1(0)->text(), "Show Toolbar ToolTips");
    EXPECT_EQ(editor.Check1(1)->text(), "Use Equal Button Width");
    const QStringList commands = {"&OK", "&Reset", "&Cancel", "&Help"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(editor.Command1(i)->text(), commands[i]);
}

TEST(frmTBarTest, LoadsTheStateWithOkAndResetDisabled) {
    // Rows 1 and 14 come up checked from the ones at those places. The sixteenth character, 1,
    // picks the second option, and the next two ones tick both boxes.
    frmTBar editor("010000000000001111135711");
    EXPECT_EQ(editor.List1()->currentRow(), 0);
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(editor.List1()->item(i)->checkState() == Qt::Checked, i == 1 || i == 14);
    EXPECT_TRUE(editor.Option1(1)->isChecked());
    EXPECT_TRUE(editor.Check1(0)->isChecked());
    EXPECT_TRUE(editor.Check1(1)->isChecked());
    EXPECT_FALSE(editor.Command1(0)->isEnabled());
    EXPECT_FALSE(editor.Command1(1)->isEnabled());
    editor.Command1(0)->click(); // nothing changed: OK does nothing
    EXPECT_FALSE(editor.IsOk());
    EXPECT_EQ(editor.NewState(), "010000000000001111135711");
}

TEST(frmTBarTest, ChangesComeBackInTheStateAndTheRestIsKept) {
    frmTBar editor("111111111111111210034610");
    editor.List1()->item(0)->setCheckState(Qt::Unchecked);
    // Unchecking a single row is enough to enable both OK and Reset.
    EXPECT_TRUE(editor.Command1(0)->isEnabled());
    EXPECT_TRUE(editor.Command1(1)->isEnabled());
    editor.List1()->item(7)->setCheckState(Qt::Unchecked);
    editor.Option1(0)->setChecked(true);
    editor.Check1(0)->setChecked(false);
    editor.Check1(1)->setChecked(true);
    editor.Command1(0)->click();
    EXPECT_TRUE(editor.IsOk());
    // Trace: rows 0 and 7 become 0, style 2 becomes 0, and the flags 1,0 become 0,1. The last six
    // characters, 034610, pass through untouched.
    EXPECT_EQ(editor.NewState(), "011111101111111001034610");
}

TEST(frmTBarTest, ResetReloadsAndCancelLeavesTheResultUnset) {
    frmTBar editor(ToolbarState::Default);
    editor.List1()->item(3)->setCheckState(Qt::Unchecked);
    editor.Option1(1)->setChecked(true);
    // Reset drops both edits and reloads the state given to the constructor, which disables OK
    // again.
    editor.Command1(1)->click();
    EXPECT_EQ(editor.NewState(), ToolbarState::Default);
    EXPECT_FALSE(editor.Command1(0)->isEnabled());
    editor.Check1(1)->setChecked(true);
    editor.Command1(3)->click(); // Help: nothing
    EXPECT_TRUE(editor.Command1(0)->isEnabled());
    // Cancel closes with no result, so IsOk stays false despite the pending change.
    editor.Command1(2)->click();
    EXPECT_FALSE(editor.IsOk());
}

TEST(frmTBarTest, BadStatesAreEditedAsTheDefault) {
    // Too short to be a state, so the editor starts from the default and reports it.
    frmTBar editor("1111");
    EXPECT_EQ(editor.NewState(), ToolbarState::Default);
}

// The modal round trip: a changed choice comes back, an unchanged or cancelled one does not.
TEST(frmTBarTest, EditReturnsOnlyAChangedState) {
    // Each case acts on the open dialog, and result is what Edit returns: empty when nothing
    // changed or the dialog was cancelled. Ticking equal width turns character 18 from 0 to 1.
    struct Case {
        std::function<void(frmTBar&)> act;
        QString result;
    } cases[] = {
        {[](frmTBar& e) {
             e.Check1(1)->setChecked(true);
             e.Command1(0)->click();
         },
         "111111111111111211135711"},
        {[](frmTBar& e) {
             e.Check1(1)->setChecked(true);
             e.Check1(1)->setChecked(false);
             e.Command1(0)->click();
         },
         ""},
        {[](frmTBar& e) {
             e.Check1(1)->setChecked(true);
             e.Command1(2)->click();
         },
         ""},
    };
    for (const Case& c : cases) {
        // Edit blocks in the dialog's own event loop. This zero-delay timer fires inside that
        // loop, finds the visible dialog among the top-level widgets and acts on it.
        QTimer::singleShot(0, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* editor = qobject_cast<QDialog*>(w); editor && editor->isVisible())
                    c.act(*static_cast<frmTBar*>(editor));
        });
        EXPECT_EQ(frmTBar::Edit(ToolbarState::Default, nullptr), c.result);
    }
}

} // namespace
