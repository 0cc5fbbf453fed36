/*
 * Tests drive the options dialog as a user would. Each test stores settings or state through the
 * fixture, opens a shown dialog with open(), finds widgets by object name through child(), and
 * then checks either the widgets or the values written back through user(). The dialog's file
 * chooser is swapped for a lambda: every title it is asked with goes into chooserTitles, and it
 * returns whatever chosen holds at that moment. Across the tests, cmd_0 is OK, cmd_1 Cancel, cmd_2
 * Apply and cmd_3 the make-default button.
 */
#include "OptionsFixture.h"

#include "options/frmOptions.h"
#include "pagecontrol/SecurityFlags.h"
#include "support/GnomeButtonOrder.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <optional>
#include <sqlite3.h>

class frmOptionsTest : public OptionsTest {
protected:
    // Builds the dialog on the fixture's context and shows it before handing it back, so
    // visibility checks after OK or Cancel mean something. The chooser lambda ignores its second
    // argument, so a test steers it only through chosen.
    std::unique_ptr<frmOptions> open() {
        auto dialog = std::make_unique<frmOptions>(*context);
        dialog->setFileChooser([this](const QString& title, const QString&) {
            chooserTitles << title;
            return chosen;
        });
        dialog->show();
        return dialog;
    }
    // Looks a widget up by object name. If it is missing, a non-fatal failure naming the object is
    // recorded and null is returned.
    template <class T> static T* child(frmOptions& d, const QString& name) {
        T* found = d.findChild<T*>(name);
        EXPECT_TRUE(found) << name.toStdString();
        return found;
    }
    // Every title the stubbed chooser was called with, in call order.
    QStringList chooserTitles;
    // The path the stubbed chooser returns next; tests set it before each Add click.
    QString chosen;
};

TEST_F(frmOptionsTest, OpensWithTheCurrentValues) {
    const QString a = program("apps/a");
    setUser("User HomePage", "http://home.example/");
    setUser("User StartPage Type", 1);
    setUser("History Expiry", 12);
    setUser("RunApp Use", 0);
    setUser("RunApp1", a);
    // This program does not exist, so only a is expected in the list below.
    setUser("RunApp2", "/no/such/program");
    // Only the sounds flag is set, so "Play sounds" should open ticked and "Show pictures"
    // unticked.
    state.downloadCtrl = SecurityFlags::DlSounds;
    // The desktop already reports this browser as default, so the make-default button should open
    // disabled with its "is the default" text.
    desktop.isDefault = true;
    auto d = open();
    EXPECT_EQ(d->windowTitle(), "Kelvane III Options for Default");
    EXPECT_EQ(d->currentPage(), OptionsPage::General);
    EXPECT_EQ(child<QLabel>(*d, "lblInfo")->text(), "General");
    EXPECT_TRUE(
        child<QPlainTextEdit>(*d, "txtInfo")
            ->toPlainText()
            .startsWith(
                "On this page you can adjust the Browser's Home Page and History settings."));
    EXPECT_EQ(child<QLineEdit>(*d, "gText_0")->text(), "http://home.example/");
    EXPECT_TRUE(child<QRadioButton>(*d, "gOption_1")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(*d, "gOption_4")->isChecked());
    EXPECT_EQ(child<QLineEdit>(*d, "gText_1")->text(), "12");
    // "RunApp Use" 0: the box is cleared, the list still shows the usable programs.
    EXPECT_FALSE(child<QCheckBox>(*d, "aCheck_1")->isChecked());
    QListWidget* list = child<QListWidget>(*d, "aList");
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), a);
    // The list follows the cleared "RunApp Use" box, so it is disabled even though it holds an
    // entry.
    EXPECT_FALSE(list->isEnabled());
    // "RunApp Close" missing shows ticked.
    EXPECT_TRUE(child<QCheckBox>(*d, "aCheck_2")->isChecked());
    EXPECT_EQ(d->securityItem("Show pictures")->checkState(0), Qt::Unchecked);
    EXPECT_EQ(d->securityItem("Play sounds in web pages")->checkState(0), Qt::Checked);
    QPushButton* makeDefault = child<QPushButton>(*d, "cmd_3");
    EXPECT_EQ(makeDefault->text(), "Kelvane is the default internet browser");
    EXPECT_FALSE(makeDefault->isEnabled());
    EXPECT_FALSE(d->tabs()->widget(int(OptionsPage::Appearance))->isEnabled());
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.lastText().toStdString();
}

