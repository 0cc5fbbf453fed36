/*
 * Backs the Options dialog. LoadOptions builds an OptionsValues from the stored settings and the
 * live StartupState; the dialog edits it, and ValidateOptionsPage checks a page. ApplyOptions
 * writes everything in one store batch while updating the live state. ApplySecurityOptions writes
 * the security part in its own batch and tells the shell to reapply flags. The security list is a
 * fixed table whose rows SecurityItemChecked and SetSecurityItem map onto switches or bits of
 * OptionsValues. The remaining functions serve the dialog's buttons, several of them asking for
 * confirmation first.
 */
#include "options/OptionsLogic.h"

#include "common/FileUtils.h"
#include "common/SettingValues.h"
#include "common/StartupState.h"
#include "history/HistoryFile.h"
#include "history/HistorySettings.h"
#include "navigation/UrlUtils.h"
#include "pagecontrol/SecurityFlags.h"
#include "platform/Desktop.h"
#include "platform/KVLibrary.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "platform/ShellMessages.h"

#include <QFileInfo>

namespace {
// The Netscape bookmark file the import would read: the path given, or where Netscape keeps
// it when the path is empty.
bool netscapeFileFound(KVLibrary& lib, const QString& path) {
    // An empty path means the default location that SettingValues gives.
    return QFileInfo(path.isEmpty() ? SettingValues::NetscapeBookmarkPath(lib) : path).isFile();
}

using namespace SecurityFlags;

// Both writers store under the current user's key and return what Settings::Write returns, which
// ApplyOptions folds into its result.
bool writeNumber(OptionsContext& c, const ::Settings::Setting& setting, int value) {
    return ::Settings::Write(c.library, setting, c.state.userKey, value);
}
bool writeText(OptionsContext& c, const ::Settings::Setting& setting, const QString& value) {
    return ::Settings::Write(c.library, setting, c.state.userKey, value);
}
bool ask(OptionsContext& c, const QString& text,
         MessageBox::DefaultButton button = MessageBox::DefaultFirst) {
    // Only an explicit Yes gives true; any other answer counts as No.
    return c.messages.show(text, MessageBox::Question, kTitleInfo, MessageBox::YesNo, button) ==
           MessageBox::AnswerYes;
}

// Runs the first of the programs that is installed, or says that none is.
void runFirstInstalled(MessageBox& messages, Desktop& desktop, const QString& lf,
                       const QList<std::pair<QString, QStringList>>& programs) {
    QStringList looked;
    // Programs are tried in the given order; the first one the desktop finds is started and the
    // rest are skipped. Each one not found is named in the message, joined with " or ".
    for (const auto& [name, arguments] : programs) {
        const QString path = desktop.FindProgram(name);
        if (!path.isEmpty()) {
            desktop.StartProgram(path, arguments);
            return;
        }
        looked << name;
    }
    messages.show(QStringLiteral("This file was not found:") + lf + lf +
                      looked.join(QStringLiteral(" or ")) + lf + lf +
                      QStringLiteral("Unable to complete action."),
                  MessageBox::Information, kTitleError);
}

} // namespace

