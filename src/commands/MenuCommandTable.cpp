// The commands of the window's menus by item key.
#include "commands/MenuCommandTable.h"

#include "commands/MenuCommands.h"
#include "commands/MenuHost.h"
#include "commands/Translation.h"
#include "commands/cMenu.h"
#include "common/BuiltinAddresses.h"
#include "common/FileUtils.h"
#include "common/StartupState.h"
#include "pagecontrol/cBrowser.h"
#include "platform/KVLibrary.h"
#include "platform/MessageBox.h"
#include "platform/ShellMessages.h"

#include <QUrl>

namespace {

void openNewWindow(const MenuClick& c) {
    c.host.setUserAskedForNewWindow(true);
    const QString blank = c.host.startup().blankPage;
    c.page.Navigate(blank.isEmpty() ? BuiltinAddresses::BlankPage : blank,
                    NavigateTarget::NewWindow);
}

void editWithScribent(const MenuClick& c) {
    const StartupState& state = c.host.startup();
    const QString program = state.programFolder + QStringLiteral("scribent.exe");
    if (FileExists(program)) {
        // The address is one argument of its own: nothing in it can reach a shell.
        c.host.startProgram(program, {c.page.LocationURL()});
        return;
    }
    c.host.messages().show(QStringLiteral("The Scribent component was not found.") +
                               state.lineBreak + QStringLiteral("Please run Kelvane AutoUpdate."),
                           MessageBox::Information, kTitleError);
}

// A document command of the File menu: it may ask the user first (a file name, a printer).
template <DocumentCommand command> void fileDocumentCommand(const MenuClick& c) {
    c.commands.editCommand(command, CommandPrompt::PromptUser, true);
}

// An editing command: on the focused address box, else on the page.
template <DocumentCommand command> void editingCommand(const MenuClick& c) {
    c.commands.editCommand(command, CommandPrompt::Default, true);
}

// "Find in Page" and "Find Next".
void findInPage(const MenuClick& c) {
    if (c.commands.isAvailable(c.name))
        c.page.ShowFind(c.host.dialogOwner(), c.name == QLatin1String("Find Next"));
}

void closeWindows(const MenuClick& c, bool all) {
    if (all) c.host.broadcastGeneral(GeneralNotice::ExitAll);
    c.host.closeOtherWindows();
    c.host.closeWindow();
}

// The item's check mark inverted; the new state.
bool invertCheck(const MenuClick& c) {
    const bool checked = !c.menu.itemChecked(c.id);
    c.menu.setItemChecked(c.id, checked);
    return checked;
}

// A bar of View > Toolbars shown or hidden by its name.
void toggleBar(const MenuClick& c) {
    if (c.name == QLatin1String("Kelvane Logo") &&
        !c.host.barVisible(QStringLiteral("Navigation Toolbar")))
        return; // disabled while the navigation toolbar is hidden
    c.host.setBarVisible(c.name, invertCheck(c));
    if (c.name == QLatin1String("Navigation Toolbar") || c.name == QLatin1String("MenuBar"))
        c.commands.logoItemFollowsNavigationToolbar();
}

void showPageSource(const MenuClick& c) {
    c.page.Navigate(QStringLiteral("view-source:") + c.page.LocationURL());
}

template <int view> void showWebInfoView(const MenuClick& c) {
    c.host.showWebInfoView(view);
}

// The translate items' names ("enTogr", "frToen") give the languages.
void translatePage(const MenuClick& c) {
    KVLibrary& library = c.host.library();
    const QString address = Translation::TranslateAddress(c.name, c.page.LocationURL(),
                                                          Translation::ConfiguredService(library),
                                                          Translation::ConfiguredSite(library));
    if (!address.isEmpty()) c.page.Navigate(address);
}

template <int size> void setFontSize(const MenuClick& c) {
    c.commands.setFontSize(size, true);
}

// A GoNet item: as a click on the main toolbar's button of the same name.
void pressToolbarButton(const MenuClick& c) {
    if (c.host.toolbarButtonEnabled(c.name)) c.host.pressToolbarButton(c.name);
}

// Esc stops a load, and leaves full screen or theatre mode too.
void stopAndLeaveScreenMode(const MenuClick& c) {
    c.host.leaveScreenMode();
    pressToolbarButton(c);
}

void editBookmarks(const MenuClick& c) {
    if (c.commands.isAvailable(QStringLiteral("edit bookmarks"))) c.host.editBookmarks();
}

// An item whose name is an address (a bookmark, a recent page).
void navigateToName(const MenuClick& c) {
    if (!c.name.trimmed().isEmpty()) c.page.Navigate(c.name);
}

// An installed program of the Quorvex menu: its name is its number, its description its path.
void openInstalledProgram(const MenuClick& c) {
    bool number = false;
    c.name.toInt(&number);
    if (!number) return;
    const QString path = c.menu.itemDescription(c.id);
    if (FileExists(path)) {
        c.host.openWithShell(path);
        return;
    }
    c.host.messages().show(QStringLiteral("An unexpected error has occurred.") +
                               c.host.startup().lineBreak + c.menu.itemCaption(c.id) +
                               QStringLiteral(" was not found."),
                           MessageBox::Exclamation, kTitleInfo);
    c.menu.setItemEnabled(c.id, false);
}

void showLocalHelp(const MenuClick& c) {
    const StartupState& state = c.host.startup();
    QString file = state.helpAddress;
    if (file.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive))
        file = QUrl(file).toLocalFile();
    if (!file.isEmpty() && FileExists(file)) {
        c.host.showInWebInfo(QStringLiteral("Help"), QStringLiteral("The Kelvane help file"),
                             QUrl::fromLocalFile(file).toString(), QStringLiteral("help"));
        return;
    }
    const auto answer =
        c.host.messages().show(QStringLiteral("Local help is not available.") + state.lineBreak +
                                   QStringLiteral("Would you like to try the online help files?"),
                               MessageBox::Question, kTitleInfo, MessageBox::YesNo);
    if (answer != MessageBox::AnswerYes) return;
    const QString main = state.siteMain.isEmpty()
                             ? c.host.library().GetSiteAddress(QStringLiteral("main"))
                             : state.siteMain;
    c.page.Navigate(main + QStringLiteral("help"));
}

