/*
 * Tests BackForwardTrail, the ten-slot history behind the Back and Forward buttons, on its own and
 * through MainMenus. Each add records an address and returns the back and forward states:
 * drop-down items, tool tip and enabled flag. MainMenus turns these into drop-down actions and
 * trail-button updates on the host. Going to an address already in the trail moves the current
 * slot instead of adding one. The last test covers the recent-page items that rebuildRecentPages
 * places in the "0E" popup.
 */
#include "MenusFixture.h"

#include "commands/BackForwardTrail.h"

#include <QMenu>

namespace {
// Same measure as the fixture's, 100 twips per character, so title cuts are easy to predict.
int Width(const QString& text) {
    return int(text.size()) * 100;
}
QString Page(int n) {
    return QString("https://p%1.example/").arg(n);
}
// Reduces drop-down entries to their addresses for ordered comparison.
QStringList Addresses(const QList<BackForwardTrail::Entry>& list) {
    QStringList out;
    for (const auto& e : list)
        out << e.address;
    return out;
}
} // namespace

// Ten adds fill the slots with the tenth current. The eleventh shifts everything down by one,
// dropping Page 1, and stays in slot 10. The back list holds five entries, newest first, although
// nine pages are behind.
TEST(BackForwardTrail, TenSlotsTheEleventhDropsTheOldest) {
    BackForwardTrail trail(Width);
    for (int n = 1; n <= 10; ++n)
        trail.add(Page(n), QString("Page %1").arg(n));
    EXPECT_EQ(trail.current(), 10);
    EXPECT_EQ(trail.slot(1).address, Page(1));
    const auto u = trail.add(Page(11), "Page 11");
    EXPECT_EQ(trail.current(), 10);
    EXPECT_EQ(trail.slot(1).address, Page(2));
    EXPECT_EQ(trail.slot(10).address, Page(11));
    EXPECT_EQ(Addresses(u.back.items), QStringList({Page(10), Page(9), Page(8), Page(7), Page(6)}));
    EXPECT_TRUE(u.forward.items.isEmpty());
    EXPECT_EQ(u.back.toolTip, "Back to: Page 10");
    EXPECT_FALSE(u.forward.enabled);
    EXPECT_EQ(u.forward.toolTip, "Navigate Forward");
}

TEST(BackForwardTrail, RevisitOnlyMovesTheCurrentSlot) {
    BackForwardTrail trail(Width);
    for (int n = 1; n <= 4; ++n)
        trail.add(Page(n), QString("Page %1").arg(n));
    // Page 2 is already in slot 2, so only the current index moves. Its stored title stays "Page
    // 2", and pages 3 and 4 remain ahead as forward entries.
    const auto u = trail.add(Page(2), "Changed title");
    EXPECT_EQ(trail.current(), 2);
    EXPECT_EQ(trail.slot(2).title, "Page 2");
    EXPECT_EQ(trail.slot(4).address, Page(4));
    EXPECT_EQ(Addresses(u.back.items), QStringList({Page(1)}));
    EXPECT_EQ(Addresses(u.forward.items), QStringList({Page(3), Page(4)}));
    EXPECT_EQ(u.forward.toolTip, "Forward to: Page 3");
    EXPECT_TRUE(u.back.enabled);
}

// An empty title is replaced by the address. Sixty x's measure 6000 twips, so the title is cut to
// 24 characters plus "...".
TEST(BackForwardTrail, TitlesShortenedOrTheAddress) {
    BackForwardTrail trail(Width);
    trail.add(Page(1), "");
    trail.add(Page(2), QString(60, u'x'));
    EXPECT_EQ(trail.slot(1).title, Page(1));
    EXPECT_EQ(trail.slot(2).title, QString(24, u'x') + "..."); // 2400 twips of 100 each
    // A fresh trail has nothing behind it: Back is disabled and shows its generic tip.
    const auto first = BackForwardTrail(Width).state();
    EXPECT_FALSE(first.back.enabled);
    EXPECT_EQ(first.back.toolTip, "Navigate Back");
}

class TrailMenus : public MenusTest {};

