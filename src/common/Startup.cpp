#include "common/Startup.h"

#include "common/BuiltinAddresses.h"
#include "common/FileUtils.h"
#include "common/SettingValues.h"
#include "platform/KVLibrary.h"
#include "platform/MessageBox.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>

using namespace SettingValues;

QString MakeVersionText(int major, int minor, int revision) {
    return QStringLiteral("%1.%2.%3")
        .arg(major)
        .arg(minor, 2, 10, QChar('0'))
        .arg(revision, 4, 10, QChar('0'));
}

QString ProgramVersionText() {
    return MakeVersionText(KELVANE_VERSION_MAJOR, KELVANE_VERSION_MINOR, KELVANE_VERSION_REVISION);
}

QString ExecutableFolder() {
    QString folder = qEnvironmentVariable("KELVANE_HOME");
    if (folder.isEmpty()) folder = QCoreApplication::applicationDirPath();
    return AddBackslash(QDir::cleanPath(QDir(folder).absolutePath()));
}

QString UserKeyFor(const QString& currentUser) {
    const QString name = currentUser.trimmed();
    return KVLibrary::UsersKey + '\\' + (name.isEmpty() ? QStringLiteral("Default") : name);
}

QString ResolveStartPage(KVLibrary& library, const StartupState& state) {
    const auto type =
        Number(library.ReadSetting(state.userKey, QStringLiteral("User StartPage Type")));
    if (!type) return state.defaultHome;
    QString page;
    switch (*type < 0 || *type > 2 ? 0 : *type) {
    case 1:
        page = Text(library, state.userKey, QStringLiteral("User LastPage"));
        break;
    case 2:
        page = state.blankPage;
        break;
    default:
        page = Text(library, state.userKey, QStringLiteral("User HomePage"));
        break;
    }
    page = page.trimmed();
    return page.size() < 2 ? state.defaultHome : page;
}

void LoadSiteAddresses(StartupState& state, KVLibrary& library) {
    auto site = [&](const QString& word) {
        const QString address = library.GetSiteAddress(word);
        return address.isEmpty() ? KVLibrary::DefaultSiteAddress(word) : address;
    };
    state.siteMain = site(QStringLiteral("main"));
    state.siteHome = site(QStringLiteral("home"));
    state.siteSearch = site(QStringLiteral("search"));
    // A search site of the user's own takes its queries in its own form, unless a query
    // address is given too.
    const auto stored = [&](const QString& word) {
        const QVariant v = library.ReadSetting(KVLibrary::SitesKey, word);
        return v.typeId() == QMetaType::QString ? v.toString().trimmed() : QString();
    };
    const QString query = stored(QStringLiteral("searchquery"));
    state.searchRequest = !query.isEmpty() ? query
                          : stored(QStringLiteral("search")).isEmpty()
                              ? KVLibrary::DefaultSiteAddress(QStringLiteral("searchquery"))
                              : QString();
    state.helpAddress = ReplaceChar(state.programFolder + "help\\index.html", "\\", "/");
}

QString GetUserAgent(KVLibrary& library, const QString& userKey) {
    const QVariant stored = library.ReadSetting(userKey, QStringLiteral("UserAgent"));
    if (stored.typeId() == QMetaType::QString && !stored.toString().trimmed().isEmpty())
        return stored.toString();
    return kUserAgentDefault;
}

int StoredFontSize(KVLibrary& library, const QString& userKey) {
    const auto size = Number(library.ReadSetting(userKey, QStringLiteral("FontSize")));
    return (size && *size > -1 && *size < 5) ? *size : 2;
}

