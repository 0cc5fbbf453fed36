// Popup states, status texts of highlighted items, the availability test and the commands the
// rest of the window calls.
#include "commands/AddressBarEditing.h"
#include "commands/MenuCommands.h"
#include "commands/MenuHost.h"
#include "commands/cMenu.h"
#include "common/StartupState.h"
#include "navigation/NicCommand.h"
#include "navigation/UrlUtils.h"
#include "pagecontrol/cBrowser.h"
#include "platform/KVLibrary.h"
#include "platform/KvError.h"
#include "platform/MessageBox.h"
#include "platform/SettingsSchema.h"
#include "platform/SettingsStore.h"

#include <QLineEdit>

// The address is checked in a local copy with CleanMode::Check; the answer gates Edit With
// Scribent, the three View page items, and adding to bookmarks or links.
bool MenuCommands::pageAccepted() const {
    QString url = m_host.mainPage().LocationURL();
    return CleanPageUrl(url, CleanMode::Check);
}

// Each change is filed under m_statePopup, the popup whose state is being set, so that PopupHidden
// re-enables exactly what that popup disabled; enabling an item takes it off that set. A key that
// findItem cannot find (id 0) changes nothing.
void MenuCommands::enableByKey(const QString& key, bool enabled) {
    const int id = m_menu.findItem(key);
    if (!id) return;
    m_menu.setItemEnabled(id, enabled);
    if (enabled)
        m_disabledByState[m_statePopup].remove(id);
    else
        m_disabledByState[m_statePopup].insert(id);
}

// take() removes the popup's set, so a second close of the same popup enables nothing.
void MenuCommands::PopupHidden(int popupId) {
    for (int id : m_disabledByState.take(popupId))
        m_menu.setItemEnabled(id, true);
}

void MenuCommands::logoItemFollowsNavigationToolbar() {
    // Not a state undone when the popup closes: the item has no shortcut.
    const int logo = m_menu.findItem(QStringLiteral("06Kelvane Logo"));
    // The check mark follows the logo bar and the enabled state follows its parent bar: with the
    // Navigation Toolbar hidden, the item stays checked but greyed.
    m_menu.setItemChecked(logo, m_host.barVisible(QStringLiteral("Kelvane Logo")));
    m_menu.setItemEnabled(logo, m_host.barVisible(QStringLiteral("Navigation Toolbar")));
}

// Check marks are not filed under the popup, so they stay after it closes.
void MenuCommands::checkByKey(const QString& key, bool checked) {
    m_menu.setItemChecked(m_menu.findItem(key), checked);
}

// The popup's caption is matched against the table with every '&' removed, e.g. "&Edit" runs
// setEditStates; a popup with any other caption gets no states.
void MenuCommands::InitPopupMenu(int popupId) {
    static const struct {
        const char* caption;
        void (MenuCommands::*set)();
    } popups[] = {
        {"File", &MenuCommands::setFileStates},
        {"Edit", &MenuCommands::setEditStates},
        {"View", &MenuCommands::setViewStates},
        {"GoNet", &MenuCommands::setGoNetStates},
        {"Bookmarks", &MenuCommands::setBookmarksStates},
        {"Web Info", &MenuCommands::setWebInfoStates},
    };
    // This is set before the state method runs, so its disables are filed under this popup.
    m_statePopup = popupId;
    const QString caption = RemoveChar(m_menu.itemCaption(popupId), QStringLiteral("&"));
    for (const auto& popup : popups)
        if (caption == QLatin1String(popup.caption)) (this->*popup.set)();
}

void MenuCommands::setFileStates() {
    cBrowser& page = m_host.mainPage();
    // The page's offline flag is synced from the library's global one first, because the Offline
    // Surfing check mark below reads it back from the page.
    page.setOffline(m_host.library().IsGlobalOffline());
    enableByKey("00Edit With Scribent", pageAccepted());
    const std::pair<const char*, DocumentCommand> commands[] = {
        {"00Save", DocumentCommand::Save},
        {"00Save As", DocumentCommand::SaveAs},
        {"00Print", DocumentCommand::Print},
        {"00Print Preview", DocumentCommand::PrintPreview},
        {"00Page Setup", DocumentCommand::PageSetup}};
    // Each document command is passed to isAvailable as its number in text, the form that goes to
    // the page's QueryCommand.
    for (const auto& [key, id] : commands)
        enableByKey(key, isAvailable(QString::number(static_cast<int>(id))));
    checkByKey("00Offline Surfing", page.Offline());
}

void MenuCommands::setEditStates() {
    const std::pair<const char*, DocumentCommand> commands[] = {
        {"02Cut", DocumentCommand::Cut},
        {"02Copy", DocumentCommand::Copy},
        {"02Paste", DocumentCommand::Paste},
        {"02Delete", DocumentCommand::Delete},
        {"02Select All", DocumentCommand::SelectAll}};
    // With doIt false, editCommand only tests: while the address box has the focus, the box
    // decides, otherwise the page does, so Cut and Paste follow whichever has the focus.
    for (const auto& [key, id] : commands)
        enableByKey(key, editCommand(id, CommandPrompt::Default, false));
    const bool canFind = m_host.mainPage().CanFind();
    enableByKey("02Find in Page", canFind);
    enableByKey("02Find Next", canFind);
}

void MenuCommands::setViewStates() {
    for (const char* bar : {"MenuBar", "Navigation Toolbar", "Kelvane Logo", "Location Toolbar",
                            "Links Toolbar", "StatusBar", "MiniBrowser"})
        checkByKey(QStringLiteral("06") + bar, m_host.barVisible(bar));
    checkByKey("06WebInfo", m_host.webInfoVisible());
    logoItemFollowsNavigationToolbar();
    const bool accepted = pageAccepted();
    enableByKey("04Page Source", accepted);
    enableByKey("04Page Properties", accepted);
    enableByKey("04Last Surfing's Info", accepted);
}