const QList<SecurityItem>& SecurityItems() {
    // Built once on first call. Heading rows carry no setting; kind picks the OptionsValues field,
    // and bit picks the flag within downloadCtrl or hostInfo.
    static const QList<SecurityItem> items{
        {"[Kelvane]", SecurityItem::Heading},
        {"Enable Kelvane AutoUpdate", SecurityItem::AutoUpdate},
        {"Enable AutoSelect", SecurityItem::AutoSelect},
        {"Enable Headlines", SecurityItem::Headlines},
        {"Always use flat scroll bars", SecurityItem::HostInfo, HiFlatScrollBars},
        {"[Browsing]", SecurityItem::Heading},
        {"Allow PopUp Windows", SecurityItem::Popups},
        {"Don't display frames", SecurityItem::DownloadCtrl, DlNoFrames},
        {"Do not perform any client pull operations", SecurityItem::DownloadCtrl, DlNoClientPull},
        {"Disable Java", SecurityItem::DownloadCtrl, DlNoJava},
        {"Do not run any scripts", SecurityItem::DownloadCtrl, DlNoScripts},
        {"Do not execute any script when loading pages", SecurityItem::HostInfo,
         HiNoScriptWhileLoading},
        {"Do not run ActiveX controls", SecurityItem::DownloadCtrl, DlNoRunActiveX},
        {"Do not download ActiveX controls", SecurityItem::DownloadCtrl, DlNoDownloadActiveX},
        {"Enable AutoComplete for web page Forms", SecurityItem::HostInfo, HiFormsAutoComplete},
        {"[Multimedia]", SecurityItem::Heading},
        {"Play sounds in web pages", SecurityItem::DownloadCtrl, DlSounds},
        {"Play videos in web pages", SecurityItem::DownloadCtrl, DlVideos},
        {"Show pictures", SecurityItem::DownloadCtrl, DlImages},
    };
    return items;
}

bool SecurityItemChecked(const SecurityItem& item, const OptionsValues& v) {
    // Kinds without a case here, headings among them, always read as unchecked.
    switch (item.kind) {
    case SecurityItem::AutoUpdate:
        return v.useAutoUpdate;
    case SecurityItem::Headlines:
        return v.useHeadlines;
    case SecurityItem::Popups:
        return v.allowPopups;
    case SecurityItem::DownloadCtrl:
        // downloadCtrl is read through Effective, as LoadOptions also stores it, so the box
        // reflects Effective's value rather than the raw one.
        return (Effective(v.downloadCtrl) & item.bit) != 0;
    case SecurityItem::HostInfo:
        return (v.hostInfo & item.bit) != 0;
    default:
        return false;
    }
}

void SetSecurityItem(const SecurityItem& item, bool checked, OptionsValues& v) {
    // setBit sets or clears only item.bit: with flags 5 and bit 2, checking gives 7; with bit 4,
    // unchecking gives 1.
    auto setBit = [&](int& flags) { flags = checked ? (flags | item.bit) : (flags & ~item.bit); };
    switch (item.kind) {
    case SecurityItem::AutoUpdate:
        v.useAutoUpdate = checked;
        break;
    case SecurityItem::Headlines:
        v.useHeadlines = checked;
        break;
    case SecurityItem::Popups:
        v.allowPopups = checked;
        break;
    case SecurityItem::DownloadCtrl:
        // The value passes through Effective before the bit changes, so the other bits keep what
        // the list showed.
        v.downloadCtrl = Effective(v.downloadCtrl);
        setBit(v.downloadCtrl);
        break;
    case SecurityItem::HostInfo:
        setBit(v.hostInfo);
        break;
    default:
        break;
    }
}

QString OptionsCaption(KVLibrary& library) {
    return QStringLiteral("Kelvane III Options for ") + library.GetProfileUserName();
}

QString OptionsPageText(OptionsPage page) {
    // Paragraphs are separated by a blank line in CRLF form.
    const QString crlf = QStringLiteral("\r\n");
    switch (page) {
    case OptionsPage::General:
        return QStringLiteral("On this page you can adjust the Browser's Home Page and History "
                              "settings.") +
               crlf + crlf +
               QStringLiteral("You can also set options specific to Microsoft Internet Explorer.");
    case OptionsPage::Appearance:
        return QStringLiteral("On this page you can set the language for the Kelvane environment "
                              "and Options related to Kelvane Animations.") +
               crlf + crlf +
               QStringLiteral("Choose one of the languages available or choose Other to manually "
                              "change the entire Kelvane environment.");
    case OptionsPage::Settings:
        return QStringLiteral("This page allows you to set various Browser related options.");
    case OptionsPage::Advanced:
        return QStringLiteral("Here you can set options related to Netscape Bookmarks, Startup "
                              "Programs and the automatic Shutdown of Kelvane.") +
               crlf + crlf +
               QStringLiteral("You can specify up to three other applications that will start "
                              "when Kelvane starts. You also have the option of closing them "
                              "when Kelvane closes.");
    default:
        // Pages without text of their own show this fallback.
        return QStringLiteral("No Info available.");
    }
}

