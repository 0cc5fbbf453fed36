/*
 * Tests the navigation toolbar in two layers: NavigationButtons::Fill turning a parsed
 * ToolbarState string into cToolbar buttons, and cToolbar's own per-button behaviour. The helper
 * `filled` builds a bar from a state string, and each test owns the result through a unique_ptr.
 * The cToolbar tests build small bars by hand with AddButton and check what the buttons show, emit
 * and draw: equal widths, check toggling, drop-down menus, suppressed tool tips and plain-text
 * titles. OverflowTest shows a default bar in a narrow window so that layout pushes some buttons
 * into the overflow popup.
 */
#include "commands/ToolbarState.h"
#include "support/QtPrinters.h"
#include "toolbars/NavigationButtons.h"
#include "toolbars/cToolbar.h"

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QMenu>
#include <QSignalSpy>
#include <QTextDocument>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Returns a heap-allocated bar filled from the parsed state. The caller owns it, so every test
// here wraps the result in a unique_ptr.
cToolbar* filled(const QString& state) {
    auto* bar = new cToolbar("Navigation Toolbar");
    NavigationButtons::Fill(*bar, ToolbarState::Parse(state));
    return bar;
}

TEST(NavigationToolbar, DefaultStateGivesTheFifteenButtonsOfTheTable) {
    std::unique_ptr<cToolbar> bar(filled(ToolbarState::Default));
    // One expected button per row: key, caption, tool tip and style number. Separator rows have an
    // empty caption and tip.
    struct Row {
        const char *key, *caption, *tip;
        int style;
    } rows[] = {
        {"Back", "Back", "Navigate Back", 2},
        {"Forward", "Forward", "Navigate Forward", 2},
        {"Stop", "Stop", "Stop navigation", 0},
        {"Reload", "Reload", "Reload this page", 2},
        {"Home", "Home", "Go to your HomePage", 0},
        {"Search", "Search", "Search the Web", 2},
        {"sep1", "", "", 3},
        {"sep2", "", "", 3},
        {"sep3", "", "", 3},
        {"Print", "Print", "Print this page", 2},
        {"FullScreen", "FullScreen", "Go to FullScreen", 0},
        {"History", "History", "View your History", 0},
        {"Translate!", "Translate!", "Translate this page", 0},
        {"MiniBrowser", "MiniBrowser", "Show/hide MiniBrowser", 1},
        {"WebInfo", "WebInfo", "Show/hide WebInfo", 1},
    };
    // Asserting the count first stops the loop from looking up keys in a bar that was filled
    // wrongly.
    ASSERT_EQ(bar->ButtonCount(), 15);
    QStringList keys;
    for (const Row& r : rows) {
        keys << r.key;
        // Tags any failure in this iteration with the row's key, so a failing row can be named.
        SCOPED_TRACE(r.key);
        EXPECT_EQ(bar->ButtonCaption(r.key), r.caption);
        EXPECT_EQ(bar->ButtonToolTip(r.key), r.tip);
        EXPECT_EQ(bar->ButtonStyle(r.key), r.style);
        // Only style 1 gives a checkable action and only style 3 gives a separator action, so
        // these two checks cover every row.
        EXPECT_EQ(bar->ButtonAction(r.key)->isCheckable(), r.style == 1);
        EXPECT_EQ(bar->ButtonAction(r.key)->isSeparator(), r.style == 3);
        // Separators carry no icon, so the icon check is limited to real buttons.
        if (r.style != 3) {
            EXPECT_FALSE(bar->ButtonAction(r.key)->icon().isNull());
        }
    }
    // Checks order as well as membership: the three separators must sit between Search and Print,
    // exactly as in the table.
    EXPECT_EQ(bar->ButtonKeys(), keys);
}

TEST(NavigationToolbar, StateChoosesButtonsAndLook) {
    struct Case {
        const char* state;
        QStringList keys;
        int textStyle;
        Qt::ToolButtonStyle qtStyle;
        // `tips` and `equal` are the expected ShowTips and EqualWidth values for the bar built
        // from `state`.
        bool tips, equal;
    } cases[] = {
        {"100000000000001010135711",
         {"Back", "WebInfo"},
         2,
         Qt::ToolButtonTextBesideIcon,
         true,
         false},
        {"001100000000000101135711", {"Stop", "Reload"}, 1, Qt::ToolButtonIconOnly, false, true},
        {"000000100100000211135711", {"sep1", "Print"}, 0, Qt::ToolButtonTextUnderIcon, true, true},
    };
    // The three rows pair text style 2 with TextBesideIcon, 1 with IconOnly and 0 with
    // TextUnderIcon, so each Qt style is checked once.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        std::unique_ptr<cToolbar> bar(filled(c.state));
        EXPECT_EQ(bar->ButtonKeys(), c.keys);
        EXPECT_EQ(bar->TextStyle(), c.textStyle);
        EXPECT_EQ(bar->toolButtonStyle(), c.qtStyle);
        EXPECT_EQ(bar->ShowTips(), c.tips);
        EXPECT_EQ(bar->EqualWidth(), c.equal);
    }
}

