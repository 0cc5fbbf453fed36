/*
 * Builds the navigation and full-screen toolbars from the ToolbarState button table, fills the
 * menu object's drop-down popups for Reload, Search and Print, hands those popups to drop-down
 * buttons, and turns a button key into a call on the ToolbarHost. Fill and FillFullScreen rebuild
 * a bar from empty, so they can be run again on every apply. BuildDropDownMenus has to run before
 * AttachDropDownMenus, because attaching only finds popups that already exist in the menu object.
 * Run makes every click decision and leaves the host only the actions.
 */
#include "toolbars/NavigationButtons.h"

#include "commands/cMenu.h"
#include "toolbars/ToolbarHost.h"
#include "toolbars/ToolbarPictures.h"
#include "toolbars/cToolbar.h"

namespace NavigationButtons {

// Rebuilding from empty keeps a second apply from stacking buttons. layout.buttons is read by
// table index, so the layout's switches must line up one to one with the table entries.
void Fill(cToolbar& bar, const ToolbarState::Layout& layout) {
    bar.RemoveAllButtons();
    bar.setTextStyle(layout.textStyle());
    bar.setShowTips(layout.toolTips);
    bar.setEqualWidth(layout.equalWidth);
    const auto& table = ToolbarState::NavigationButtons();
    for (size_t i = 0; i < table.size(); ++i) {
        if (!layout.buttons[i]) continue;
        const ToolbarState::NavigationButton& b = table[i];
        // Separators get a null icon; every other entry gets its drawn picture by key.
        bar.AddButton(b.key, b.caption, b.toolTip, int(b.style),
                      b.style == ToolbarState::Separator ? QIcon() : ToolbarPicture(b.key));
    }
}

void FillFullScreen(cToolbar& bar) {
    bar.RemoveAllButtons();
    // Text style 2 is fixed here rather than taken from a layout, so the user's layout never
    // reaches this bar.
    bar.setTextStyle(2);
    const auto& table = ToolbarState::NavigationButtons();
    // The first four table entries give the buttons, all Plain, so none carries a drop-down even
    // where its main-toolbar twin has one.
    for (size_t i = 0; i < 4; ++i)
        bar.AddButton(table[i].key, table[i].caption, table[i].toolTip, cToolbar::Plain,
                      ToolbarPicture(table[i].key));
    bar.AddButton("sep", {}, {}, cToolbar::Separator);
    bar.AddButton("Normal", "Normal", "Return to Normal screen", cToolbar::Plain,
                  ToolbarPicture("Normal"));
    // Back and Forward start disabled until their enabled state is set from outside.
    bar.setButtonEnabled("Back", false);
    bar.setButtonEnabled("Forward", false);
    bar.hide();
}

QString PopupName(const QString& buttonKey) {
    return QStringLiteral("tb") + buttonKey + QStringLiteral("Button");
}

void BuildDropDownMenus(cMenu& menu, const std::function<QString(const QString&)>& siteAddress) {
    struct Item {
        const char* button;
        const char* caption;
        QString description;
    };
    // The engines address is read once and serves both as the gate for "More..." and inside its
    // command.
    const QString engines = siteAddress("engines");
    QList<Item> items = {
        {"Reload", "Full Refresh", "Reload this page from it's Server"},
        {"Reload", "Refresh if Expired",
         "Reload this page from it's Server only if it has expired"},
    };
    // A search site without an address is not offered.
    for (const auto& [caption, word] :
         {std::pair{"Kelvane Search", "search"}, std::pair{"AltaVista", "altavista"},
          std::pair{"Yahoo", "yahoo"}}) {
        const QString address = siteAddress(QString::fromLatin1(word));
        // For a site that is offered, the description field holds its address. If "yahoo" gives "
        // ", that trims to empty and Yahoo is left out.
        if (!address.trimmed().isEmpty()) items.append({"Search", caption, address});
    }
    if (!engines.trimmed().isEmpty()) {
        // A null caption marks a separator and is turned into cMenu's separator marker below.
        items.append({"Search", nullptr, {}});
        items.append({"Search", "More...", "nic:nav.side(" + engines + ")"});
    }
    items.append({"Print", "Instant print", "Print this page now"});
    for (const char* button : {"Reload", "Search", "Print"}) {
        const int popup = menu.addToolbarPopup(PopupName(button));
        // A popup that already has children is skipped whole, so a rerun adds no duplicates but
        // also picks up no changed site addresses.
        if (!menu.children(popup).isEmpty()) continue; // built already
        for (const Item& item : items) {
            // Items are matched by button key, so each popup gets only its own items, in list
            // order.
            if (qstrcmp(item.button, button) != 0) continue;
            const QString caption =
                item.caption ? QString::fromUtf8(item.caption) : cMenu::separatorMarker();
            menu.addItem(caption, item.description, popup, true,
                         QStringLiteral("TB") + QString::fromLatin1(button));
        }
    }
}

// Only DropDown-styled buttons are looked at; one whose popup does not exist is left without a
// menu.
void AttachDropDownMenus(cToolbar& bar, const cMenu& menu) {
    for (const QString& key : bar.ButtonKeys())
        if (bar.ButtonStyle(key) == cToolbar::DropDown)
            if (QMenu* popup = menu.toolbarPopup(PopupName(key))) bar.setButtonMenu(key, popup);
}

bool Run(ToolbarHost& host, const QString& key, bool checked, bool shift, const QRect& button) {
    if (key == u"Back") {
        host.goBack();
    } else if (key == u"Forward") {
        host.goForward();
    } else if (key == u"Stop") {
        host.stopLoading();
    } else if (key == u"Reload") {
        // A differing address text wins over a refresh: with "a" last visited and "b" typed, the
        // click loads "b" and records it. With equal text the page is refreshed, and Completely
        // only while Shift is held.
        const QString typed = host.addressText();
        if (typed != host.lastAddress()) {
            host.navigate(typed);
            host.setLastAddress(typed);
        } else {
            host.refresh(shift ? RefreshLevel::Completely : RefreshLevel::Normal);
        }
    } else if (key == u"Home") {
        host.navigate(host.homeAddress());
    } else if (key == u"Search") {
        host.navigate(host.searchAddress());
    } else if (key == u"Print") {
        host.print();
    } else if (key == u"FullScreen") {
        host.enterFullScreen();
    } else if (key == u"Normal") {
        host.leaveFullScreen();
    } else if (key == u"History") {
        host.showHistory();
    } else if (key == u"Translate!") {
        host.showTranslateMenu(button);
    } else if (key == u"MiniBrowser") {
        host.setMiniBrowserVisible(checked);
    } else if (key == u"WebInfo") {
        host.setWebInfoVisible(checked);
    } else {
        // Unknown keys make no host call and report false.
        return false;
    }
    return true;
}

} // namespace NavigationButtons
