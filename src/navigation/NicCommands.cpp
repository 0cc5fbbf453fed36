#include "navigation/NicCommands.h"

#include "common/StartupState.h"
#include "navigation/AddressBar.h"
#include "navigation/NicCommand.h"
#include "navigation/NicHost.h"
#include "navigation/UrlUtils.h"
#include "platform/KVLibrary.h"
#include "platform/KvError.h"
#include "platform/MessageBox.h"
#include "pagecontrol/cBrowser.h"

#include <QFile>
#include <QUrl>

namespace {
const QString kViewNames[] = {QStringLiteral("BookMarks"), QStringLiteral("History"),
                              QStringLiteral("Instructions"), QStringLiteral("Compare")};

// The folder of the main page: its address without its last part.
QString currentFolder(cBrowser& page) {
    const QString url = page.LocationURL();
    return url.left(url.size() - page.LocationFile().size());
}

// What a command that changes the user's data or starts a program does, in the words of the
// question a web page's request gets; empty for the commands every page may send.
QString guardedAction(const QString& command, const QString& argument) {
    if (command == "bookmarks.addnew" || command == "bookmarks.addnew.noprompt")
        return QStringLiteral("add the current page to your Kelvane bookmarks");
    if (command == "surf.shell") return "run this program: " + argument.trimmed();
    if (command == "options.showinternet")
        return QStringLiteral("open the network settings of your desktop");
    if (command == "options.showsyncronize")
        return QStringLiteral("start the file synchronization program");
    return {};
}

// False when a page that may not run the command unasked sent it and the user said No.
// `asked` tells the command that the user has already agreed.
bool allowedBySender(const QString& command, const QString& argument,
                     const cBrowser::Sender& sender, NicHost& host, bool& asked) {
    asked = false;
    if (IsTrustedCommandSender(sender)) return true;
    const QString action = guardedAction(command, argument);
    if (action.isEmpty()) return true;
    // A program line that is empty runs nothing: nothing to ask about.
    if (command == "surf.shell" && argument.trimmed().isEmpty()) return false;
    const QString br = host.startup().lineBreak;
    const QString who = (sender.fromFrame ? QStringLiteral("A frame in the web page ")
                                          : QStringLiteral("The web page ")) +
                        CommandSenderSite(sender.address);
    asked = true;
    return host.messages().show(who + " asks to " + action + "." + br + br + "Allow it?",
                                MessageBox::Question, kTitleInfo, MessageBox::YesNo,
                                MessageBox::DefaultSecond) == MessageBox::AnswerYes;
}

void runCommand(const QString& command, const QString& argument, NicHost& host,
                const cBrowser::Sender& sender) {
    cBrowser& page = host.mainPage();
    KVLibrary& library = host.library();
    MessageBox& messages = host.messages();
    const StartupState& state = host.startup();
    const QString br = state.lineBreak;
    bool asked = false;
    if (!allowedBySender(command, argument, sender, host, asked)) return;

    if (command == "test") {
        messages.show(QStringLiteral("test ok"), MessageBox::Information, kTitleInfo);
    } else if (command == "nav.main" || command == "surf.to") {
        page.Navigate(argument);
    } else if (command == "nav.err") {
        page.Navigate(library.GetSiteAddress("main") + "err_codes/" + argument + "#nb");
    } else if (command == "nav.search") {
        page.Navigate(state.siteSearch);
    } else if (command == "nav.home") {
        page.Navigate(state.siteMain);
    } else if (command == "nav.back.main") {
        if (host.backButtonEnabled()) host.pressBackButton();
    } else if (command == "do.websearch") {
        page.Navigate(AddressBar::SearchRequest(state.siteSearch, argument, state.searchRequest));
    } else if (command == "options.showsyncronize") {
        host.runSynchronize();
    } else if (command == "options.showinternet") {
        host.showInternetOptions();
    } else if (command == "bookmarks.addnew") {
        if (asked || messages.show(QStringLiteral("Add the current page to Kelvane bookmarks?"),
                                   MessageBox::Question, kTitleInfo,
                                   MessageBox::YesNo) == MessageBox::AnswerYes)
            host.addCurrentPageToBookmarks();
    } else if (command == "bookmarks.addnew.noprompt") {
        host.addCurrentPageToBookmarks();
    } else if (command == "surf.shell") {
        const QString line = argument.trimmed();
        if (line.isEmpty()) return;
        if (!asked && messages.show(br + "The following application will be executed: " + argument +
                                        br + br + "Continue?",
                                    MessageBox::NoIcon,
                                    QStringLiteral("External window application execution request"),
                                    MessageBox::YesNo) != MessageBox::AnswerYes)
            return;
        const QStringList words = SplitCommandLine(line);
        if (words.isEmpty()) throw KvError(5, QStringLiteral("Invalid procedure call or argument"));
        if (!host.startProgram(words.first(), words.mid(1)))
            throw KvError(53, QStringLiteral("File not found"));
    } else if (command == "winfo.activate") {
        bool ok = false;
        const int view = argument.toInt(&ok);
        if (ok && view >= 1 && view <= 4 && argument.size() == 1)
            host.runMenuCommand("08" + kViewNames[view - 1]);
    } else if (command == "nav.winfo") {
        host.showInWebInfo(QStringLiteral("Web Info"), argument, currentFolder(page) + argument,
                           QStringLiteral("normal"));
    } else if (command == "nav.side") {
        host.showInWebInfo(QStringLiteral("Web Info"), argument, argument, QString());
    } else if (command == "hide.side") {
        host.hideWebInfo();
    } else if (command == "nav.main2") {
        page.Navigate(argument);
        host.hideWebInfo();
    } else if (command == "reload.main") {
        page.Refresh();
    } else if (command == "reload2.main") {
        bool ok = false;
        const int level = argument.trimmed().toInt(&ok);
        if (!ok) throw KvError(13, QStringLiteral("Type mismatch"));
        page.Refresh2(static_cast<RefreshLevel>(level));
    } else if (command == "refresh.main") {
        host.repaintMainPage();
    } else if (command == "msg.display") {
        messages.show(argument, MessageBox::Information,
                      kTitleInfo + ":''This page asked me to display this message''");
    } else if (command == "icq.form.display") {
        host.showIcqForm();
    } else if (command == "translate.page" || command == "translate.frame") {
        messages.show(QStringLiteral("Internal translation commands not ready."),
                      MessageBox::Information, kTitleInfo);
    } else if (command == "browser.update") {
        page.Navigate(library.GetSiteAddress("update") + state.versionText + "/");
    } else if (command == "browserurl.channel") {
        // Only where a channel site is configured: there is none by default.
        const QString base = library.GetSiteAddress("base");
        if (!base.isEmpty()) page.Navigate("http://" + argument + "." + base);
    } else if (command == "bug.report") {
        library.ReportBug();
    } else if (command == "browser_ver.history") {
        const QString file = state.programFolder + "Whatsnew.txt";
        if (QFile::exists(file))
            host.showInWebInfo(QStringLiteral("Version History"), QStringLiteral(" "),
                               "file://" + file, QStringLiteral("big"));
        else
            library.ShowAbout(QStringLiteral("version history file not found"));
    } else if (command == "version") {
        messages.show("Kelvane Internal Commands" + br + "Version1.1", MessageBox::Information,
                      kTitleInfo);
    } else if (command == "list") {
        messages.show(QStringLiteral("This feature is not yet ready."), MessageBox::Information,
                      kTitleInfo);
    }
    // "options.showkelvane", "surf.shell.noprompt" and unknown commands do nothing.
}
} // namespace

