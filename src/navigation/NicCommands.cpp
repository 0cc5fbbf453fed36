#include "navigation/NicCommands.h"

#include "common/StartupState.h"
#include "navigation/NicCommand.h"
#include "navigation/NicCommandTable.h"
#include "navigation/NicHost.h"
#include "navigation/UrlUtils.h"
#include "pagecontrol/cBrowser.h"
#include "platform/KvError.h"
#include "platform/MessageBox.h"

#include <QUrl>

namespace {
// False when a page that may not run the command unasked sent it and the user said No, or when
// the question would be about an argument that is empty (the command has nothing to do).
// `asked` tells the command that the user has already agreed.
bool allowedBySender(const NicCommandRow& command, const QString& argument,
                     const cBrowser::Sender& sender, NicHost& host, bool& asked) {
    asked = false;
    if (!command.asks || IsTrustedCommandSender(sender)) return true;
    QString action = QString::fromLatin1(command.asks);
    if (action.contains(QLatin1String("%1"))) {
        if (argument.trimmed().isEmpty()) return false;
        action.replace(QLatin1String("%1"), argument.trimmed());
    }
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
bool runCommand(const QString& name, const QString& argument, NicHost& host,
                const cBrowser::Sender& sender) {
    const NicCommandRow* command = FindNicCommand(name);
    if (!command) return true;
    bool asked = false;
    if (!allowedBySender(*command, argument, sender, host, asked)) return true;
    return command->handler(
        {host, host.mainPage(), host.library(), host.messages(), host.startup(), argument, asked});
}

// Runs a plain "nic:" command with the busy display started. False when it failed: its argument
// is opened and never closed, or its handler failed (the busy display is stopped again).
bool runPlainCommand(const QString& address, NicHost& host, const cBrowser::Sender& sender) {
    QString argument;
    try {
        argument = ParseNicCommand(address, 2);
    } catch (const KvError&) {
        return false; // nothing runs; the caller tells the user
    }
    host.StartBusyDisplay();
    if (runCommand(ParseNicCommand(address, 1), argument, host, sender)) return true;
    host.StopBusyDisplay(); // a command that failed half-way leaves no busy display behind
    return false;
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
    if (kind != 0) {
        runPrefixedAddress(NicKind(kind), address.mid(kind), host);
    } else if (!runPlainCommand(address, host, sender)) {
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
    } catch (const KvError&) {
        argument.clear(); // an argument never closed names no view: the address is shown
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