// The message for a help page this version has no address for.
void showFeatureNotReady(MessageBox& messages, const QString& lineBreak) {
    messages.show(QStringLiteral("Feature not ready. You may have an outdated") + lineBreak +
                      QStringLiteral("version of Kelvane. Please run AutoUpdate."),
                  MessageBox::Information, QStringLiteral("Kelvane - AutoUpdate"));
}

// A page of the program's site by its word, in the side panel.
void showSitePage(const MenuClick& c, const QString& word, bool quietWhenMissing) {
    const QString address = c.host.library().GetSiteAddress(word);
    if (!address.isEmpty()) {
        c.host.showInWebInfo(QStringLiteral("Online Help"), address, address,
                             QStringLiteral("help"));
        return;
    }
    if (quietWhenMissing) return;
    showFeatureNotReady(c.host.messages(), c.host.startup().lineBreak);
}

void showAboutKelvane(const MenuClick& c) {
    c.host.library().ShowAbout(QStringLiteral("Kelvane Browser build ") +
                               c.host.startup().versionText);
}

void showAboutLibrary(const MenuClick& c) {
    KVLibrary& library = c.host.library();
    library.ShowAbout(QStringLiteral("KVLibrary ") + library.GetLibraryVersion());
}

// An item of the Back, Forward or Search button's drop-down: its description is the address.
void navigateToDescription(const MenuClick& c) {
    const QString description = c.menu.itemDescription(c.id);
    if (!description.trimmed().isEmpty()) c.page.Navigate(description);
}

// The other drop-down items run by their caption.
void runDropDownItem(const MenuClick& c) {
    const QString caption = c.menu.itemCaption(c.id);
    if (caption == QLatin1String("Full Refresh")) {
        c.page.Refresh2(RefreshLevel::Completely);
    } else if (caption == QLatin1String("Refresh if Expired")) {
        // As the Reload button: an address typed but not yet gone to is gone to instead.
        const QString typed = c.host.addressText();
        if (typed != c.host.lastAddress()) {
            c.page.Navigate(typed);
            c.host.setLastAddress(typed);
        } else {
            c.page.Refresh2(RefreshLevel::IfExpired);
        }
    } else if (caption == QLatin1String("Instant print")) {
        c.page.PrintPage(CommandPrompt::DontPromptUser);
    }
}

