// Click dispatch: the item's key is a two-character menu code and a command name.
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
const QString kWebInfoViews[] = {"BookMarks", "History", "Instructions", "Compare"};
} // namespace

MenuCommands::MenuCommands(cMenu& menu, MenuHost& host) : m_menu(menu), m_host(host) {}

bool MenuCommands::runKey(const QString& key) {
    const int id = m_menu.findItem(key);
    if (!id) return false;
    m_menu.click(id);
    return true;
}

void MenuCommands::Click(int id) {
    try {
        QString key = m_menu.itemKey(id);
        // A key written as "name<tab>extra" names the command before the tab.
        if (const qsizetype tab = key.indexOf(u'\t'); tab >= 0) {
            key = key.left(tab);
            m_menu.setItemKey(id, key);
        }
        const QString code = key.left(2);
        QString name = key.mid(2);
        if (name.isEmpty()) name = m_menu.itemDescription(id);
        cBrowser& page = m_host.mainPage();

        if (code == "00")
            fileCommand(name);
        else if (code == "02")
            editMenuCommand(name);
        else if (code == "04")
            viewCommand(name);
        else if (code == "06")
            toolbarsCommand(id, name);
        else if (code == "08") {
            for (int i = 0; i < 4; ++i)
                if (name == kWebInfoViews[i]) m_host.showWebInfoView(i + 1);
        } else if (code == "0A")
            translate(name);
        else if (code == "0C")
            fontsCommand(name);
        else if (code == "0E") {
            // Esc stops a load, and leaves full screen or theatre mode too.
            if (name == "Stop") m_host.leaveScreenMode();
            if (m_host.toolbarButtonEnabled(name)) m_host.pressToolbarButton(name);
        } else if (code == "22") {
            if (name == "Add to Bookmarks")
                addToBookmarks({}, {});
            else if (name == "Add to Links")
                addToLinks();
        } else if (code == "24") {
            if (isAvailable(QStringLiteral("edit bookmarks"))) m_host.editBookmarks();
        } else if (code == "28" || code == "2A" || code == "3C") {
            if (!name.trimmed().isEmpty()) page.Navigate(name);
        } else if (code == "2C")
            m_host.openFavorite(name);
        else if (code == "2E")
            quorvexCommand(id, name);
        else if (code == "30")
            helpCommand(name);
        else if (code == "32")
            showSitePage(name, false);
        else if (code == "34") {
            KVLibrary& library = m_host.library();
            if (name == "About Kelvane")
                library.ShowAbout(QStringLiteral("Kelvane Browser build ") +
                                  m_host.startup().versionText);
            else if (name == "About KVLibrary")
                library.ShowAbout(QStringLiteral("KVLibrary ") + library.GetLibraryVersion());
        } else if (code == "TB")
            toolbarDropDownCommand(id, name);
    } catch (...) {
        // A failing command leaves the window as it is.
    }
}

void MenuCommands::fileCommand(const QString& name) {
    cBrowser& page = m_host.mainPage();
    if (name == "New Window") {
        m_host.setUserAskedForNewWindow(true);
        const QString blank = m_host.startup().blankPage;
        page.Navigate(blank.isEmpty() ? BuiltinAddresses::BlankPage : blank,
                      NavigateTarget::NewWindow);
    } else if (name == "Open")
        m_host.openLocation();
    else if (name == "Edit With Scribent")
        editWithScribent();
    else if (name == "Save")
        editCommand(DocumentCommand::Save, CommandPrompt::PromptUser, true);
    else if (name == "Save As")
        editCommand(DocumentCommand::SaveAs, CommandPrompt::PromptUser, true);
    else if (name == "Offline Surfing")
        page.setOffline(!page.Offline());
    else if (name == "Print")
        editCommand(DocumentCommand::Print, CommandPrompt::PromptUser, true);
    else if (name == "Print Preview")
        editCommand(DocumentCommand::PrintPreview, CommandPrompt::PromptUser, true);
    else if (name == "Page Setup")
        editCommand(DocumentCommand::PageSetup, CommandPrompt::PromptUser, true);
    else if (name == "Close")
        m_host.closeWindow();
    else if (name == "Exit")
        exitProgram(false);
}

