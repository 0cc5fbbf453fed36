/*
 * Maps each lower-case command name to a handler that acts on the page, host, library or messages
 * passed in NicCall. FindNicCommand looks a name up, and its row also holds the question for
 * commands a page must ask for. Handlers return true except when a reload level fails to parse or
 * a program cannot be started.
 */
#include "navigation/NicCommandTable.h"

#include "common/StartupState.h"
#include "navigation/AddressBar.h"
#include "navigation/NicCommands.h"
#include "navigation/NicHost.h"
#include "pagecontrol/cBrowser.h"
#include "platform/KVLibrary.h"
#include "platform/MessageBox.h"

#include <QFile>

namespace {
// Indexed by the winfo.activate argument minus one.
const QString kViewNames[] = {QStringLiteral("BookMarks"), QStringLiteral("History"),
                              QStringLiteral("Instructions"), QStringLiteral("Compare")};

bool showTestMessage(const NicCall& c) {
    c.messages.show(QStringLiteral("test ok"), MessageBox::Information, kTitleInfo);
    return true;
}

bool navigateToArgument(const NicCall& c) {
    // nav.main and surf.to both navigate to the argument as given.
    c.page.Navigate(c.argument);
    return true;
}

bool navigateToErrorPage(const NicCall& c) {
    // The argument is appended to the main site's address plus "err_codes/", with the "#nb"
    // anchor.
    c.page.Navigate(c.library.GetSiteAddress("main") + "err_codes/" + c.argument + "#nb");
    return true;
}

bool navigateToSearch(const NicCall& c) {
    c.page.Navigate(c.state.siteSearch);
    return true;
}

bool navigateHome(const NicCall& c) {
    c.page.Navigate(c.state.siteMain);
    return true;
}

bool pressBack(const NicCall& c) {
    // Presses Back only when the host has it enabled.
    if (c.host.backButtonEnabled()) c.host.pressBackButton();
    return true;
}

bool searchTheWeb(const NicCall& c) {
    c.page.Navigate(
        AddressBar::SearchRequest(c.state.siteSearch, c.argument, c.state.searchRequest));
    return true;
}

bool runSynchronize(const NicCall& c) {
    c.host.runSynchronize();
    return true;
}

bool showInternetOptions(const NicCall& c) {
    c.host.showInternetOptions();
    return true;
}

bool addBookmarkAfterAsking(const NicCall& c) {
    // `asked` means the user already agreed, so the question is skipped; otherwise only Yes adds
    // the page.
    if (c.asked || c.messages.show(QStringLiteral("Add the current page to Kelvane bookmarks?"),
                                   MessageBox::Question, kTitleInfo,
                                   MessageBox::YesNo) == MessageBox::AnswerYes)
        c.host.addCurrentPageToBookmarks();
    return true;
}

bool addBookmark(const NicCall& c) {
    c.host.addCurrentPageToBookmarks();
    return true;
}

// Runs the program line without a shell, after asking unless the user has already agreed.
bool runProgram(const NicCall& c) {
    const QString line = c.argument.trimmed();
    // An empty or blank argument does nothing and still counts as handled.
    if (line.isEmpty()) return true;
    const QString br = c.state.lineBreak;
    // Any answer but Yes cancels without starting anything.
    if (!c.asked && c.messages.show(br + "The following application will be executed: " +
                                        c.argument + br + br + "Continue?",
                                    MessageBox::NoIcon,
                                    QStringLiteral("External window application execution request"),
                                    MessageBox::YesNo) != MessageBox::AnswerYes)
        return true;
    // The first word is the program and the rest are its arguments, so "app -x y" starts "app"
    // with -x and y.
    const QStringList words = SplitCommandLine(line);
    return !words.isEmpty() && c.host.startProgram(words.first(), words.mid(1));
}

bool activateWebInfoView(const NicCall& c) {
    bool ok = false;
    const int view = c.argument.toInt(&ok);
    // Only a single digit from 1 to 4 counts: "2" runs "08History", while "02" or "5" does
    // nothing.
    if (ok && view >= 1 && view <= 4 && c.argument.size() == 1)
        c.host.runMenuCommand("08" + kViewNames[view - 1]);
    return true;
}

bool showBesideInWebInfo(const NicCall& c) {
    c.host.showInWebInfo(QStringLiteral("Web Info"), c.argument,
                         CurrentPageFolder(c.page) + c.argument, QStringLiteral("normal"));
    return true;
}

bool showInWebInfo(const NicCall& c) {
    // Unlike nav.winfo, the argument is used as the full address.
    c.host.showInWebInfo(QStringLiteral("Web Info"), c.argument, c.argument, QString());
    return true;
}

bool hideWebInfo(const NicCall& c) {
    c.host.hideWebInfo();
    return true;
}

bool navigateAndHideWebInfo(const NicCall& c) {
    c.page.Navigate(c.argument);
    c.host.hideWebInfo();
    return true;
}

bool reload(const NicCall& c) {
    c.page.Refresh();
    return true;
}

// The argument is the reload level, a number.
bool reloadAtLevel(const NicCall& c) {
    bool ok = false;
    const int level = c.argument.trimmed().toInt(&ok);
    // The trimmed number is cast to RefreshLevel; a non-number refreshes nothing and returns
    // false.
    if (ok) c.page.Refresh2(static_cast<RefreshLevel>(level));
    return ok;
}

bool repaint(const NicCall& c) {
    c.host.repaintMainPage();
    return true;
}

bool displayMessage(const NicCall& c) {
    // The page's own text is shown, with a title saying the page asked for it.
    c.messages.show(c.argument, MessageBox::Information,
                    kTitleInfo + ":''This page asked me to display this message''");
    return true;
}

bool showIcqForm(const NicCall& c) {
    c.host.showIcqForm();
    return true;
}

bool sayTranslationNotReady(const NicCall& c) {
    c.messages.show(QStringLiteral("Internal translation commands not ready."),
                    MessageBox::Information, kTitleInfo);
    return true;
}

bool navigateToUpdate(const NicCall& c) {
    // The version text becomes a folder under the update site, ending in "/".
    c.page.Navigate(c.library.GetSiteAddress("update") + c.state.versionText + "/");
    return true;
}

// Only where a channel site is configured: there is none by default.
bool navigateToChannel(const NicCall& c) {
    const QString base = c.library.GetSiteAddress("base");
    if (!base.isEmpty()) c.page.Navigate("http://" + c.argument + "." + base);
    return true;
}

bool reportBug(const NicCall& c) {
    c.library.ReportBug();
    return true;
}

bool showVersionHistory(const NicCall& c) {
    const QString file = c.state.programFolder + "Whatsnew.txt";
    // The history is shown from the program folder in the side panel when the file exists;
    // otherwise the about box says it is missing.
    if (QFile::exists(file))
        c.host.showInWebInfo(QStringLiteral("Version History"), QStringLiteral(" "),
                             "file://" + file, QStringLiteral("big"));
    else
        c.library.ShowAbout(QStringLiteral("version history file not found"));
    return true;
}

bool showVersion(const NicCall& c) {
    c.messages.show("Kelvane Internal Commands" + c.state.lineBreak + "Version1.1",
                    MessageBox::Information, kTitleInfo);
    return true;
}

bool sayListNotReady(const NicCall& c) {
    c.messages.show(QStringLiteral("This feature is not yet ready."), MessageBox::Information,
                    kTitleInfo);
    return true;
}

// Every plain command: its name, its handler and, for the commands a web page must ask for, what
// the question says it does.
const NicCommandRow kCommands[] = {
    {"test", showTestMessage, nullptr},
    {"nav.main", navigateToArgument, nullptr},
    {"surf.to", navigateToArgument, nullptr},
    {"nav.err", navigateToErrorPage, nullptr},
    {"nav.search", navigateToSearch, nullptr},
    {"nav.home", navigateHome, nullptr},
    {"nav.back.main", pressBack, nullptr},
    {"do.websearch", searchTheWeb, nullptr},
    {"options.showsyncronize", runSynchronize, "start the file synchronization program"},
    {"options.showinternet", showInternetOptions, "open the network settings of your desktop"},
    {"bookmarks.addnew", addBookmarkAfterAsking, "add the current page to your Kelvane bookmarks"},
    {"bookmarks.addnew.noprompt", addBookmark, "add the current page to your Kelvane bookmarks"},
    {"surf.shell", runProgram, "run this program: %1"},
    {"winfo.activate", activateWebInfoView, nullptr},
    {"nav.winfo", showBesideInWebInfo, nullptr},
    {"nav.side", showInWebInfo, nullptr},
    {"hide.side", hideWebInfo, nullptr},
    {"nav.main2", navigateAndHideWebInfo, nullptr},
    {"reload.main", reload, nullptr},
    {"reload2.main", reloadAtLevel, nullptr},
    {"refresh.main", repaint, nullptr},
    {"msg.display", displayMessage, nullptr},
    {"icq.form.display", showIcqForm, nullptr},
    {"translate.page", sayTranslationNotReady, nullptr},
    {"translate.frame", sayTranslationNotReady, nullptr},
    {"browser.update", navigateToUpdate, nullptr},
    {"browserurl.channel", navigateToChannel, nullptr},
    {"bug.report", reportBug, nullptr},
    {"browser_ver.history", showVersionHistory, nullptr},
    {"version", showVersion, nullptr},
    {"list", sayListNotReady, nullptr},
};

} // namespace

const NicCommandRow* FindNicCommand(const QString& command) {
    // Takes the first exact, case-sensitive match. ParseNicCommand lower-cases names, so the
    // lower-case table matches, and unknown names give null.
    for (const NicCommandRow& row : kCommands)
        if (command == QLatin1String(row.name)) return &row;
    return nullptr;
}

QString CurrentPageFolder(cBrowser& page) {
    const QString url = page.LocationURL();
    return url.left(url.size() - page.LocationFile().size());
}