bool LoadStartupSettings(StartupState& state, KVLibrary& library, MessageBox& messages,
                         const StartupEnvironment& env) {
    const QString& br = state.lineBreak;
    const QString mainKey = KVLibrary::MainKey;

    // 1-2: the installation and the program folder.
    // Without a settings store (it could not be opened) nothing says where the program is
    // installed: the program runs from its own folder on defaults instead of refusing to start.
    const QString appPath = library.SettingsAvailable()
                                ? Text(library, mainKey, QStringLiteral("App Path"))
                                : env.exeFolder;
    if (appPath.isEmpty() || appPath == QString(QChar(0))) {
        messages.show(QStringLiteral("Kelvane Browser") + " was not properly installed." + br + br +
                          "Please rerun " + "Kelvane Browser" + " setup.",
                      MessageBox::Critical, kTitleError);
        library.SplashCommand(QStringLiteral("Unload"), 0);
        return false;
    }
    const QString stored = AddBackslash(appPath);
    if (FileExists(stored) && stored == env.exeFolder) {
        state.programFolder = stored;
    } else {
        state.programFolder = env.exeFolder;
        library.WriteSetting(mainKey, QStringLiteral("App Path"), env.exeFolder,
                             SettingsStore::String);
    }

    // 3-6: profile, data files, built-in pages, start page.
    state.userKey = UserKeyFor(Text(library, mainKey, QStringLiteral("Current User")));
    state.bookmarksFile = FileOr(library, state.userKey, QStringLiteral("User Bookmarks File"),
                                 state.programFolder + "kvbmk_Kelvane.qvx");
    state.linksFile = FileOr(library, state.userKey, QStringLiteral("User Links File"),
                             state.programFolder + "kvlnk_Kelvane.qvx");
    state.blankPage = BuiltinAddresses::BlankPage;
    state.defaultHome = BuiltinAddresses::DefaultHome;
    state.startPage = ResolveStartPage(library, state);

    // 7-8: history and switches.
    state.historyExpiry = NumberOr(library, state.userKey, QStringLiteral("History Expiry"), 30);
    if (state.historyExpiry < 0) state.historyExpiry = 30;
    state.historyCutoff = QDate::currentDate().addDays(-qint64(state.historyExpiry));
    state.useAutoUpdate = Switch(library, state.userKey, QStringLiteral("Use AutoUpdate"));
    state.useNetscapeBmks = Switch(library, state.userKey, QStringLiteral("Use Netscape Bmks"));
    state.netscapeBmkPath =
        FileOr(library, state.userKey, QStringLiteral("Netscape Bmk Path"), QString());
    state.useHeadlines = Switch(library, state.userKey, QStringLiteral("Use Headlines"));
    state.allowPopups = Switch(library, state.userKey, QStringLiteral("Allow Popups"));
    state.downloadCtrl = NumberOr(library, state.userKey, QStringLiteral("Download Ctrl"), -1);
    state.hostInfo = NumberOr(library, state.userKey, QStringLiteral("Host Info"), 128);

    // 9: versions and the time of this start, in one transaction.
    const SettingsStore::Batch batch(library.store());
    const auto str = SettingsStore::String;
    library.WriteSetting(mainKey, QStringLiteral("App Version"), state.versionText, str);
    const QString components = KVLibrary::ComponentsKey;
    library.WriteSetting(components, QStringLiteral("kelvane"), state.versionText, str);
    library.WriteSetting(components, QStringLiteral("kv30plus"), library.GetLibraryVersion(), str);
    library.WriteSetting(components, QStringLiteral("qvxcmctl"), env.controlVersion, str);
    library.WriteSetting(components, QStringLiteral("qvxsbtmr"), env.timerVersion, str);
    library.WriteSetting(
        mainKey, QStringLiteral("LastTimeDate"),
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), str);
    library.WriteSetting(mainKey, QStringLiteral("App Name"), env.exeName + ".exe", str);

    // 10-12: side panel pages, history file, site addresses.
    state.webInfoPage = BuiltinAddresses::WebInfoPage;
    state.webInfoPage2 = BuiltinAddresses::WebInfoPage2;
    state.webInfoLogo = BuiltinAddresses::WebInfoLogo;
    state.historyFile = state.programFolder + "kvh_" + library.GetProfileUserName() + ".dat";
    LoadSiteAddresses(state, library);
    state.firstWindowFlag = true;
    return true;
}