OptionsValues LoadOptions(OptionsContext& c) {
    KVLibrary& lib = c.library;
    const QString& key = c.state.userKey;
    OptionsValues v;
    v.homePage = ::Settings::Text(lib, ::Settings::UserHomePage, key);
    // An empty stored home page shows the offline default instead.
    if (v.homePage.isEmpty()) v.homePage = c.state.defaultHome;
    v.startPageType = ::Settings::Number(lib, ::Settings::UserStartPageType, key);
    // A start page type outside 0 to 2 reads as 0.
    if (v.startPageType < 0 || v.startPageType > 2) v.startPageType = 0;
    const int days = HistoryExpiryDays(::Settings::Read(lib, ::Settings::HistoryExpiry, key));
    v.keepHistory = days != 0;
    // An expiry of 0 means history is off, and the days box is left empty.
    v.historyDays = v.keepHistory ? QString::number(days) : QString();
    v.netscapeBmkPath = ::Settings::Text(lib, ::Settings::NetscapeBmkPath, key);
    // Without a Netscape file the box shows off, so that an untouched page can be stored.
    v.useNetscapeBmks = ::Settings::Switch(lib, ::Settings::UseNetscapeBmks, key) &&
                        netscapeFileFound(lib, v.netscapeBmkPath);
    StartupPrograms::List list;
    // RunApps in ModeList gives the use switch and fills list; empty slots are dropped, so
    // programs holds only the paths that are set.
    v.runAppUse = c.programs.RunApps(lib, key, false, list, StartupPrograms::ModeList);
    for (const QString& path : list)
        if (!path.isEmpty()) v.programs << path;
    // The box shows the programs closed unless the user cleared it.
    const auto close = ::Settings::Stored(lib, ::Settings::RunAppClose, key);
    // A missing setting gives true; a stored 0 gives false; any other number gives true.
    v.runAppClose = !close || *close != 0;
    // The security values come from the live state, not from the store.
    v.downloadCtrl = Effective(c.state.downloadCtrl);
    v.hostInfo = c.state.hostInfo;
    v.useAutoUpdate = c.state.useAutoUpdate;
    v.useHeadlines = c.state.useHeadlines;
    v.allowPopups = c.state.allowPopups;
    return v;
}

bool ValidateOptionsPage(OptionsContext& c, OptionsPage page, const OptionsValues& v) {
    const QString lf = QStringLiteral("\n");
    if (page == OptionsPage::General && v.keepHistory) {
        if (v.historyDays.trimmed().isEmpty()) {
            c.messages.show(QStringLiteral("You must provide a value for History 'Days to Keep'."),
                            MessageBox::Exclamation, kTitleInfo);
            return false;
        }
        // toLongLong gives 0 both for "0" and for text that is no number. Yes means the user wants
        // to change it, so the page is refused; No accepts the zero.
        if (v.historyDays.trimmed().toLongLong() == 0 &&
            ask(c, QStringLiteral("Choosing 0 for 'Days to Keep' is the same as") + lf +
                       QStringLiteral("choosing 'Don't keep my History. Do you want") + lf +
                       QStringLiteral("to change the zero?")))
            return false;
    }
    // Bookmarks switched on with no file at the given or default path refuse the Advanced page.
    if (page == OptionsPage::Advanced && v.useNetscapeBmks &&
        !netscapeFileFound(c.library, v.netscapeBmkPath)) {
        c.messages.show(QStringLiteral("The specified Netscape bookmarks file does") + lf +
                            QStringLiteral("not exist. Please choose another."),
                        MessageBox::Information, kTitleInfo);
        return false;
    }
    return true;
}