void MenuCommands::exitProgram(bool all) {
    if (all) m_host.broadcastGeneral(GeneralNotice::ExitAll);
    m_host.closeOtherWindows();
    m_host.closeWindow();
}

void MenuCommands::editWithScribent() {
    const StartupState& state = m_host.startup();
    const QString program = state.programFolder + QStringLiteral("scribent.exe");
    if (FileExists(program)) {
        // The address is one argument of its own: nothing in it can reach a shell.
        m_host.startProgram(program, {m_host.mainPage().LocationURL()});
        return;
    }
    m_host.messages().show(QStringLiteral("The Scribent component was not found.") +
                               state.lineBreak + QStringLiteral("Please run Kelvane AutoUpdate."),
                           MessageBox::Information, kTitleError);
}

void MenuCommands::editMenuCommand(const QString& name) {
    static const QHash<QString, DocumentCommand> ids = {{"Cut", DocumentCommand::Cut},
                                                        {"Copy", DocumentCommand::Copy},
                                                        {"Paste", DocumentCommand::Paste},
                                                        {"Delete", DocumentCommand::Delete},
                                                        {"Select All", DocumentCommand::SelectAll}};
    if (ids.contains(name))
        editCommand(ids.value(name), CommandPrompt::Default, true);
    else if (name == "Find in Page" || name == "Find Next") {
        if (isAvailable(name))
            m_host.mainPage().ShowFind(m_host.dialogOwner(), name == "Find Next");
    } else if (name == "Options")
        m_host.showOptions();
}

void MenuCommands::viewCommand(const QString& name) {
    cBrowser& page = m_host.mainPage();
    if (name == "FullScreen")
        m_host.enterFullScreen();
    else if (name == "Theater Mode")
        m_host.enterTheaterMode();
    else if (name == "History")
        m_host.showHistory();
    else if (name == "Page Source")
        page.Navigate(QStringLiteral("view-source:") + page.LocationURL());
    else if (name == "Page Properties")
        page.ShowProperties();
}

void MenuCommands::toolbarsCommand(int id, const QString& name) {
    if (name == "Customize Toolbar") {
        m_host.customizeToolbar();
        return;
    }
    if (name == "Customize Links") {
        m_host.customizeLinks();
        return;
    }
    if (name == "Kelvane Logo" && !m_host.barVisible(QStringLiteral("Navigation Toolbar")))
        return; // disabled while the navigation toolbar is hidden
    const bool visible = !m_menu.itemChecked(id);
    m_menu.setItemChecked(id, visible);
    if (name == "WebInfo")
        m_host.setWebInfoVisible(visible);
    else
        m_host.setBarVisible(name, visible);
    if (name == "Navigation Toolbar" || name == "MenuBar") logoItemFollowsNavigationToolbar();
}

void MenuCommands::fontsCommand(const QString& name) {
    if (name.size() == 5 && name.startsWith(QStringLiteral("Size")) && name[4] >= u'0' &&
        name[4] <= u'4')
        setFontSize(name[4].unicode() - u'0', true);
}

void MenuCommands::translate(const QString& name) {
    KVLibrary& library = m_host.library();
    cBrowser& page = m_host.mainPage();
    const QString address = Translation::TranslateAddress(name, page.LocationURL(),
                                                          Translation::ConfiguredService(library),
                                                          Translation::ConfiguredSite(library));
    if (!address.isEmpty()) page.Navigate(address);
}