TEST_F(frmOptionsTest, LeavingAPageChecksIt) {
    auto d = open();
    QLineEdit* days = child<QLineEdit>(*d, "gText_1");
    days->clear();
    // Only the digits survive typing: "1a-2 3" becomes "123".
    QTest::keyClicks(days, "1a-2 3");
    EXPECT_EQ(days->text(), "123"); // digits only
    days->clear();
    // With the days box empty, leaving General is refused, the page stays put and a message names
    // the field.
    d->selectPage(OptionsPage::Settings);
    EXPECT_EQ(d->currentPage(), OptionsPage::General);
    EXPECT_EQ(messages.lastText(), "You must provide a value for History 'Days to Keep'.");
    // The option that switches the days box off also lifts the check, so the next page change goes
    // through.
    child<QRadioButton>(*d, "gOption_3")->setChecked(true);
    EXPECT_FALSE(days->isEnabled());
    d->selectPage(OptionsPage::Settings);
    EXPECT_EQ(d->currentPage(), OptionsPage::Settings);
    EXPECT_EQ(child<QPlainTextEdit>(*d, "txtInfo")->toPlainText(),
              "This page allows you to set various Browser related options.");
}

TEST_F(frmOptionsTest, CancelStoresNothingAndOkStoresEverything) {
    // -1 is stored for the download setting and put in the state, so the test can show that Cancel
    // leaves it alone while OK replaces it.
    setUser("Download Ctrl", -1);
    state.downloadCtrl = -1;
    {
        auto d = open();
        d->securityItem("Show pictures")->setCheckState(0, Qt::Unchecked);
        child<QLineEdit>(*d, "gText_0")->setText("http://changed.example/");
        // Cancel hides the dialog, and the homepage edit and unticked pictures entry must not
        // reach the store or the received list.
        child<QPushButton>(*d, "cmd_1")->click();
        EXPECT_FALSE(d->isVisible());
    }
    EXPECT_EQ(user("Download Ctrl"), -1);
    EXPECT_FALSE(user("User HomePage").isValid());
    EXPECT_TRUE(received.isEmpty());

    auto d = open();
    d->securityItem("Show pictures")->setCheckState(0, Qt::Unchecked);
    child<QLineEdit>(*d, "gText_0")->setText("http://changed.example/");
    // OK writes everything. Starting from -1, the stored flags are the engine default with only
    // the images bit removed, matching the one unticked entry.
    child<QPushButton>(*d, "cmd_0")->click();
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(user("Download Ctrl"),
              SecurityFlags::EngineDefaultDownloadCtrl & ~SecurityFlags::DlImages);
    EXPECT_EQ(user("User HomePage"), "http://changed.example/");
    EXPECT_EQ(received, QStringList{"4:1003"});
}

TEST_F(frmOptionsTest, HeadingTicksItsItems) {
    auto d = open();
    QTreeWidgetItem* multimedia = d->securityItem("Multimedia");
    ASSERT_TRUE(multimedia);
    // Unticking the heading unticks each of its child items, and the change enables Apply.
    multimedia->setCheckState(0, Qt::Unchecked);
    for (const char* caption :
         {"Play sounds in web pages", "Play videos in web pages", "Show pictures"})
        EXPECT_EQ(d->securityItem(caption)->checkState(0), Qt::Unchecked) << caption;
    EXPECT_TRUE(child<QPushButton>(*d, "cmd_2")->isEnabled());
    child<QPushButton>(*d, "cmd_2")->click(); // Apply keeps the dialog open
    EXPECT_TRUE(d->isVisible());
    // Apply has already written the value, so all three multimedia bits must read zero in what was
    // stored.
    const int stored = user("Download Ctrl").toInt();
    EXPECT_EQ(
        stored & (SecurityFlags::DlSounds | SecurityFlags::DlVideos | SecurityFlags::DlImages), 0);
}

TEST_F(frmOptionsTest, ProgramListHoldsThreeAndRemoveNeedsASelection) {
    setUser("RunApp Use", 1);
    setUser("Use Netscape Bmks", 0);
    auto d = open();
    QPushButton* add = child<QPushButton>(*d, "aCmd_1");
    QPushButton* remove = child<QPushButton>(*d, "aCmd_2");
    QListWidget* list = child<QListWidget>(*d, "aList");
    // Three Adds fill the list. Each one first sets chosen so the stubbed chooser returns a
    // different program.
    for (int i = 0; i < 3; ++i) {
        chosen = program(QStringLiteral("apps/p%1").arg(i));
        add->click();
    }
    EXPECT_EQ(list->count(), 3);
    EXPECT_EQ(chooserTitles.first(), "Choose a Program to Add");
    // A fourth Add is refused with a message, and the list stays at three.
    add->click();
    EXPECT_EQ(list->count(), 3);
    EXPECT_EQ(messages.lastText(), "You can only add 3 programs to the list.\nPlease remove at "
                                   "least one before you\nattempt to Add another.");
    EXPECT_FALSE(remove->isEnabled());
    // Remove is enabled only while an item is selected. Removing item 1 drops p1 and leaves p0 and
    // p2.
    list->item(1)->setSelected(true);
    EXPECT_TRUE(remove->isEnabled());
    remove->click();
    EXPECT_EQ(list->count(), 2);
    // chosen still holds p2, so this Add appends a second p2. That is why RunApp2 and RunApp3 are
    // both expected to be p2 below.
    add->click();
    EXPECT_EQ(list->count(), 3);
    // Clearing the box disables Add and the list. Ticking it again before OK means the three
    // programs get stored.
    child<QCheckBox>(*d, "aCheck_1")->setChecked(false);
    EXPECT_FALSE(add->isEnabled());
    EXPECT_FALSE(list->isEnabled());
    child<QCheckBox>(*d, "aCheck_1")->setChecked(true);
    d->selectPage(OptionsPage::Advanced);
    child<QPushButton>(*d, "cmd_0")->click();
    EXPECT_EQ(user("RunApp1"), programDir().chopped(5) + "apps/p0");
    EXPECT_EQ(user("RunApp2"), programDir().chopped(5) + "apps/p2");
    EXPECT_EQ(user("RunApp3"), programDir().chopped(5) + "apps/p2");
}