// Every menu's commands. An item's key is its menu's two-character code and its command name;
// a row with the code alone runs every item of that menu that has no row of its own.
const struct {
    const char* key;
    MenuHandler run;
} kCommands[] = {
    // File
    {"00New Window", openNewWindow},
    {"00Open", [](const MenuClick& c) { c.host.openLocation(); }},
    {"00Edit With Scribent", editWithScribent},
    {"00Save", fileDocumentCommand<DocumentCommand::Save>},
    {"00Save As", fileDocumentCommand<DocumentCommand::SaveAs>},
    {"00Offline Surfing", [](const MenuClick& c) { c.page.setOffline(!c.page.Offline()); }},
    {"00Print", fileDocumentCommand<DocumentCommand::Print>},
    {"00Print Preview", fileDocumentCommand<DocumentCommand::PrintPreview>},
    {"00Page Setup", fileDocumentCommand<DocumentCommand::PageSetup>},
    {"00Close", [](const MenuClick& c) { c.host.closeWindow(); }},
    {"00Exit", [](const MenuClick& c) { closeWindows(c, false); }},
    // Edit
    {"02Cut", editingCommand<DocumentCommand::Cut>},
    {"02Copy", editingCommand<DocumentCommand::Copy>},
    {"02Paste", editingCommand<DocumentCommand::Paste>},
    {"02Delete", editingCommand<DocumentCommand::Delete>},
    {"02Select All", editingCommand<DocumentCommand::SelectAll>},
    {"02Find in Page", findInPage},
    {"02Find Next", findInPage},
    {"02Options", [](const MenuClick& c) { c.host.showOptions(); }},
    // View ("Last Surfing's Info" has no command in this version)
    {"04FullScreen", [](const MenuClick& c) { c.host.enterFullScreen(); }},
    {"04Theater Mode", [](const MenuClick& c) { c.host.enterTheaterMode(); }},
    {"04History", [](const MenuClick& c) { c.host.showHistory(); }},
    {"04Page Source", showPageSource},
    {"04Page Properties", [](const MenuClick& c) { c.page.ShowProperties(); }},
    // View > Toolbars
    {"06Customize Toolbar", [](const MenuClick& c) { c.host.customizeToolbar(); }},
    {"06Customize Links", [](const MenuClick& c) { c.host.customizeLinks(); }},
    {"06WebInfo", [](const MenuClick& c) { c.host.setWebInfoVisible(invertCheck(c)); }},
    {"06", toggleBar},
    // View > Web Info
    {"08BookMarks", showWebInfoView<1>},
    {"08History", showWebInfoView<2>},
    {"08Instructions", showWebInfoView<3>},
    {"08Compare", showWebInfoView<4>},
    // View > Translate Page
    {"0A", translatePage},
    // View > Fonts ("Size" and "Select" have no command)
    {"0CSize0", setFontSize<0>},
    {"0CSize1", setFontSize<1>},
    {"0CSize2", setFontSize<2>},
    {"0CSize3", setFontSize<3>},
    {"0CSize4", setFontSize<4>},
    // GoNet, with its recent pages
    {"0EStop", stopAndLeaveScreenMode},
    {"0E", pressToolbarButton},
    {"3C", navigateToName},
    // Bookmarks, with the bookmarks and the imported bookmarks and favourites in it
    {"22Add to Bookmarks", [](const MenuClick& c) { c.commands.addToBookmarks({}, {}); }},
    {"22Add to Links", [](const MenuClick& c) { c.commands.addToLinks(); }},
    {"24", editBookmarks},
    {"28", navigateToName},
    {"2A", navigateToName},
    {"2C", [](const MenuClick& c) { c.host.openFavorite(c.name); }},
    // Quorvex
    {"2EAutoUpdate", [](const MenuClick& c) { c.host.runAutoUpdate(); }},
    {"2EMinimize All",
     [](const MenuClick& c) { c.host.broadcastGeneral(GeneralNotice::MinimizeAll); }},
    {"2EExit All", [](const MenuClick& c) { closeWindows(c, true); }},
    {"2E", openInstalledProgram},
    // Help, its Online Help pages by word and its About boxes
    {"30Contents", showLocalHelp},
    {"30Release Notes",
     [](const MenuClick& c) { showSitePage(c, QStringLiteral("releases"), true); }},
    {"30Report a Bug", [](const MenuClick& c) { c.host.library().ReportBug(); }},
    {"32", [](const MenuClick& c) { showSitePage(c, c.name, false); }},
    {"34About Kelvane", showAboutKelvane},
    {"34About KVLibrary", showAboutLibrary},
    // The drop-down menus of the toolbar buttons
    {"TBBack", navigateToDescription},
    {"TBForward", navigateToDescription},
    {"TBSearch", navigateToDescription},
    {"TB", runDropDownItem},
};

} // namespace

MenuHandler FindMenuHandler(const QString& code, const QString& name) {
    MenuHandler wholeMenu = nullptr;
    for (const auto& row : kCommands) {
        const QLatin1String key(row.key);
        if (code != key.left(2)) continue;
        if (key.size() == 2)
            wholeMenu = row.run;
        else if (name == key.mid(2))
            return row.run;
    }
    return wholeMenu;
}