bool IsTrustedCommandSender(const cBrowser::Sender& sender) {
    if (!sender.byPage) return true;
    // A frame's own address is unknown: it may come from anywhere.
    if (sender.fromFrame) return false;
    const QString scheme = QUrl(sender.address).scheme().toLower();
    return scheme == QLatin1String("res") || scheme == QLatin1String("file");
}

QString CommandSenderSite(const QString& address) {
    const QUrl url(address);
    if (url.isValid() && !url.host().isEmpty())
        return url
            .adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery |
                      QUrl::RemoveFragment)
            .toString(QUrl::FullyEncoded);
    if (address.trimmed().isEmpty()) return QStringLiteral("(no address)");
    constexpr qsizetype longest = 100;
    return address.size() > longest ? address.left(longest) + "..." : address;
}

void ExecuteNicCommand(const QString& address, NicHost& host, const cBrowser::Sender& sender) {
    int kind = 0;
    IsNicUrl(address, kind);
    bool busy = false;
    try {
        if (kind != 0) {
            const QString text = address.mid(kind);
            switch (kind) {
            case 7:
                host.showIcqForm();
                break;
            case 10:
                host.showInWebInfo(text, text, text, QStringLiteral("help"));
                break;
            case 11:
                host.showInWebInfo(QStringLiteral("Web Comments"), text,
                                   currentFolder(host.mainPage()) + text, QStringLiteral("help"));
                break;
            default:
                break;
            }
        } else {
            const QString command = ParseNicCommand(address, 1);
            const QString argument = ParseNicCommand(address, 2);
            host.StartBusyDisplay();
            busy = true;
            runCommand(command, argument, host, sender);
        }
    } catch (...) {
        // A command that failed half-way leaves no busy display behind.
        if (busy) host.StopBusyDisplay();
        const QString br = host.startup().lineBreak;
        host.messages().show("An error occurred while processing the" + br +
                                 "Kelvane Internal Commands. They will" + br + "not be processed.",
                             MessageBox::Exclamation, kTitleError);
        return;
    }
    host.StopBusyDisplay();
    host.setAddressText(host.mainPage().LocationURL());
}

QString GetNicStatusText(const QString& address) {
    if (ParseNicCommand(address, 1) != QLatin1String("winfo.activate")) return {};
    QString argument;
    try {
        argument = ParseNicCommand(address, 2);
    } catch (...) {
    }
    static const QString names[] = {QStringLiteral("Bookmarks"), QStringLiteral("History"),
                                    QStringLiteral("Instructions"), QStringLiteral("Compare")};
    for (int i = 0; i < 4; ++i)
        if (argument == QString::number(i + 1)) return "View " + names[i];
    return "View " + address;
}

QStringList SplitCommandLine(const QString& line) {
    QStringList words;
    QString word;
    bool inWord = false;
    QChar quote;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (!quote.isNull()) {
            if (c == quote) {
                quote = QChar();
            } else if (c == '\\' && quote == '"' && i + 1 < line.size() &&
                       (line.at(i + 1) == '"' || line.at(i + 1) == '\\')) {
                word += line.at(++i);
            } else {
                word += c;
            }
        } else if (c == '"' || c == '\'') {
            quote = c;
            inWord = true;
        } else if (c == '\\' && i + 1 < line.size()) {
            word += line.at(++i);
            inWord = true;
        } else if (c.isSpace()) {
            if (inWord) words << word;
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (!quote.isNull()) return {};
    if (inWord) words << word;
    return words;
}