TEST_F(frmOptionsTest, MakeDefaultButtonActsAtOnce) {
    auto d = open();
    QPushButton* button = child<QPushButton>(*d, "cmd_3");
    EXPECT_EQ(button->text(), "Make Kelvane the default internet browser NOW!!!");
    // The click sets the desktop default at once, with no OK needed, and the button switches to
    // its disabled "is the default" state.
    button->click();
    EXPECT_TRUE(desktop.isDefault);
    EXPECT_EQ(button->text(), "Kelvane is the default internet browser");
    EXPECT_FALSE(button->isEnabled());
}

// Values that cannot be stored (another program holds the settings store) are not taken for
// stored: the dialog says so and stays open with them, and OK stores them once it can.
TEST_F(frmOptionsTest, OkThatCannotStoreSaysSoAndStaysOpen) {
    // A second SQLite connection takes an exclusive transaction on the settings file, so every
    // write from the dialog's store fails while it is held.
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(settingsPath().toUtf8().constData(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);
    // A short busy timeout makes the blocked write give up after about 100 ms instead of waiting.
    store->setBusyTimeoutMs(100);
    auto d = open();
    child<QLineEdit>(*d, "gText_0")->setText("http://changed.example/");
    // Apply and then OK each fail the same way. Each must show exactly one "could not be saved"
    // message and keep the dialog open with the edited value still in place.
    for (const char* button : {"cmd_2", "cmd_0"}) { // Apply, OK
        messages.clear();
        child<QPushButton>(*d, button)->click();
        EXPECT_TRUE(d->isVisible()) << button;
        ASSERT_EQ(messages.shown().size(), 1) << button;
        EXPECT_TRUE(messages.lastText().startsWith("Your options could not be saved:\n"))
            << messages.lastText().toStdString();
        EXPECT_EQ(child<QLineEdit>(*d, "gText_0")->text(), "http://changed.example/");
    }
    // Once the holder commits and closes, nothing has been stored yet. Only the next OK writes the
    // value and closes the dialog without a message.
    sqlite3_exec(holder, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    EXPECT_FALSE(user("User HomePage").isValid());
    messages.clear();
    child<QPushButton>(*d, "cmd_0")->click();
    EXPECT_FALSE(d->isVisible());
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(user("User HomePage"), "http://changed.example/");
}

// The bottom row: "Make default" on the left, then OK (the default button), Cancel and Apply,
// also where the desktop would put a button box's Cancel and Apply before OK.
TEST_F(frmOptionsTest, ButtonRowKeepsItsOrderTextsAndDefault) {
    // Runs once without and once with a GnomeButtonOrder object alive for the whole pass, and
    // expects the same left-to-right row both times.
    for (const bool gnome : {false, true}) {
        std::optional<GnomeButtonOrder> desktopOrder;
        if (gnome) desktopOrder.emplace();
        auto d = open();
        // Waits until the window is exposed, so the button positions below come from a real
        // layout.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(d.get()));
        const char* const names[] = {"cmd_3", "cmd_0", "cmd_1", "cmd_2"};
        const char* const texts[] = {"Make Kelvane the default internet browser NOW!!!", "OK",
                                     "&Cancel", "&Apply"};
        int left = -1;
        for (int i = 0; i < 4; ++i) {
            QPushButton* button = child<QPushButton>(*d, names[i]);
            ASSERT_TRUE(button);
            EXPECT_EQ(button->text(), texts[i]);
            // Each button's left edge in dialog coordinates must lie strictly right of the one
            // before it, and only OK may be the default button.
            const int x = button->mapTo(d.get(), QPoint(0, 0)).x();
            EXPECT_GT(x, left) << names[i] << (gnome ? " (GNOME order)" : "");
            left = x;
            EXPECT_EQ(button->isDefault(), i == 1) << names[i];
        }
        // Cancel closes each pass's dialog before the next pass opens a new one.
        child<QPushButton>(*d, "cmd_1")->click();
        EXPECT_FALSE(d->isVisible());
    }
}
