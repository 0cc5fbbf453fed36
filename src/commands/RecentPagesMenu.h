#pragma once

#include "navigation/AddressBar.h"

#include <QList>
#include <functional>

class cMenu;

// The recent pages at the end of the GoNet menu (key "3C", below "Recent Pages").
namespace RecentPagesMenu {

constexpr int TitleWidth = 2400; // twips

// Replaces the "3C" items of popup `goNet` by one item per recent page with an address
// (caption: its title shortened to TitleWidth, or the address when it has none; description:
// the address), or "(Empty)" (disabled) when there is none. The page at `currentPosition`
// (1-based; 0 means the first) carries the check mark; every page stays enabled. Returns the
// number of pages added.
int Rebuild(cMenu& menu, int goNet, const QList<AddressBar::RecentPage>& pages, int currentPosition,
            const std::function<int(const QString&)>& measure);

} // namespace RecentPagesMenu