void MenuCommands::setGoNetStates() {
    for (const char* button : {"Back", "Forward", "Stop"})
        enableByKey(QStringLiteral("0E") + button, m_host.toolbarButtonEnabled(button));
}

void MenuCommands::setBookmarksStates() {
    enableByKey("22Add to Bookmarks", isAvailable("add to bookmarks"));
    // The item under the bare code "24" is enabled only when the bookmark store has entries.
    enableByKey("24", isAvailable("edit bookmarks"));
    enableByKey("22Add to Links", isAvailable("add to links"));
}

void MenuCommands::setWebInfoStates() {
    enableByKey("08BookMarks", m_host.bookmarksHaveEntries());
}

// Separators show nothing. For items keyed "2C", the description is cut before its first ".url" in
// any case, so "News.URL" shows "News". A description that IsNicUrl accepts is replaced by
// argument 2 of the command. A disabled item with text gets " (Disabled)", e.g. "Cut (Disabled)".
QString MenuCommands::highlightText(int id, bool enabled, bool isSeparator) const {
    if (isSeparator) return {};
    QString text = m_menu.itemDescription(id);
    if (m_menu.itemKey(id).startsWith(QStringLiteral("2C"))) {
        const qsizetype dot = text.indexOf(QStringLiteral(".url"), 0, Qt::CaseInsensitive);
        if (dot >= 0) text = text.left(dot);
    }
    int kind = 0;
    if (IsNicUrl(text, kind)) {
        // An item shows a command's argument, never the command address itself.
        try {
            text = ParseNicCommand(text, 2);
        } catch (const KvError&) {
            text.clear(); // an argument opened and never closed: nothing to show
        }
    }
    if (!enabled && !text.isEmpty()) text += QStringLiteral(" (Disabled)");
    return text;
}

void MenuCommands::ItemHighlight(int id, bool enabled, bool isSeparator) {
    // The trimming is done here, so highlightText callers get the text as built.
    m_host.setStatusText(highlightText(id, enabled, isSeparator).trimmed());
}

// Text that parses as an integer, e.g. "17", goes to the page's QueryCommand, and only its Enabled
// bit counts. Names are lowercased first, so "Find Next" matches.
bool MenuCommands::isAvailable(const QString& command) {
    bool number = false;
    const int id = command.toInt(&number);
    cBrowser& page = m_host.mainPage();
    if (number)
        return page.QueryCommand(static_cast<DocumentCommand>(id)).testFlag(CommandState::Enabled);
    const QString name = command.toLower();
    if (name == "add to bookmarks" || name == "add to links") return pageAccepted();
    if (name == "find in page" || name == "find next") return page.CanFind();
    if (name == "edit bookmarks") return m_host.bookmarksHaveEntries();
    return false;
}

// The address box takes only the commands AddressBarEditing counts as editing, and only while it
// has the focus; a null text field means false. Otherwise, with doIt false the availability is
// returned. With doIt true, an unavailable command shows an information box and gives false; an
// available one runs through ExecCommand with the prompt and gives true.
bool MenuCommands::editCommand(DocumentCommand command, CommandPrompt prompt, bool doIt) {
    if (AddressBarEditing::IsEditingCommand(command) && m_host.addressHasFocus()) {
        QLineEdit* edit = m_host.addressEdit();
        return edit && AddressBarEditing::Run(*edit, command, doIt);
    }
    const bool available = isAvailable(QString::number(static_cast<int>(command)));
    if (!doIt) return available;
    if (!available) {
        m_host.messages().show(QStringLiteral("This action is cannot be executed at this time.") +
                                   m_host.startup().lineBreak +
                                   QStringLiteral("Please try again later.'"),
                               MessageBox::Information, kTitleInfo);
        return false;
    }
    m_host.mainPage().ExecCommand(command, prompt);
    return true;
}

void MenuCommands::addToBookmarks(const QString& address, const QString& title) {
    // The availability test is always on the current page, even when an address is given.
    if (!isAvailable(QStringLiteral("add to bookmarks"))) return;
    cBrowser& page = m_host.mainPage();
    QString name = title;
    if (name.isEmpty()) name = page.LocationName();
    if (name.isEmpty()) name = QStringLiteral("untitled");
    // The title falls back to the page's location name, then "untitled"; "My%20Page" becomes "My
    // Page".
    name.replace(QStringLiteral("%20"), QStringLiteral(" "));
    // An empty or all-blank address after the fallback adds nothing; the status text appears only
    // when addBookmark reports success.
    const QString url = (address.isEmpty() ? page.LocationURL() : address).trimmed();
    // The status bar says what was added.
    if (!url.isEmpty() && m_host.addBookmark(url, name))
        m_host.setStatusText(QStringLiteral("Added to Bookmarks: ") + name);
}

void MenuCommands::addToLinks() {
    if (isAvailable(QStringLiteral("add to links"))) m_host.addToLinks();
}

bool MenuCommands::setFontSize(int size, bool save) {
    if (size < 0 || size > 4) return false;
    m_host.mainPage().SetTextSize(size);
    // The loop sets all five Fonts items, "0CSize0" to "0CSize4", so only the chosen size stays
    // checked.
    for (int n = 0; n <= 4; ++n)
        checkByKey(QStringLiteral("0CSize") + QString::number(n), n == size);
    if (save) Settings::Write(m_host.library(), Settings::FontSize, m_host.startup().userKey, size);
    return true;
}