bool ApplyOptions(OptionsContext& c, const OptionsValues& v) {
    StartupState& state = c.state;
    // All writes below share one batch; the result is true only when the commit and every write
    // succeed.
    SettingsStore::Batch batch(c.library.store());
    bool stored = true;
    stored &= writeNumber(c, ::Settings::UserStartPageType, v.startPageType);
    stored &= writeText(c, ::Settings::UserHomePage,
                        v.homePage.isEmpty() ? c.library.GetSiteAddress(QStringLiteral("home"))
                                             : v.homePage);

    // The days field holds digits only; empty keeps a year.
    int days = 0;
    if (v.keepHistory) {
        bool ok = false;
        days = v.historyDays.trimmed().toInt(&ok);
        // "45" gives 45; empty, non-numeric or negative text gives 365; the box switched off gives
        // 0.
        if (!ok || days < 0) days = 365;
    }
    state.historyExpiry = days;
    // The live state gets the new expiry and the cutoff date derived from it and the current time.
    state.historyCutoff = HistoryCutoff(days, c.now()).date();
    stored &= writeNumber(c, ::Settings::HistoryExpiry, days);

    // Security values are written and the reapply notice is posted as part of applying.
    stored &= ApplySecurityOptions(c, v);

    // The box shows off when there is no Netscape file at all; left so, the switch stays as
    // it was stored.
    if (v.useNetscapeBmks || netscapeFileFound(c.library, v.netscapeBmkPath)) {
        stored &= writeNumber(c, ::Settings::UseNetscapeBmks, v.useNetscapeBmks ? 1 : 0);
        state.useNetscapeBmks = v.useNetscapeBmks;
    }
    // The old path is read before the new one is written, so the change test below compares
    // against what was stored.
    const QString oldPath = ::Settings::Text(c.library, ::Settings::NetscapeBmkPath, state.userKey);
    stored &= writeText(c, ::Settings::NetscapeBmkPath, v.netscapeBmkPath);
    state.netscapeBmkPath = v.netscapeBmkPath;
    // A path changed other than in letter case resets the stored bookmark error to 0.
    if (oldPath.compare(v.netscapeBmkPath, Qt::CaseInsensitive) != 0)
        stored &= writeNumber(c, ::Settings::NetscapeBmkErr, 0);

    stored &= writeNumber(c, ::Settings::RunAppUse, v.runAppUse ? 1 : 0);
    stored &= writeNumber(c, ::Settings::RunAppClose, v.runAppClose ? 1 : 0);
    // All three slots are always written: with two programs the third is cleared, and programs
    // past the third are not stored.
    for (int n = 1; n <= 3; ++n)
        stored &= writeText(c, ::Settings::RunApp(n),
                            n <= v.programs.size() ? v.programs.at(n - 1).trimmed() : QString());
    return batch.commit() && stored;
}

bool ApplySecurityOptions(OptionsContext& c, const OptionsValues& v) {
    StartupState& state = c.state;
    bool stored = true;
    {
        SettingsStore::Batch batch(c.library.store());
        // The live state takes the new values before the writes, whether or not they succeed.
        state.downloadCtrl = Effective(v.downloadCtrl);
        state.hostInfo = v.hostInfo;
        stored &= writeNumber(c, ::Settings::DownloadCtrl, state.downloadCtrl);
        stored &= writeNumber(c, ::Settings::HostInfo, state.hostInfo);
        state.useAutoUpdate = v.useAutoUpdate;
        state.useHeadlines = v.useHeadlines;
        state.allowPopups = v.allowPopups;
        stored &= writeNumber(c, ::Settings::UseAutoUpdate, v.useAutoUpdate ? 1 : 0);
        stored &= writeNumber(c, ::Settings::UseHeadlines, v.useHeadlines ? 1 : 0);
        stored &= writeNumber(c, ::Settings::AllowPopups, v.allowPopups ? 1 : 0);
        // The inner scope ends the batch before the notice is posted.
        stored = batch.commit() && stored;
    }
    c.shell.post(ShellMessage::General, GeneralNotice::ReapplyFlags);
    return stored;
}

