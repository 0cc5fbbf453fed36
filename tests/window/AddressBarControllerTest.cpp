/*
 * Tests AddressBarController over a FakeBrowser page control, with a StartupState and a WindowSide
 * whose callbacks only append tags to `log`. Tests check navigations through the fake's
 * `navigations` list and window effects through `log`. Three things are covered: Enter navigating,
 * recent pages filling the combo box, and the configured blank page showing as about:blank.
 */
#include "window/AddressBarController.h"
#include "common/StartupState.h"
#include "support/FakeBrowser.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

class AddressBarControllerTest : public ::testing::Test {
protected:
    // The controller's window-side effects are all callbacks, and each one appends a recognisable
    // tag. Tests can then check which effects happened, and in what order, just by reading `log`.
    AddressBarControllerTest() {
        state.defaultHome = "http://home.test/";
        state.blankPage = "res://kv30plus.dll/blank.htm";
        state.siteSearch = "https://search.test/";
        AddressBarController::WindowSide side;
        side.setCaption = [this](const QString& c) { log << "caption:" + c; };
        side.setStatusText = [this](const QString& t) { log << "status:" + t; };
        side.showStatusText = [this] { log << "showStatus"; };
        side.stopHeadlines = [this] { log << "stopHeadlines"; };
        side.openLocation = [this] { log << "openLocation"; };
        side.reportError = [this](const CaughtError&) { log << "error"; };
        // Logged as "recent:<page count>:<index>", so "recent:2:1" means two pages with index 1.
        side.recentPagesChanged = [this](const QList<AddressBar::RecentPage>& pages, int at) {
            log << QString("recent:%1:%2").arg(pages.size()).arg(at);
        };
        // Built last, after every callback and state field is in place, since the controller
        // receives `side` and `state` here.
        bar = std::make_unique<AddressBarController>(page, state, side, &parent);
    }

    QWidget parent;
    FakeBrowser page;
    StartupState state;
    QStringList log;
    std::unique_ptr<AddressBarController> bar;
};

// Enter, typed or from the box's list, goes once to what is typed; the mode box goes back to
// URL mode after every GoNet and Browse.
TEST_F(AddressBarControllerTest, EnterGoesOnceToTheTypedAddress) {
    parent.show();
    bar->box()->setEditText("example.org");
    // A single-element list proves Return navigates exactly once, not once for the edit and again
    // for the combo box.
    QTest::keyClick(bar->box()->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(page.navigations, QStringList{"example.org"});
    EXPECT_TRUE(log.contains("showStatus"));
    EXPECT_EQ(bar->mode()->currentIndex(), AddressBar::UrlMode);

    // Search mode is set on purpose, to show Browse resets it to URL mode just as Enter did.
    bar->mode()->setCurrentIndex(AddressBar::SearchMode);
    bar->Browse();
    EXPECT_EQ(log.last(), "openLocation");
    EXPECT_EQ(bar->mode()->currentIndex(), AddressBar::UrlMode);
}

// Completed pages fill the box's list; choosing the page shown loads nothing, another page
// loads that one.
TEST_F(AddressBarControllerTest, RecentPagesFillTheListAndTheListNavigates) {
    bar->addRecent("http://a.test/", "A", false);
    bar->addRecent("http://b.test/", "B", false);
    // Each addRecent reports once. After the second page the count is 2 and the index stays 1.
    EXPECT_EQ(log, QStringList({"recent:1:1", "recent:2:1"}));
    ASSERT_EQ(bar->box()->count(), 2);
    EXPECT_TRUE(page.navigations.isEmpty()); // rebuilding the list went nowhere
    // Makes item 0 the page already shown, so choosing it must not load anything.
    page.location = bar->box()->itemText(0);
    emit bar->box()->activated(0);
    EXPECT_TRUE(page.navigations.isEmpty());
    emit bar->box()->activated(1);
    // Choosing a different item navigates to that item's text.
    EXPECT_EQ(page.navigations, QStringList{bar->box()->itemText(1)});
}

TEST_F(AddressBarControllerTest, TheBlankPageShowsAsAboutBlank) {
    // The configured blank-page address is displayed as about:blank. Any other address, including
    // one with a percent escape, is shown unchanged.
    bar->showAddress(state.blankPage);
    EXPECT_EQ(bar->text(), "about:blank");
    bar->showAddress("http://x.test/a%20b");
    EXPECT_EQ(bar->text(), "http://x.test/a%20b");
}
