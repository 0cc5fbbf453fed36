/*
 * Rebuilds the recent-page items of a popup: every child keyed "3C" is removed, then one data item
 * is added for each page with an address, up to RecentAddresses::Capacity entries, with titles
 * shortened using the caller's measure function.
 */
#include "commands/RecentPagesMenu.h"

#include "commands/cMenu.h"
#include "common/FileUtils.h"

namespace RecentPagesMenu {

int Rebuild(cMenu& menu, int goNet, const QList<AddressBar::RecentPage>& pages, int currentPosition,
            const std::function<int(const QString&)>& measure) {
    const QString key = QStringLiteral("3C");
    for (int id : menu.children(goNet))
        if (menu.itemKey(id) == key) menu.removeItem(id);
    const int current = currentPosition <= 0 ? 1 : currentPosition;
    int count = 0;
    for (int i = 0; i < pages.size() && i < AddressBar::RecentAddresses::Capacity; ++i) {
        const AddressBar::RecentPage& page = pages.at(i);
        if (page.address.isEmpty()) continue;
        const QString title = page.title.isEmpty() ? page.address : page.title;
        bool truncated = false;
        const int id = menu.addDataItem(ShortenText(title, truncated, TitleWidth, false, measure),
                                        page.address, goNet, true, key);
        // i counts skipped pages too, so currentPosition 3 checks the page at index 2 even when an
        // earlier page had no address.
        if (i + 1 == current) menu.setItemChecked(id, true);
        ++count;
    }
    if (count == 0) menu.addItem(QStringLiteral("(Empty)"), QString(), goNet, false, key);
    return count;
}

} // namespace RecentPagesMenu