QString CurrentPageAsHome(OptionsContext& c) {
    QString page = c.currentPage ? c.currentPage() : QString();
    // Accepted only when CleanPageUrl in Check mode passes and leaves text, so blank and error
    // pages, which that mode empties, are refused; with no currentPage callback the text is empty
    // and refused too.
    if (CleanPageUrl(page, CleanMode::Check) && !page.isEmpty()) return page;
    c.messages.show(QStringLiteral("The current page is an invalid Home Page.") +
                        QStringLiteral("\n") + QStringLiteral("You cannot select it."),
                    MessageBox::Exclamation, kTitleInfo);
    return {};
}

QString OnlineHomePage(OptionsContext& c) {
    return c.library.GetSiteAddress(QStringLiteral("home"));
}

QString OfflineHomePage(OptionsContext& c) {
    return c.state.defaultHome;
}

bool ClearHistoryNow(OptionsContext& c) {
    bool cleared = true;
    // No is the default button. Clearing needs Yes and a history file path; otherwise cleared
    // stays true.
    if (ask(c,
            QStringLiteral("Are you sure you want to clear your") + QStringLiteral("\n") +
                QStringLiteral("Kelvane History?"),
            MessageBox::DefaultSecond) &&
        !c.state.historyFile.isEmpty()) {
        HistoryFile history(c.state.historyFile);
        // Clear mode empties the history; on failure the file's last error is shown and the result
        // is false.
        cleared = history.ExpireHistory(HistoryExpireMode::Clear, c.now());
        if (!cleared)
            c.messages.show(QStringLiteral("Your History could not be cleared:\n") +
                                history.lastError(),
                            MessageBox::Exclamation, kTitleError);
    }
    // The shell hears about history whether the user cleared, declined or failed.
    c.shell.send(ShellMessage::History, 0);
    return cleared;
}

void ResetUserPrompts(OptionsContext& c) {
    if (!ask(c, QStringLiteral("Are you sure you want to reset all User prompts?"))) return;
    // Both prompt settings are set to 0; the write results are not checked.
    writeNumber(c, ::Settings::DefaultBrowser, 0);
    writeNumber(c, ::Settings::ConnectionCheck, 0);
}

bool MakeDefaultBrowserNow(OptionsContext& c) {
    if (!ask(c, QStringLiteral("Are you sure you want to make Kelvane Browser") +
                    QStringLiteral("\n") + QStringLiteral("the default browser?")))
        return false;
    // The desktop's answer alone decides success; on failure the error message follows.
    if (c.desktop.MakeDefaultBrowser()) return true;
    c.messages.show(QStringLiteral("An error has occurred while attempting to make") +
                        QStringLiteral("\n") + QStringLiteral("Kelvane then default browser."),
                    MessageBox::Information, kTitleError);
    return false;
}

bool CanAddProgram(OptionsContext& c, int listed) {
    // Up to 2 listed programs allow another; 3 or more show the message and refuse.
    if (listed < 3) return true;
    c.messages.show(QStringLiteral("You can only add 3 programs to the list.") +
                        QStringLiteral("\n") +
                        QStringLiteral("Please remove at least one before you") +
                        QStringLiteral("\n") + QStringLiteral("attempt to Add another."),
                    MessageBox::Information, kTitleInfo);
    return false;
}

// Tries three programs in order, each with its own argument list; the last takes none.
void ShowInternetOptions(KVLibrary&, MessageBox& messages, Desktop& desktop,
                         const QString& lineBreak) {
    // The desktop's own network and proxy settings.
    runFirstInstalled(messages, desktop, lineBreak,
                      {{QStringLiteral("gnome-control-center"), {QStringLiteral("network")}},
                       {QStringLiteral("systemsettings"), {QStringLiteral("kcm_proxy")}},
                       {QStringLiteral("nm-connection-editor"), {}}});
}

// Two candidates in order; neither takes arguments.
void RunSynchronize(KVLibrary&, MessageBox& messages, Desktop& desktop, const QString& lineBreak) {
    // A program that keeps folders in step with another machine.
    runFirstInstalled(messages, desktop, lineBreak,
                      {{QStringLiteral("unison-gtk"), {}}, {QStringLiteral("grsync"), {}}});
}
