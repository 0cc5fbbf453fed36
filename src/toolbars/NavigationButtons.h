#pragma once

#include "commands/ToolbarState.h"

#include <QRect>
#include <QString>
#include <functional>

class cMenu;
class cToolbar;
class ToolbarHost;

// The navigation toolbar `tbrMain` and the full-screen toolbar `tbrFullScrn`: their buttons, the
// drop-down menus behind them and what a click on each does.
namespace NavigationButtons {

// Empties the toolbar and adds every table button the layout shows, with the layout's text
// style, tool-tip and equal-width switches.
void Fill(cToolbar& bar, const ToolbarState::Layout& layout);

// The full-screen toolbar's buttons: "Back", "Forward", "Stop", "Reload", a separator "sep" and
// "Normal"; text right of the pictures, Back and Forward disabled, the bar hidden.
void FillFullScreen(cToolbar& bar);

// The drop-down menus of "Reload", "Search" and "Print" in the menu object (popups
// "tbReloadButton", "tbSearchButton", "tbPrintButton", item keys "TB" + button key), built once;
// `siteAddress` gives the address of a site word ("search", "altavista", "yahoo", "engines");
// a search site without an address, or "More..." without "engines", is left out.
void BuildDropDownMenus(cMenu& menu, const std::function<QString(const QString&)>& siteAddress);
// The menu object's popup name of a button's drop-down ("tbBackButton" for "Back").
QString PopupName(const QString& buttonKey);
// Gives every drop-down button of the bar its popup from the menu object (those that exist).
void AttachDropDownMenus(cToolbar& bar, const cMenu& menu);

// What a click on a navigation button does (main or full-screen toolbar). `checked` is the
// button's check state after the click, `shift` whether Shift was held, `button` its screen
// rectangle. Unknown keys do nothing; returns whether the key was known.
bool Run(ToolbarHost& host, const QString& key, bool checked, bool shift, const QRect& button);

} // namespace NavigationButtons