// Revisiting page 1 leaves Back empty and pages 2 and 3 ahead. Action texts double each "&" so it
// shows literally, but the host's tool tip keeps the single "&".
TEST_F(TrailMenus, DropDownsAndButtonsFollowTheTrail) {
    for (int n = 1; n <= 3; ++n)
        menus().updateTrail(Page(n), QString("T&%1").arg(n));
    menus().updateTrail(Page(1), "T1");
    QMenu* back = menus().backMenu();
    QMenu* forward = menus().forwardMenu();
    ASSERT_TRUE(back && forward);
    EXPECT_TRUE(back->actions().isEmpty());
    ASSERT_EQ(forward->actions().size(), 2);
    EXPECT_EQ(forward->actions().at(0)->text(), "T&&2");
    EXPECT_TRUE(forward->actions().at(0)->shortcut().isEmpty());
    EXPECT_EQ(host->trailButtons["Back"], qMakePair(false, QString("Navigate Back")));
    EXPECT_EQ(host->trailButtons["Forward"], qMakePair(true, QString("Forward to: T&2")));
    // A drop-down item navigates to its page.
    const int id = qvx().itemOfAction(forward->actions().at(1));
    EXPECT_EQ(qvx().itemKey(id), "TBForward");
    qvx().click(id);
    EXPECT_EQ(page.navigations, QStringList({Page(3)}));
}

TEST_F(TrailMenus, BackAndForwardGoWhereTheirTipsSay) {
    // A, B, C, back to B by a link, then D: the trail holds A B C D with D current.
    for (int n : {1, 2, 3, 2, 4})
        menus().updateTrail(Page(n), QString("Page %1").arg(n));
    // After A B C B D, C is directly behind D, so Back's tip names Page 3 and nothing is ahead.
    EXPECT_EQ(host->trailButtons["Back"], qMakePair(true, QString("Back to: Page 3")));
    EXPECT_EQ(menus().backAddress(), Page(3));
    EXPECT_EQ(menus().forwardAddress(), "");
    // Going back records C: B is behind it and D ahead.
    menus().updateTrail(Page(3), "Page 3");
    EXPECT_EQ(menus().backAddress(), Page(2));
    EXPECT_EQ(menus().forwardAddress(), Page(4));
    EXPECT_EQ(host->trailButtons["Forward"], qMakePair(true, QString("Forward to: Page 4")));
}

TEST_F(TrailMenus, RecentPagesOfTheGoNetMenu) {
    const int goNet = menus().popupId("0E");
    // Each item as its caption, "*" when checked, "-" when disabled, and "=" with the text
    // shown when that differs from the caption.
    auto recent = [&] {
        QStringList out;
        for (int id : qvx().children(goNet))
            if (qvx().itemKey(id) == "3C") {
                const QString caption = qvx().itemCaption(id), shown = qvx().action(id)->text();
                out << caption + (qvx().itemChecked(id) ? "*" : "") +
                           (qvx().itemEnabled(id) ? "" : "-") +
                           (shown == caption ? QString() : "=" + shown);
            }
        return out;
    };
    // With no pages there is a single disabled "(Empty)" placeholder.
    EXPECT_EQ(recent(), QStringList({"(Empty)-"}));
    // The entry with no address is skipped and the one with no title shows its address, so two
    // items are placed. Shown texts double "&" and turn the tab into a space.
    QList<AddressBar::RecentPage> pages = {
        {"https://a.example/", "A & B\tCtrl+W"}, {"", "skipped"}, {"https://c.example/", ""}};
    EXPECT_EQ(menus().rebuildRecentPages(pages, 0), 2);
    EXPECT_EQ(recent(), QStringList({"A & B\tCtrl+W*=A && B Ctrl+W", "https://c.example/"}));
    // A tab in the caption gives the action no shortcut.
    EXPECT_TRUE(qvx().action(item("3C"))->shortcut().isEmpty());
    EXPECT_EQ(menus().rebuildRecentPages(pages, 3), 2);
    EXPECT_EQ(recent(), QStringList({"A & B\tCtrl+W=A && B Ctrl+W", "https://c.example/*"}));
    // The items stay below "Recent Pages", after the fixed items.
    const QList<int> children = qvx().children(goNet);
    // Separator "0Es1" sits at position 5, and the recent items follow at 6 and 7.
    EXPECT_EQ(qvx().itemKey(children.at(5)), "0Es1");
    EXPECT_EQ(qvx().itemKey(children.at(6)), "3C");
    qvx().click(children.at(7));
    EXPECT_EQ(page.navigations, QStringList({"https://c.example/"}));
    QList<AddressBar::RecentPage> many;
    for (int n = 1; n <= 20; ++n)
        many.append({Page(n), ""});
    // Twenty pages give fifteen items, so only fifteen are placed.
    EXPECT_EQ(menus().rebuildRecentPages(many, 2), 15);
    pages.clear();
    // Emptying the list brings the placeholder back.
    EXPECT_EQ(menus().rebuildRecentPages(pages, 0), 0);
    EXPECT_EQ(recent(), QStringList({"(Empty)-"}));
}
