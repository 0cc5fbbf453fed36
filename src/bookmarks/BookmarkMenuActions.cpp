/*
 * Builds the fixed part of the Bookmarks menu and turns menu events into results the window acts
 * on. Click maps an item's key and description to a Command, InitPopupMenu and CanAddToBookmarks
 * give the enabled states, and ItemHighlight gives the status text. A key is a two-character code
 * that selects the branch, followed by an optional parameter. None of these functions keeps state;
 * OpenFavorite shows its message through the MessageBox it is given.
 */
#include "bookmarks/BookmarkMenuActions.h"

#include "bookmarks/BookmarkMenuModel.h"
#include "bookmarks/BookmarkRecord.h"
#include "bookmarks/InternetShortcut.h"
#include "navigation/NicCommand.h"
#include "navigation/UrlUtils.h"
#include "platform/KvError.h"
#include "platform/MessageBox.h"

namespace BookmarkMenu {

namespace {
// Only the caption, key and separator flag are set here; FixedItems sets the ids and the submenu
// flags afterwards.
MenuItemSpec fixed(const QString& caption, const QString& key, bool separator = false) {
    MenuItemSpec item;
    item.caption = caption;
    item.key = key;
    item.separator = separator;
    return item;
}
} // namespace

MenuItemSpec MenuBarItem() {
    MenuItemSpec item = fixed(QStringLiteral("&Bookmarks"), MenuKey);
    item.hasChildren = true;
    return item;
}

QList<MenuItemSpec> FixedItems() {
    // The separators get MenuKey plus "s0" to "s3" as keys, and Click maps those to no command.
    QList<MenuItemSpec> items = {
        fixed(QStringLiteral("Add to Bookmarks\tCtrl+D"), MenuKey + "Add to Bookmarks"),
        fixed(QStringLiteral("Edit Bookmarks...\tCtrl+E"), EditKey),
        fixed(QStringLiteral("Add to Links\tCtrl+L"), MenuKey + "Add to Links"),
        fixed(QString(), MenuKey + "s0", true),
        fixed(QStringLiteral("Internet Explorer Favourites"), FavoritesKey),
        fixed(QStringLiteral("Netscape Navigator Bookmarks"), NetscapeKey),
        fixed(QString(), MenuKey + "s1", true),
        fixed(QStringLiteral("Kelvane Bookmarks"), MenuKey + "s2", true),
        fixed(QString(), MenuKey + "s3", true),
    };
    // Ids are the positions in this list, 0 to 8, so items[4] and items[5] are the favourites and
    // Netscape submenus.
    for (int i = 0; i < items.size(); ++i)
        items[i].id = i;
    items[4].hasChildren = items[5].hasChildren = true;
    return items;
}

Command Click(const QString& key, const QString& description) {
    // The first two characters select the branch, and the rest is the parameter. When the key has
    // no rest, the description stands in: key "2C" with description "news.url" gives OpenFavorite
    // with "news.url".
    const QString code = key.left(2);
    QString param = key.mid(2);
    if (param.isEmpty()) param = description;
    if (code == BookmarkMenuModel::Key) {
        // For bookmark items, an empty address, the folder address and the separator address do
        // nothing; any other address is opened.
        if (param.isEmpty() || param == kFolderUrl || param == kSeparatorUrl) return {};
        return {Command::Navigate, param};
    }
    if (code == NetscapeKey) {
        // A Netscape item opens only when its key is the bare code, so the address comes from the
        // description; a key with a suffix does nothing.
        if (key.size() > 2 || param.isEmpty()) return {}; // separators and folders
        return {Command::Navigate, param};
    }
    if (code == FavoritesKey)
        return param.isEmpty() ? Command{} : Command{Command::OpenFavorite, param};
    if (code == EditKey) return {Command::EditBookmarks, {}};
    // Of the MenuKey items, only the two "Add" items give a command; the separators fall through
    // to no command.
    if (code == MenuKey) {
        if (param == QLatin1String("Add to Bookmarks")) return {Command::AddToBookmarks, {}};
        if (param == QLatin1String("Add to Links")) return {Command::AddToLinks, {}};
    }
    return {};
}

bool CanAddToBookmarks(const QString& locationUrl) {
    QString url = locationUrl;
    return CleanPageUrl(url, CleanMode::Check);
}

bool InitPopupMenu(const QString& caption, const QString& locationUrl, int bookmarkCount,
                   PopupState& state) {
    // Ampersands are removed before comparing, so both "&Bookmarks" and "Bookmarks" match; any
    // other caption returns false and leaves `state` untouched.
    if (RemoveChar(caption, QStringLiteral("&")) != QLatin1String("Bookmarks")) return false;
    const bool realPage = CanAddToBookmarks(locationUrl);
    // "Add to Bookmarks" and "Add to Links" follow whether the page is real, and "Edit Bookmarks"
    // needs at least one bookmark.
    state = {realPage, bookmarkCount > 0, realPage};
    return true;
}

QString ItemHighlight(const QString& key, const QString& description, bool enabled,
                      bool separator) {
    if (separator) return {};
    QString text = description;
    // For a favourite, the text from ".url" on is dropped, so "News.url" shows as "News".
    if (key.startsWith(FavoritesKey)) {
        const qsizetype at = text.indexOf(QLatin1String(".url"));
        if (at >= 0) text = text.left(at);
    }
    int kind = 0;
    // A NIC address is shown as ParseNicCommand renders it. If that throws, the text is cleared,
    // so nothing is shown and no " (Disabled)" is added.
    if (IsNicUrl(text, kind)) {
        try {
            text = ParseNicCommand(text, 2);
        } catch (const KvError&) {
            text.clear();
        }
    }
    if (!enabled && !text.isEmpty()) text += QStringLiteral(" (Disabled)");
    return text.trimmed();
}

QString OpenFavorite(const QString& shortcutPath, MessageBox& messages) {
    const QString url = ReadInternetShortcutUrl(shortcutPath);
    // An empty address read from the shortcut counts as a failure: the message is shown and "" is
    // returned.
    if (url.isEmpty())
        messages.show(QStringLiteral("An error occurred while attempting to load this\nIE "
                                     "Bookmark. It will not be navigated to."),
                      MessageBox::Exclamation, kTitleInfo);
    return url;
}

QString AddBookmarkQuestion(const QString& title, const QString& address,
                            const QString& lineBreak) {
    QString text = QStringLiteral("This page asks to add a bookmark:") + lineBreak + lineBreak;
    // The title line is left out when the title is blank; a title that is kept is used untrimmed.
    if (!title.trimmed().isEmpty()) text += title + lineBreak;
    return text + address + lineBreak + lineBreak +
           QStringLiteral("Do you want to add it to your bookmarks?");
}

} // namespace BookmarkMenu
