/*
 * Fills the process-wide StartupState when the first main window starts. LoadSiteAddresses,
 * ResolveStartPage and the other helpers each read part of the settings store. LoadStartupSettings
 * calls them in a fixed order: check the installation and fix the program folder, then the profile
 * key, data files, start page, history and switches. Next it writes the version and start-time
 * settings in one batch, then sets the history file and site addresses. The order matters: every
 * per-user read needs userKey, ResolveStartPage needs blankPage and defaultHome, and programFolder
 * feeds the data-file defaults, the history file and the help address.
 */
#include "common/Startup.h"

#include "common/BuiltinAddresses.h"
#include "common/FileUtils.h"
#include "common/SettingValues.h"
#include "platform/KVLibrary.h"
#include "platform/MessageBox.h"
#include "platform/SettingsSchema.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>

using namespace SettingValues;

// Only the major number is unpadded, so 10, 5, 7 gives "10.05.0007".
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
    // absolutePath resolves a relative $KELVANE_HOME against the current folder, and cleanPath
    // strips any trailing "/" before AddBackslash adds exactly one.
    return AddBackslash(QDir::cleanPath(QDir(folder).absolutePath()));
}

QString UserKeyFor(const QString& currentUser) {
    const QString name = currentUser.trimmed();
    // A blank or all-space name maps to the Default profile. Otherwise the trimmed name is joined
    // to UsersKey with a backslash, e.g. " anna " gives UsersKey + "\anna".
    return KVLibrary::UsersKey + '\\' + (name.isEmpty() ? QStringLiteral("Default") : name);
}

QString ResolveStartPage(KVLibrary& library, const StartupState& state) {
    const auto type = Settings::Stored(library, Settings::UserStartPageType, state.userKey);
    if (!type) return state.defaultHome;
    QString page;
    // A stored type outside 0..2 is treated as 0, the home page. Type 1 reopens the last page and
    // type 2 the blank page.
    switch (*type < 0 || *type > 2 ? 0 : *type) {
    case 1:
        page = Settings::Text(library, Settings::UserLastPage, state.userKey);
        break;
    case 2:
        page = state.blankPage;
        break;
    default:
        page = Settings::Text(library, Settings::UserHomePage, state.userKey);
        break;
    }
    page = page.trimmed();
    // A page shorter than two characters after trimming, empty or a single letter, counts as unset
    // and gives the default home.
    return page.size() < 2 ? state.defaultHome : page;
}

void LoadSiteAddresses(StartupState& state, KVLibrary& library) {
    auto site = [&](const QString& word) {
        const QString address = library.GetSiteAddress(word);
        // An empty address from the library gives the built-in default for that word.
        return address.isEmpty() ? KVLibrary::DefaultSiteAddress(word) : address;
    };
    state.siteMain = site(QStringLiteral("main"));
    state.siteHome = site(QStringLiteral("home"));
    state.siteSearch = site(QStringLiteral("search"));
    // A search site of the user's own takes its queries in its own form, unless a query
    // address is given too.
    const auto stored = [&](const QString& word) {
        // The raw stored values are read, not the merged addresses above, to tell whether the user
        // set them.
        const QVariant v = Settings::Read(library, Settings::SiteAddress, {}, word);
        return v.typeId() == QMetaType::QString ? v.toString().trimmed() : QString();
    };
    const QString query = stored(QStringLiteral("searchquery"));
    // A stored query address wins. With no search site of the user's own, the built-in query
    // address is used. With one, the request stays empty so that site's own form is used.
    state.searchRequest = !query.isEmpty() ? query
                          : stored(QStringLiteral("search")).isEmpty()
                              ? KVLibrary::DefaultSiteAddress(QStringLiteral("searchquery"))
                              : QString();
    // programFolder already ends with "/", so "/opt/kv/" gives "/opt/kv/help/index.html" once the
    // backslashes become slashes.
    state.helpAddress = ReplaceChar(state.programFolder + "help\\index.html", "\\", "/");
}

QString GetUserAgent(KVLibrary& library, const QString& userKey) {
    const QVariant stored = Settings::Read(library, Settings::UserAgent, userKey);
    // A non-text or blank stored value gives the built-in agent. A non-blank one is returned
    // untrimmed.
    if (stored.typeId() == QMetaType::QString && !stored.toString().trimmed().isEmpty())
        return stored.toString();
    return kUserAgentDefault;
}

int StoredFontSize(KVLibrary& library, const QString& userKey) {
    return Settings::Number(library, Settings::FontSize, userKey);
}

