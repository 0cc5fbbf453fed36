#include "navigation/NicCommands.h"

#include "common/ErrorReport.h"
#include "common/StartupState.h"
#include "navigation/NicCommand.h"
#include "navigation/NicCommandTable.h"
#include "navigation/NicHost.h"
#include "navigation/UrlUtils.h"
#include "pagecontrol/cBrowser.h"
#include "platform/MessageBox.h"

#include <QUrl>

namespace {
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

// False when the command failed.
bool runCommand(const QString& command, const QString& argument, NicHost& host,
                const cBrowser::Sender& sender) {
    bool asked = false;
    if (!allowedBySender(command, argument, sender, host, asked)) return true;
    const NicHandler handler = FindNicHandler(command);
    return !handler || handler({host, host.mainPage(), host.library(), host.messages(),
                                host.startup(), argument, asked});
}

// A command address of one of the longer prefixes: the text after its prefix is what it shows.
void runPrefixedAddress(NicKind kind, const QString& text, NicHost& host) {
    switch (kind) {
    case NicKind::Icq:
        host.showIcqForm();
        break;
    case NicKind::SurfTo:
        host.showInWebInfo(text, text, text, QStringLiteral("help"));
        break;
    case NicKind::WebInfo:
        host.showInWebInfo(QStringLiteral("Web Comments"), text,
                           CurrentPageFolder(host.mainPage()) + text, QStringLiteral("help"));
        break;
    case NicKind::Main:
        break;
    }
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
    const bool done = Guarded(
        [&] {
            if (kind != 0) {
                runPrefixedAddress(NicKind(kind), address.mid(kind), host);
                return true;
            }
            const QString command = ParseNicCommand(address, 1);
            const QString argument = ParseNicCommand(address, 2);
            host.StartBusyDisplay();
            busy = true;
            return runCommand(command, argument, host, sender);
        },
        [](const CaughtError&) {});
    if (!done) {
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
