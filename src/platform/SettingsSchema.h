#pragma once

#include "platform/SettingsStore.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <climits>
#include <optional>

class KVLibrary;

// Every setting the program reads or writes: where it lives, its name, the kind it is stored
// as, its default and the values it may take. Readers and writers go through this table, so
// that a name, a kind or a default is written once; `kelvane-tool settings schema` prints it
// as the README's table of settings.
namespace Settings {

// The key paths, spelled once.
inline constexpr char MainKeyPath[] = "\\KelvaneBrowser\\Main";
inline constexpr char UsersKeyPath[] = "\\KelvaneBrowser\\Users";
inline constexpr char ComponentsKeyPath[] = "\\Components";
inline constexpr char SitesKeyPath[] = "\\KelvaneBrowser\\Sites";
inline constexpr char SitePermissionsKeyPath[] = "\\KelvaneBrowser\\Site Permissions";
inline constexpr char NetscapeKeyPath[] = "\\Software\\Netscape\\Netscape Navigator\\Bookmark List";

// The key a setting lives under.
enum class Key {
    Main,            // \KelvaneBrowser\Main
    User,            // the profile's own key, \KelvaneBrowser\Users\<profile>
    Components,      // \Components
    Sites,           // \KelvaneBrowser\Sites: one value per site word
    SitePermissions, // \KelvaneBrowser\Site Permissions\<site>: one value per feature
    Netscape,        // \Software\Netscape\Netscape Navigator\Bookmark List
};

// How a reader takes what is stored.
enum class Form {
    Text,   // any text
    Number, // a number within min..max; anything else gives the default
    Switch, // on unless the stored value is the number 0 (the default is on)
};

struct Setting {
    Key key;
    const char* name; // "<word>" and "<feature>" stand for a family of names
    SettingsStore::Kind kind;
    Form form = Form::Text;
    qint32 fallback = 0; // a number's default
    qint32 min = INT_MIN;
    qint32 max = INT_MAX;
    const char* shownDefault = ""; // the default as the table shows it (texts; computed ones)
    const char* allowed = "";      // the values allowed, as the table shows them
    const char* about = "";
};

// clang-format off
// ---- \KelvaneBrowser\Main
inline constexpr Setting AppPath{Key::Main, "App Path", SettingsStore::String, Form::Text, 0, INT_MIN, INT_MAX,
    "none: the program is not installed", "a folder", "the program folder; written at start-up when it differs from the folder the program runs from"};
inline constexpr Setting AppName{Key::Main, "App Name", SettingsStore::String, Form::Text, 0, INT_MIN, INT_MAX,
    "", "", "the executable's name + \".exe\", written at every start"};
inline constexpr Setting AppVersion{Key::Main, "App Version", SettingsStore::String, Form::Text, 0, INT_MIN, INT_MAX,
    "", "", "the version text, written at every start"};
inline constexpr Setting LastTimeDate{Key::Main, "LastTimeDate", SettingsStore::String, Form::Text, 0, INT_MIN, INT_MAX,
    "", "`yyyy-MM-dd hh:mm:ss`", "the date and time of the last start"};
inline constexpr Setting CurrentUser{Key::Main, "Current User", SettingsStore::String, Form::Text, 0, INT_MIN, INT_MAX,
    "empty: the profile \"Default\"", "a profile name", "the current profile"};
inline constexpr Setting GlobalOffline{Key::Main, "Global Offline", SettingsStore::Number, Form::Number, 0, INT_MIN, INT_MAX,
    "", "1 or 0", "the \"work offline\" switch (any number but 0 is on)"};
inline constexpr Setting Headline{Key::Main, "Headline", SettingsStore::String, Form::Text, 0, INT_MIN, INT_MAX,
    "the program's own", "", "the headline of the status bar"};
inline constexpr Setting DownloadFolder{Key::Main, "Download Folder", SettingsStore::String, Form::Text, 0, INT_MIN, INT_MAX,
    "the desktop's download folder", "an absolute path, `~/` for the home folder", "where downloads go"};
inline constexpr Setting TranslationService{Key::Main, "Translation Service", SettingsStore::String, Form::Text, 0, INT_MIN, INT_MAX,
    "", "an http or https address", "the translation service when the site word `translation` names none"};

// ---- \Components
inline constexpr Setting ProgramVersion{Key::Components, "kelvane", SettingsStore::String, Form::Text, 0, INT_MIN, INT_MAX,
    "", "", "the program's version, written at every start"};
inline constexpr Setting LibraryVersion{Key::Components, "kv30plus", SettingsStore::String, Form::Text, 0, INT_MIN, INT_MAX,
    "", "", "the support library's version, written at every start"};
inline constexpr Setting ControlVersion{Key::Components, "qvxcmctl", SettingsStore::String, Form::Text, 0, INT_MIN, INT_MAX,
    "", "", "the page control's version, written at every start"};
inline constexpr Setting TimerVersion{Key::Components, "qvxsbtmr", SettingsStore::String, Form::Text, 0, INT_MIN, INT_MAX,
    "", "", "the timer's version, written at every start"};

// ---- the profile's key
inline constexpr Setting UserBookmarksFile{Key::User, "User Bookmarks File", SettingsStore::String, Form::Text, 0, INT_MIN, INT_MAX,
    "`kvbmk_Kelvane.qvx` in the program folder", "a file that exists", "the bookmarks file"};
inline constexpr Setting UserLinksFile{Key::User, "User Links File", SettingsStore::String, Form::Text, 0, INT_MIN, INT_MAX,
    "`kvlnk_Kelvane.qvx` in the program folder", "a file that exists", "the links file"};
inline constexpr Setting UserStartPageType{Key::User, "User StartPage Type", SettingsStore::Number, Form::Number, 0, 0, 2,
    "", "", "the start page: 0 the home page, 1 the last page, 2 a blank page"};
inline constexpr Setting UserHomePage{Key::User, "User HomePage", SettingsStore::String, Form::Text, 0, INT_MIN, INT_MAX,
    "the built-in home page", "", "the home page"};
inline constexpr Setting UserLastPage{Key::User, "User LastPage", SettingsStore::String, Form::Text, 0, INT_MIN, INT_MAX,
    "the built-in home page", "", "the page shown when the last window closed"};
// A value that is missing, not a number or negative keeps 30 days. The options dialog stores
// 365 when its days field is left empty: that is the dialog's own choice, not this default.
inline constexpr Setting HistoryExpiry{Key::User, "History Expiry", SettingsStore::Number, Form::Number, 30, 0, INT_MAX,
    "", "", "days the history keeps a visit (0: none past the next start)"};
inline constexpr Setting UseAutoUpdate{Key::User, "Use AutoUpdate", SettingsStore::Number, Form::Switch, 1, INT_MIN, INT_MAX,
    "", "", "whether start-up offers the update program"};
inline constexpr Setting LastAutoUpdate{Key::User, "Last AutoUpdate", SettingsStore::String, Form::Text, 0, INT_MIN, INT_MAX,
    "", "`2026-12-31T18:05:00`", "when the update program last ran (or was put off to)"};
inline constexpr Setting UseNetscapeBmks{Key::User, "Use Netscape Bmks", SettingsStore::Number, Form::Switch, 1, INT_MIN, INT_MAX,
    "", "", "whether the Netscape bookmark file is loaded too"};
inline constexpr Setting NetscapeBmkPath{Key::User, "Netscape Bmk Path", SettingsStore::String, Form::Text, 0, INT_MIN, INT_MAX,
    "", "a file that exists", "the Netscape bookmark file (else where Netscape keeps it)"};
inline constexpr Setting NetscapeBmkErr{Key::User, "Netscape Bmk Err", SettingsStore::Number, Form::Number, 0, INT_MIN, INT_MAX,
    "", "1 or 0", "1 once the notice about the Netscape bookmark copy was shown"};
inline constexpr Setting UseHeadlines{Key::User, "Use Headlines", SettingsStore::Number, Form::Switch, 1, INT_MIN, INT_MAX,
    "", "", "headlines in the side panel"};
inline constexpr Setting AllowPopups{Key::User, "Allow Popups", SettingsStore::Number, Form::Switch, 1, INT_MIN, INT_MAX,
    "", "", "whether pages may open new windows"};
inline constexpr Setting DownloadCtrl{Key::User, "Download Ctrl", SettingsStore::Number, Form::Number, -1, INT_MIN, INT_MAX,
    "", "", "the page controls' flags: what a page may fetch and run (-1: the engine's defaults)"};
inline constexpr Setting HostInfo{Key::User, "Host Info", SettingsStore::Number, Form::Number, 128, INT_MIN, INT_MAX,
    "", "", "the page controls' flags: how the control shows itself"};
inline constexpr Setting UserAgent{Key::User, "UserAgent", SettingsStore::String, Form::Text, 0, INT_MIN, INT_MAX,
    "the program's own", "not blank", "the user agent the pages are told"};
inline constexpr Setting ToolbarState{Key::User, "ToolbarState", SettingsStore::String, Form::Text, 0, INT_MIN, INT_MAX,
    "every bar shown", "24 characters", "which bars and bands are shown"};
inline constexpr Setting WindowState{Key::User, "WindowState", SettingsStore::Number, Form::Number, 0, INT_MIN, INT_MAX,
    "", "1 or 0", "1 when the main window was maximised"};
inline constexpr Setting WindowPos{Key::User, "WindowPos", SettingsStore::String, Form::Text, 0, INT_MIN, INT_MAX,
    "the window's own place", "`left,top,width,height,` in twips", "the main window's normal place and size"};
inline constexpr Setting FontSize{Key::User, "FontSize", SettingsStore::Number, Form::Number, 2, 0, 4,
    "", "", "the text size of pages, 0 smallest to 4 largest"};
inline constexpr Setting WebInfoVisible{Key::User, "WebInfo Visible", SettingsStore::Number, Form::Number, 0, INT_MIN, INT_MAX,
    "the side panel's own", "1 or 0", "1 when the side panel was shown"};
inline constexpr Setting WebInfoLastWidth{Key::User, "WebInfo Last Width", SettingsStore::Number, Form::Number, 0, INT_MIN, INT_MAX,
    "the side panel's own", "", "the side panel's width"};
inline constexpr Setting ConnectionCheck{Key::User, "Connection Check", SettingsStore::Number, Form::Number, 0, INT_MIN, INT_MAX,
    "", "", "the connection question's state: 2 stays, anything else becomes 0 at exit"};
inline constexpr Setting DefaultBrowser{Key::User, "Default Browser", SettingsStore::Number, Form::Number, 0, INT_MIN, INT_MAX,
    "", "", "the default-browser question's state (the options dialog sets it to 0)"};
inline constexpr Setting UserBmkComments{Key::User, "User Bmk Comments", SettingsStore::Number, Form::Number, 0, INT_MIN, INT_MAX,
    "the editor's own", "1 or 0", "whether the bookmark editor shows comments"};
inline constexpr Setting FavoritesPath{Key::User, "Favorites Path", SettingsStore::String, Form::Text, 0, INT_MIN, INT_MAX,
    "`~/Favorites`, else a Wine prefix's", "a folder", "the favourites folder"};
// Missing, the options dialog shows the programs as closed at exit, while the last window
// closes them only when the value is 1: each keeps its own reading.
inline constexpr Setting RunAppUse{Key::User, "RunApp Use", SettingsStore::Number, Form::Number, 0, INT_MIN, INT_MAX,
    "", "1 or 0", "1: the startup programs start with the first window"};
inline constexpr Setting RunAppClose{Key::User, "RunApp Close", SettingsStore::Number, Form::Number, 0, INT_MIN, INT_MAX,
    "", "1 or 0", "1: the startup programs end with the last window of their copy"};
inline constexpr Setting RunApp1{Key::User, "RunApp1", SettingsStore::String, Form::Text, 0, INT_MIN, INT_MAX,
    "", "an executable file", "the first startup program"};
inline constexpr Setting RunApp2{Key::User, "RunApp2", SettingsStore::String, Form::Text, 0, INT_MIN, INT_MAX,
    "", "an executable file", "the second startup program"};
inline constexpr Setting RunApp3{Key::User, "RunApp3", SettingsStore::String, Form::Text, 0, INT_MIN, INT_MAX,
    "", "an executable file", "the third startup program"};

// ---- families and others' keys
inline constexpr Setting SiteAddress{Key::Sites, "<word>", SettingsStore::String, Form::Text, 0, INT_MIN, INT_MAX,
    "see [Default addresses](#default-addresses)", "an address; empty switches the word off", "the address of a site word"};
// Read as it is stored, without the site words' default: a value that is not text, or not an
// http or https address, is passed over for `Translation Service`, then the built-in service.
inline constexpr Setting TranslationSite{Key::Sites, "translation", SettingsStore::String, Form::Text, 0, INT_MIN, INT_MAX,
    "none: `Translation Service`, else the service in [Default addresses](#default-addresses)", "an http or https address", "the translation service (View > Translate Page)"};
inline constexpr Setting SitePermission{Key::SitePermissions, "<feature>", SettingsStore::Number, Form::Number, 0, 0, 1,
    "none: the site is asked", "", "a site's remembered answer for a feature: 1 allow, 0 block"};
inline constexpr Setting NetscapeFileLocation{Key::Netscape, "File Location", SettingsStore::String, Form::Text, 0, INT_MIN, INT_MAX,
    "`~/.netscape/bookmarks.html`", "", "where Netscape keeps its bookmark file (read only)"};
// clang-format on

// Every setting, in the order of the table.
const QList<const Setting*>& All();
// The startup program of slot n (1 to 3).
const Setting& RunApp(int n);

// The key path of a setting; `userKey` for the profile's own settings, the site for a site
// permission.
QString KeyPath(const Setting& s, const QString& userKey = {});
inline QString Name(const Setting& s) {
    return QString::fromLatin1(s.name);
}

// A stored number, or text that reads as one (as "42" or " 3 "), within 32 bits.
std::optional<qint32> NumberOf(const QVariant& stored);
// What a reader of the setting takes from a stored value: a number within the range or the
// default (Form::Number), on or off as 1 or 0 (Form::Switch).
qint32 NumberFrom(const Setting& s, const QVariant& stored);

// Reads and writes through the support library (which opens the store when first asked and
// logs a write it could not store). `userKey` is the profile's key for its settings, and is
// ignored for the others. Families take their name (the site word, the feature) in `name`.
QVariant Read(KVLibrary& library, const Setting& s, const QString& userKey = {},
              const QString& name = {});
// The stored number, when the value is numeric (see NumberOf).
std::optional<qint32> Stored(KVLibrary& library, const Setting& s, const QString& userKey = {});
// The number a reader takes (see NumberFrom).
qint32 Number(KVLibrary& library, const Setting& s, const QString& userKey = {});
bool Switch(KVLibrary& library, const Setting& s, const QString& userKey = {});
// The stored value as text (empty when missing).
QString Text(KVLibrary& library, const Setting& s, const QString& userKey = {});
// Writes the value in the setting's kind; false when it was not stored.
bool Write(KVLibrary& library, const Setting& s, const QString& userKey, const QVariant& value,
           const QString& name = {});
bool Write(KVLibrary& library, const Setting& s, const QVariant& value);

// The table of settings in Markdown, as the README shows it.
QString MarkdownTable();

} // namespace Settings
