/*
 * Tests NavigationButtons, which turns toolbar button keys into ToolbarHost calls, builds the
 * Reload, Search and Print drop-down menus into a cMenu and hangs them on a toolbar's buttons. It
 * also tests the pictures ToolbarPictures draws for each button. BuildDropDownMenus runs before
 * AttachDropDownMenus, which looks up each popup by the name PopupName makes from the button key.
 */
#include "toolbars/NavigationButtons.h"
#include "FakeToolbarHost.h"
#include "commands/cMenu.h"
#include "common/FileUtils.h"
#include "support/QtPrinters.h"
#include "toolbars/ToolbarPictures.h"
#include "toolbars/cToolbar.h"

#include <QImage>
#include <QMenu>
#include <gtest/gtest.h>

namespace {

TEST(NavigationButtonsRun, EachKeyReachesTheHost) {
    // Run returns true only for keys it handles; a separator key returns false and makes no call.
    // The checked flag passes through to the panel switches, so WebInfo with false records
    // webInfo:0.
    struct Case {
        const char* key;
        bool checked;
        QStringList calls;
    } cases[] = {
        {"Back", false, {"goBack"}},
        {"Forward", false, {"goForward"}},
        {"Stop", false, {"stopLoading"}},
        {"Home", false, {"navigate:http://home.test/"}},
        {"Search", false, {"navigate:http://search.test/"}},
        {"Print", false, {"print"}},
        {"FullScreen", false, {"enterFullScreen"}},
        {"Normal", false, {"leaveFullScreen"}},
        {"History", false, {"showHistory"}},
        {"Translate!", false, {"showTranslateMenu"}},
        {"MiniBrowser", true, {"miniBrowser:1"}},
        {"WebInfo", false, {"webInfo:0"}},
        {"sep1", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        FakeToolbarHost host;
        EXPECT_EQ(NavigationButtons::Run(host, c.key, c.checked, false, {}), !c.calls.isEmpty());
        EXPECT_EQ(host.calls, c.calls);
    }
}

TEST(NavigationButtonsRun, ReloadGoesToATypedAddressOrRefreshes) {
    // Reload compares the typed address with the last one. If they are equal it refreshes, at
    // level 0 without Shift and level 3 with it. If they differ it navigates to the typed address
    // and records it as the last, with or without Shift.
    struct Case {
        const char *typed, *last;
        bool shift;
        QStringList calls;
    } cases[] = {
        {"http://a.test/", "http://a.test/", false, {"refresh:0"}},
        {"http://a.test/", "http://a.test/", true, {"refresh:3"}},
        {"http://b.test/",
         "http://a.test/",
         true,
         {"navigate:http://b.test/", "setLastAddress:http://b.test/"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        FakeToolbarHost host;
        host.typed = c.typed;
        host.last = c.last;
        NavigationButtons::Run(host, "Reload", false, c.shift, {});
        EXPECT_EQ(host.calls, c.calls);
    }
}

TEST(NavigationButtonsMenus, DropDownMenusHoldTheirItems) {
    cMenu menu;
    // Maps a search site's word to an address; here every word gets one, so every item appears.
    const auto site = [](const QString& word) { return "http://" + word + ".test/"; };
    NavigationButtons::BuildDropDownMenus(menu, site);
    NavigationButtons::BuildDropDownMenus(menu, site); // once only
    // A null caption stands for a separator.
    struct Item {
        const char *caption, *description;
    };
    const QList<std::pair<const char*, QList<Item>>> expected = {
        {"tbReloadButton",
         {{"Full Refresh", "Reload this page from it's Server"},
          {"Refresh if Expired", "Reload this page from it's Server only if it has expired"}}},
        {"tbSearchButton",
         {{"Kelvane Search", "http://search.test/"},
          {"AltaVista", "http://altavista.test/"},
          {"Yahoo", "http://yahoo.test/"},
          {nullptr, ""},
          {"More...", "nic:nav.side(http://engines.test/)"}}},
        {"tbPrintButton", {{"Instant print", "Print this page now"}}},
    };
    for (const auto& [popupName, items] : expected) {
        SCOPED_TRACE(popupName);
        // Popups are found under TB followed by their name, and findItem returns 0 when there is
        // none.
        const int popup = menu.findItem(QStringLiteral("TB") + popupName);
        ASSERT_NE(popup, 0);
        const QList<int> children = menu.children(popup);
        ASSERT_EQ(children.size(), items.size());
        for (int i = 0; i < items.size(); ++i) {
            const int id = children[i];
            if (!items[i].caption) {
                EXPECT_TRUE(menu.isSeparator(id));
                continue;
            }
            EXPECT_EQ(menu.itemCaption(id), items[i].caption);
            EXPECT_EQ(menu.itemDescription(id), items[i].description);
            EXPECT_EQ(menu.itemKey(id).left(2), "TB");
        }
    }
    EXPECT_EQ(menu.itemKey(menu.children(menu.findItem("TBtbPrintButton")).first()), "TBPrint");
}

// A search site without an address is not offered; nor is "More..." without its page.
TEST(NavigationButtonsMenus, SearchSitesWithoutAnAddressAreLeftOut) {
    cMenu menu;
    NavigationButtons::BuildDropDownMenus(menu, [](const QString& word) {
        // Only search and yahoo get addresses. The others, and the More... page, are left out, and
        // so is the separator before it.
        return word == "search" || word == "yahoo" ? "http://" + word + ".test/" : QString();
    });
    QStringList captions;
    for (const int id : menu.children(menu.findItem("TBtbSearchButton")))
        captions << (menu.isSeparator(id) ? "-" : menu.itemCaption(id));
    EXPECT_EQ(captions, (QStringList{"Kelvane Search", "Yahoo"}));
}

TEST(NavigationButtonsMenus, DropDownButtonsGetTheirPopups) {
    cMenu menu;
    // No site has an address, yet the Reload, Search and Print popups still exist. The Back popup
    // is added by hand.
    NavigationButtons::BuildDropDownMenus(menu, [](const QString&) { return QString(); });
    menu.addToolbarPopup("tbBackButton");
    cToolbar bar("t");
    // Fills the bar with the default state's buttons, so each key below has a button to carry a
    // menu.
    NavigationButtons::Fill(bar, ToolbarState::Parse(ToolbarState::Default));
    NavigationButtons::AttachDropDownMenus(bar, menu);
    for (const char* key : {"Back", "Reload", "Search", "Print"}) {
        SCOPED_TRACE(key);
        ASSERT_NE(bar.ButtonMenu(key), nullptr);
        EXPECT_EQ(bar.ButtonMenu(key), menu.toolbarPopup(NavigationButtons::PopupName(key)));
    }
    EXPECT_EQ(bar.ButtonMenu("Forward"), nullptr); // its popup was never made
    EXPECT_EQ(NavigationButtons::PopupName("Forward"), "tbForwardButton");
}

TEST(ToolbarPicturesTest, EveryButtonHasBothSizesDrawn) {
    for (const char* key :
         {"Back", "Forward", "Stop", "Reload", "Home", "Search", "Print", "FullScreen", "History",
          "Translate!", "MiniBrowser", "WebInfo", "Normal"}) {
        SCOPED_TRACE(key);
        // At each size the normal picture must paint more than an eighth of its pixels (72 of 576
        // at 24) and differ from the hot picture.
        for (int size : {24, 16}) {
            const QImage normal = ToolbarPixmap(key, size).toImage();
            ASSERT_EQ(normal.size(), QSize(size, size));
            int painted = 0;
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x)
                    painted += qAlpha(normal.pixel(x, y)) > 0;
            EXPECT_GT(painted, size * size / 8);
            EXPECT_NE(ToolbarPixmap(key, size, true).toImage(), normal);
        }
        EXPECT_FALSE(ToolbarPicture(key).isNull());
    }
    EXPECT_NE(ToolbarPixmap("Back", 24).toImage(), ToolbarPixmap("Forward", 24).toImage());
}

// A button without a picture of its own shows the star pictures "rid_starblue" and, hot,
// "rid_stargold".
TEST(ToolbarPicturesTest, OtherButtonsShowTheStarPictures) {
    for (const bool hot : {false, true}) {
        const QPixmap star = LoadCustomPicture(hot ? QStringLiteral("rid_stargold")
                                                   : QStringLiteral("rid_starblue"));
        ASSERT_FALSE(star.isNull());
        // Both sides are converted to ARGB32 so that a difference in pixel format alone cannot
        // fail the comparison.
        EXPECT_EQ(ToolbarPixmap("Custom", 24, hot).toImage().convertToFormat(QImage::Format_ARGB32),
                  star.toImage().convertToFormat(QImage::Format_ARGB32));
    }
}

} // namespace