bool LoadStartupSettings(StartupState& state, KVLibrary& library, MessageBox& messages,
                         const StartupEnvironment& env) {
    const QString& br = state.lineBreak;

    // 1-2: the installation and the program folder.
    // Without a settings store (it could not be opened) nothing says where the program is
    // installed: the program runs from its own folder on defaults instead of refusing to start.
    const QString appPath =
        library.SettingsAvailable() ? Settings::Text(library, Settings::AppPath) : env.exeFolder;
    // An empty path, or one made of a single NUL character, counts as not installed: the message
    // is shown and the splash unloaded before returning false.
    if (appPath.isEmpty() || appPath == QString(QChar(0))) {
        messages.show(QStringLiteral("Kelvane Browser") + " was not properly installed." + br + br +
                          "Please rerun " + "Kelvane Browser" + " setup.",
                      MessageBox::Critical, kTitleError);
        library.SplashCommand(QStringLiteral("Unload"), 0);
        return false;
    }
    const QString stored = AddBackslash(appPath);
    // The stored folder is kept only when it exists and equals the executable folder. Otherwise
    // the executable folder is used and written back over the stored path.
    if (FileExists(stored) && stored == env.exeFolder) {
        state.programFolder = stored;
    } else {
        state.programFolder = env.exeFolder;
        Settings::Write(library, Settings::AppPath, env.exeFolder);
    }

    // 3-6: profile, data files, built-in pages, start page.
    state.userKey = UserKeyFor(Settings::Text(library, Settings::CurrentUser));
    state.bookmarksFile = FileOr(library, state.userKey, Settings::UserBookmarksFile,
                                 state.programFolder + "kvbmk_Kelvane.qvx");
    state.linksFile = FileOr(library, state.userKey, Settings::UserLinksFile,
                             state.programFolder + "kvlnk_Kelvane.qvx");
    state.blankPage = BuiltinAddresses::BlankPage;
    state.defaultHome = BuiltinAddresses::DefaultHome;
    // ResolveStartPage reads blankPage and defaultHome, so both must be set just above.
    state.startPage = ResolveStartPage(library, state);

    // 7-8: history and switches.
    state.historyExpiry = Settings::Number(library, Settings::HistoryExpiry, state.userKey);
    // The cutoff lies historyExpiry days before today, e.g. 30 days back for an expiry of 30.
    state.historyCutoff = QDate::currentDate().addDays(-qint64(state.historyExpiry));
    state.useAutoUpdate = Settings::Switch(library, Settings::UseAutoUpdate, state.userKey);
    state.useNetscapeBmks = Settings::Switch(library, Settings::UseNetscapeBmks, state.userKey);
    state.netscapeBmkPath = FileOr(library, state.userKey, Settings::NetscapeBmkPath, QString());
    state.useHeadlines = Settings::Switch(library, Settings::UseHeadlines, state.userKey);
    state.allowPopups = Settings::Switch(library, Settings::AllowPopups, state.userKey);
    state.downloadCtrl = Settings::Number(library, Settings::DownloadCtrl, state.userKey);
    state.hostInfo = Settings::Number(library, Settings::HostInfo, state.userKey);

    // 9: versions and the time of this start, in one transaction.
    const SettingsStore::Batch batch(library.store());
    Settings::Write(library, Settings::AppVersion, state.versionText);
    Settings::Write(library, Settings::ProgramVersion, state.versionText);
    Settings::Write(library, Settings::LibraryVersion, library.GetLibraryVersion());
    Settings::Write(library, Settings::ControlVersion, env.controlVersion);
    Settings::Write(library, Settings::TimerVersion, env.timerVersion);
    Settings::Write(library, Settings::LastTimeDate,
                    QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    // ".exe" is appended to the stored name on every platform.
    Settings::Write(library, Settings::AppName, env.exeName + ".exe");

    // 10-12: side panel pages, history file, site addresses.
    state.webInfoPage = BuiltinAddresses::WebInfoPage;
    state.webInfoPage2 = BuiltinAddresses::WebInfoPage2;
    state.webInfoLogo = BuiltinAddresses::WebInfoLogo;
    // The name comes from the profile user name, not from userKey, e.g. "kvh_anna.dat" in the
    // program folder.
    state.historyFile = state.programFolder + "kvh_" + library.GetProfileUserName() + ".dat";
    LoadSiteAddresses(state, library);
    state.firstWindowFlag = true;
    return true;
}