TEST(NavigationToolbar, RefillReplacesEveryButton) {
    std::unique_ptr<cToolbar> bar(filled(ToolbarState::Default));
    // Refills the already-filled default bar with a state that keeps only Home.
    NavigationButtons::Fill(*bar, ToolbarState::Parse("000010000000000210135711"));
    EXPECT_EQ(bar->ButtonKeys(), QStringList{"Home"});
    // One QAction left proves Fill removed the default fill's actions as well as forgetting their
    // keys.
    EXPECT_EQ(bar->actions().size(), 1);
}

TEST(cToolbarTest, EqualWidthGivesEveryButtonTheWidestWidth) {
    cToolbar bar("t");
    bar.AddButton("a", "A", "", cToolbar::Plain);
    bar.AddButton("b", "A much longer caption", "", cToolbar::Plain);
    auto width = [&](const char* key) {
        return bar.widgetForAction(bar.ButtonAction(key))->minimumWidth();
    };
    // With equal width on, both buttons get the same nonzero minimum width, which comes from the
    // longer caption. Switching it off puts the minimum back to 0.
    bar.setEqualWidth(true);
    EXPECT_GT(width("a"), 0);
    EXPECT_EQ(width("a"), width("b"));
    bar.setEqualWidth(false);
    EXPECT_EQ(width("a"), 0);
}

TEST(cToolbarTest, PressingACheckButtonTogglesItAndReportsTheKey) {
    cToolbar bar("t");
    bar.AddButton("WebInfo", "WebInfo", "Show/hide WebInfo", cToolbar::Check);
    bar.AddButton("Stop", "Stop", "", cToolbar::Plain);
    // Records each buttonClicked emission. Argument 0 of each record is the pressed key.
    QSignalSpy clicks(bar.notifier(), &ToolbarSignals::buttonClicked);
    bar.PressButton("WebInfo");
    EXPECT_TRUE(bar.ButtonChecked("WebInfo"));
    // A second press of a Check button unchecks it, so pressing toggles rather than sets.
    bar.PressButton("WebInfo");
    EXPECT_FALSE(bar.ButtonChecked("WebInfo"));
    bar.setButtonEnabled("Stop", false);
    bar.PressButton("Stop"); // disabled: nothing
    // An unknown key is ignored. Together with the disabled Stop press, this is why four presses
    // leave only two recorded clicks.
    bar.PressButton("nothing");
    ASSERT_EQ(clicks.size(), 2);
    EXPECT_EQ(clicks[0][0].toString(), "WebInfo");
    // Checking a Plain button has no effect; ButtonChecked still reports false.
    bar.setButtonChecked("Stop", true); // not a check button
    EXPECT_FALSE(bar.ButtonChecked("Stop"));
}

TEST(cToolbarTest, DropDownButtonsTakeTheirMenu) {
    cToolbar bar("t");
    bar.AddButton("Back", "Back", "", cToolbar::DropDown);
    bar.AddButton("Stop", "Stop", "", cToolbar::Plain);
    QMenu menu;
    bar.setButtonMenu("Back", &menu);
    bar.setButtonMenu("Stop", &menu); // not a drop-down: ignored
    auto* back = qobject_cast<QToolButton*>(bar.widgetForAction(bar.ButtonAction("Back")));
    ASSERT_TRUE(back);
    // MenuButtonPopup gives the button a separate arrow that opens the menu, while the button part
    // still acts as a normal press.
    EXPECT_EQ(back->popupMode(), QToolButton::MenuButtonPopup);
    EXPECT_EQ(back->menu(), &menu);
    EXPECT_EQ(bar.ButtonMenu("Back"), &menu);
    // The ignored setButtonMenu leaves the Plain button with no menu at all.
    EXPECT_EQ(bar.ButtonMenu("Stop"), nullptr);
}