void MenuCommands::quorvexCommand(int id, const QString& name) {
    if (name == "AutoUpdate")
        m_host.runAutoUpdate();
    else if (name == "Minimize All")
        m_host.broadcastGeneral(GeneralNotice::MinimizeAll);
    else if (name == "Exit All")
        exitProgram(true);
    else {
        bool number = false;
        name.toInt(&number);
        if (number) openInstalledProgram(id);
    }
}

void MenuCommands::openInstalledProgram(int id) {
    const QString path = m_menu.itemDescription(id);
    if (FileExists(path)) {
        m_host.openWithShell(path);
        return;
    }
    m_host.messages().show(QStringLiteral("An unexpected error has occurred.") +
                               m_host.startup().lineBreak + m_menu.itemCaption(id) +
                               QStringLiteral(" was not found."),
                           MessageBox::Exclamation, kTitleInfo);
    m_menu.setItemEnabled(id, false);
}

void MenuCommands::helpCommand(const QString& name) {
    if (name == "Contents")
        showLocalHelp();
    else if (name == "Release Notes")
        showSitePage(QStringLiteral("releases"), true);
    else if (name == "Report a Bug")
        m_host.library().ReportBug();
}

void MenuCommands::showLocalHelp() {
    const StartupState& state = m_host.startup();
    QString file = state.helpAddress;
    if (file.startsWith(QStringLiteral("file:"), Qt::CaseInsensitive))
        file = QUrl(file).toLocalFile();
    if (!file.isEmpty() && FileExists(file)) {
        m_host.showInWebInfo(QStringLiteral("Help"), QStringLiteral("The Kelvane help file"),
                             QUrl::fromLocalFile(file).toString(), QStringLiteral("help"));
        return;
    }
    const auto answer =
        m_host.messages().show(QStringLiteral("Local help is not available.") + state.lineBreak +
                                   QStringLiteral("Would you like to try the online help files?"),
                               MessageBox::Question, kTitleInfo, MessageBox::YesNo);
    if (answer != MessageBox::AnswerYes) return;
    const QString main = state.siteMain.isEmpty()
                             ? m_host.library().GetSiteAddress(QStringLiteral("main"))
                             : state.siteMain;
    m_host.mainPage().Navigate(main + QStringLiteral("help"));
}

void MenuCommands::showSitePage(const QString& word, bool quietWhenMissing) {
    const QString address = m_host.library().GetSiteAddress(word);
    if (!address.isEmpty()) {
        m_host.showInWebInfo(QStringLiteral("Online Help"), address, address,
                             QStringLiteral("help"));
        return;
    }
    if (quietWhenMissing) return;
    ShowFeatureNotReady(m_host.messages(), m_host.startup().lineBreak);
}

void ShowFeatureNotReady(MessageBox& messages, const QString& lineBreak) {
    messages.show(QStringLiteral("Feature not ready. You may have an outdated") + lineBreak +
                      QStringLiteral("version of Kelvane. Please run AutoUpdate."),
                  MessageBox::Information, QStringLiteral("Kelvane - AutoUpdate"));
}

void MenuCommands::toolbarDropDownCommand(int id, const QString& name) {
    cBrowser& page = m_host.mainPage();
    const QString caption = m_menu.itemCaption(id);
    const QString description = m_menu.itemDescription(id);
    if (name == "Back" || name == "Forward" || name == "Search") {
        if (!description.trimmed().isEmpty()) page.Navigate(description);
    } else if (caption == "Full Refresh")
        page.Refresh2(RefreshLevel::Completely);
    else if (caption == "Refresh if Expired") {
        // As the Reload button: an address typed but not yet gone to is gone to instead.
        const QString typed = m_host.addressText();
        if (typed != m_host.lastAddress()) {
            page.Navigate(typed);
            m_host.setLastAddress(typed);
        } else {
            page.Refresh2(RefreshLevel::IfExpired);
        }
    } else if (caption == "Instant print")
        page.PrintPage(CommandPrompt::DontPromptUser);
}