TEST(cToolbarTest, ToolTipsCanBeSwitchedOff) {
    cToolbar bar("t");
    bar.AddButton("Home", "Home", "Go to your HomePage", cToolbar::Plain);
    QWidget* button = bar.widgetForAction(bar.ButtonAction("Home"));
    QHelpEvent tip(QEvent::ToolTip, QPoint(1, 1), QPoint(1, 1));
    // Calling eventFilter through a QObject reference reaches cToolbar's override whatever access
    // cToolbar gives it.
    QObject& filter = bar;
    bar.setShowTips(false);
    // Returning true swallows the ToolTip event, so no tip shows. With tips on, the filter returns
    // false and passes the event on.
    EXPECT_TRUE(filter.eventFilter(button, &tip));
    bar.setShowTips(true);
    EXPECT_FALSE(filter.eventFilter(button, &tip));
}

class OverflowTest : public ::testing::Test {
protected:
    // A 260-pixel-wide bar cannot fit all fifteen default buttons. processEvents lets the shown
    // bar lay out before any test asks which buttons are hidden.
    void SetUp() override {
        NavigationButtons::Fill(bar, ToolbarState::Parse(ToolbarState::Default));
        bar.resize(260, 60);
        bar.show();
        QApplication::processEvents();
    }
    // Constructed before SetUp runs, so SetUp can fill it directly.
    cToolbar bar{"Navigation Toolbar"};
};

TEST_F(OverflowTest, PopupListsTheHiddenButtonsWithoutSeparators) {
    const QStringList hidden = bar.HiddenButtons();
    ASSERT_FALSE(hidden.isEmpty());
    // Overflow is taken from the end of the bar: WebInfo, the last key, is hidden while Back, the
    // first, stays visible.
    EXPECT_TRUE(hidden.contains("WebInfo"));
    EXPECT_FALSE(hidden.contains("Back"));
    // Separators never appear in the hidden list, and every hidden button is reported as not
    // shown, with an empty rectangle.
    for (const QString& key : hidden) {
        EXPECT_FALSE(key.startsWith("sep"));
        EXPECT_FALSE(bar.ButtonShown(key));
        EXPECT_TRUE(bar.ButtonRect(key).isEmpty());
    }
    EXPECT_TRUE(bar.ButtonShown("Back"));
    EXPECT_FALSE(bar.ButtonRect("Back").isEmpty());

    QMenu translate;
    translate.addAction("from English");
    bar.setOverflowSubmenu("Translate!", &translate);
    // The returned menu is new and owned by the test; the nullptr argument is passed straight
    // through.
    std::unique_ptr<QMenu> menu(bar.BuildOverflowMenu(nullptr));
    QStringList codes;
    for (QAction* item : menu->actions())
        codes << item->data().toString();
    QStringList expected;
    for (const QString& key : hidden)
        expected << "TC" + key;
    EXPECT_EQ(codes, expected);
    // Locates Translate!'s item by its position in the hidden list, which confirms the menu order
    // matches that list.
    const QAction* translateItem = menu->actions().at(int(hidden.indexOf("Translate!")));
    EXPECT_EQ(translateItem->menu(), &translate);
    // WebInfo is a Check button, so its overflow item is checkable too.
    const QAction* webInfo = menu->actions().last();
    EXPECT_TRUE(webInfo->isCheckable());
    menu->removeAction(translate.menuAction());
}

TEST_F(OverflowTest, WideBarHidesNothing) {
    // At 4000 pixels every default button fits, so nothing overflows.
    bar.resize(4000, 60);
    QApplication::processEvents();
    EXPECT_TRUE(bar.HiddenButtons().isEmpty());
}

} // namespace

// Page titles reach the Back and Forward tool tips: they show as the text they are, never as
// markup, and the button keeps the title itself.
TEST(cToolbarTest, ToolTipsShowTitlesAsPlainText) {
    cToolbar bar("t");
    // A drop-down button whose tip holds HTML tags, an ampersand and an image tag.
    bar.AddButton("Back", "Back", "<b>bold</b> & <img src=x>", cToolbar::DropDown);
    const struct {
        QString tip;
    } cases[] = {{"<b>bold</b> & <img src=x>"}, {"<i>News</i><br>today"}, {"Plain title"}};
    for (const auto& c : cases) {
        bar.setButtonToolTip("Back", c.tip);
        // ButtonToolTip hands back the title exactly as it was set.
        EXPECT_EQ(bar.ButtonToolTip("Back"), c.tip);
        const QString shown = bar.ButtonAction("Back")->toolTip();
        QTextDocument drawn;
        // Renders the action's tip the way Qt decides whether it is rich text. Plain text equal to
        // the title proves the markup is displayed literally rather than interpreted.
        if (Qt::mightBeRichText(shown))
            drawn.setHtml(shown);
        else
            drawn.setPlainText(shown);
        EXPECT_EQ(drawn.toPlainText(), c.tip) << qPrintable(shown);
    }
}
