/*
 * Finds the Firefox, Chromium, Chrome, Falkon and qutebrowser profiles under the home and XDG
 * folders, and reads their bookmarks and history through each browser's importer. filesOf maps a
 * browser and folder to the files a profile should hold. The per-browser listers add names and the
 * default flag from profiles.ini, Local State or Falkon's profiles.ini, and keep only profiles
 * with at least one of those files. FindProfiles gathers them browser by browser with the default
 * first; DefaultProfile and ProfileAt build on it and on filesOf. The read functions dispatch on
 * the profile's browser, and nothing here writes files.
 */
#include "import/BrowserProfiles.h"

#include "import/ChromiumImport.h"
#include "import/FalkonImport.h"
#include "import/FirefoxImport.h"
#include "import/JsonImport.h"
#include "import/QutebrowserImport.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>

namespace {

// A small INI file: section -> key -> value (read by hand: nothing is ever written back).
using Ini = QMap<QString, QMap<QString, QString>>;

// Lines are split on LF; trimming removes a trailing CR. A "[name]" line opens a section, and
// creates it even when it holds no keys. A line with '=' after its first character becomes a key.
// Keys before any section go under the empty section name, and a repeated key keeps its last
// value. An unreadable file gives an empty map.
Ini readIni(const QString& path) {
    Ini ini;
    QByteArray bytes;
    QString error;
    if (!ReadSourceFile(path, bytes, error)) return ini;
    QString section;
    for (const QString& raw : QString::fromUtf8(bytes).split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2);
            ini[section];
        } else if (const qsizetype eq = line.indexOf(QLatin1Char('=')); eq > 0) {
            // The surrounding quotes are stripped: a value of "default" in quotes becomes default.
            // A lone quote character is kept because it is shorter than 2.
            QString value = line.mid(eq + 1).trimmed();
            // Qt's INI files quote text values ("default").
            if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) &&
                value.endsWith(QLatin1Char('"')))
                value = value.mid(1, value.size() - 2);
            ini[section][line.left(eq).trimmed()] = value;
        }
    }
    return ini;
}

// QDir::filePath returns an absolute name unchanged, so an absolute name ignores the folder.
QString join(const QString& folder, const QString& name) {
    return QDir(folder).filePath(name);
}

// Only builds paths; none of the files need exist. The name defaults to the folder's last
// component.
BrowserProfile filesOf(Browser browser, const QString& folder) {
    BrowserProfile p;
    p.browser = browser;
    p.folder = folder;
    p.name = QFileInfo(folder).fileName();
    switch (browser) {
    case Browser::Firefox:
        p.bookmarkFiles = {join(folder, QStringLiteral("places.sqlite"))};
        p.historyFile = join(folder, QStringLiteral("places.sqlite"));
        break;
    case Browser::Chromium:
    case Browser::Chrome:
        p.bookmarkFiles = {join(folder, QStringLiteral("Bookmarks"))};
        p.historyFile = join(folder, QStringLiteral("History"));
        break;
    case Browser::Falkon:
        p.bookmarkFiles = {join(folder, QStringLiteral("bookmarks.json"))};
        p.historyFile = join(folder, QStringLiteral("browsedata.db"));
        break;
    // With both config/ and data/ present, /x gives /x/config/bookmarks/urls and
    // /x/data/history.sqlite. Otherwise all files are looked for in the folder itself.
    case Browser::Qutebrowser: {
        // A base folder (qutebrowser --basedir) holds config/ and data/.
        const bool base = QFileInfo(join(folder, QStringLiteral("config"))).isDir() &&
                          QFileInfo(join(folder, QStringLiteral("data"))).isDir();
        const QString config = base ? join(folder, QStringLiteral("config")) : folder;
        const QString data = base ? join(folder, QStringLiteral("data")) : folder;
        p.bookmarkFiles = {join(config, QStringLiteral("bookmarks/urls")),
                           join(config, QStringLiteral("quickmarks"))};
        p.historyFile = join(data, QStringLiteral("history.sqlite"));
        break;
    }
    }
    return p;
}

// A profile counts if any bookmark file or its history file is a regular file.
bool hasAnyFile(const BrowserProfile& p) {
    for (const QString& f : p.bookmarkFiles)
        if (QFileInfo(f).isFile()) return true;
    return QFileInfo(p.historyFile).isFile();
}

// Firefox: the profiles of profiles.ini; the default is the one an installation names, else
// the one marked Default=1, else the first.
QList<BrowserProfile> firefoxProfiles(const QString& base) {
    QList<BrowserProfile> found;
    const Ini ini = readIni(join(base, QStringLiteral("profiles.ini")));
    QString installDefault;
    // QMap iterates sections in key order, so with several Install sections the last one that has
    // a Default wins.
    for (auto s = ini.constBegin(); s != ini.constEnd(); ++s)
        if (s.key().startsWith(QLatin1String("Install")) && s->contains(QStringLiteral("Default")))
            installDefault = s->value(QStringLiteral("Default"));
    for (auto s = ini.constBegin(); s != ini.constEnd(); ++s) {
        if (!s.key().startsWith(QLatin1String("Profile"))) continue;
        const QString path = s->value(QStringLiteral("Path"));
        if (path.isEmpty()) continue;
        // A missing IsRelative counts as relative.
        const bool relative =
            s->value(QStringLiteral("IsRelative"), QStringLiteral("1")) == QLatin1String("1");
        BrowserProfile p = filesOf(Browser::Firefox, relative ? join(base, path) : path);
        p.name = s->value(QStringLiteral("Name"), p.name);
        // The comparison uses the raw Path text, so a relative Path matches the Install default as
        // written. Several sections with Default=1 can all be flagged; FindProfiles orders them.
        p.isDefault = installDefault.isEmpty()
                          ? s->value(QStringLiteral("Default")) == QLatin1String("1")
                          : path == installDefault;
        if (hasAnyFile(p)) found << p;
    }
    return found;
}

// Chromium and Chrome: "Default" and "Profile N", named in "Local State".
QList<BrowserProfile> chromiumProfiles(Browser browser, const QString& base) {
    QList<BrowserProfile> found;
    QJsonObject names;
    QByteArray bytes;
    QString error;
    // If Local State is missing or does not parse, names stays empty and profiles keep their
    // folder names.
    if (ReadSourceFile(join(base, QStringLiteral("Local State")), bytes, error)) {
        QJsonObject state;
        if (ParseJsonObject(bytes, QString(), state, error))
            names = state.value(QStringLiteral("profile"))
                        .toObject()
                        .value(QStringLiteral("info_cache"))
                        .toObject();
    }
    // Only "Default" and "Profile <digits>" folders qualify; names such as "Guest Profile" are
    // skipped.
    static const QRegularExpression profileFolder(QStringLiteral("^(Default|Profile \\d+)$"));
    // QDir::Name sorts by text, so "Profile 10" comes before "Profile 2".
    for (const QString& dir : QDir(base).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (!profileFolder.match(dir).hasMatch()) continue;
        BrowserProfile p = filesOf(browser, join(base, dir));
        const QString name = names.value(dir).toObject().value(QStringLiteral("name")).toString();
        if (!name.isEmpty()) p.name = name;
        p.isDefault = dir == QLatin1String("Default");
        if (hasAnyFile(p)) found << p;
    }
    return found;
}

// Falkon: the folders of profiles/, the start profile being the default.
QList<BrowserProfile> falkonProfiles(const QString& base) {
    QList<BrowserProfile> found;
    const QString profiles = join(base, QStringLiteral("profiles"));
    const Ini ini = readIni(join(profiles, QStringLiteral("profiles.ini")));
    // Without a startProfile entry, the folder named "default" is the default.
    QString start = ini.value(QStringLiteral("Profiles")).value(QStringLiteral("startProfile"));
    if (start.isEmpty()) start = QStringLiteral("default");
    // Every folder under profiles/ that holds one of the files becomes a profile.
    for (const QString& dir :
         QDir(profiles).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        BrowserProfile p = filesOf(Browser::Falkon, join(profiles, dir));
        p.isDefault = dir == start;
        if (hasAnyFile(p)) found << p;
    }
    return found;
}

} // namespace

QString BrowserName(Browser browser) {
    switch (browser) {
    case Browser::Firefox:
        return QStringLiteral("Firefox");
    case Browser::Chromium:
        return QStringLiteral("Chromium");
    case Browser::Chrome:
        return QStringLiteral("Chrome");
    case Browser::Falkon:
        return QStringLiteral("Falkon");
    case Browser::Qutebrowser:
        return QStringLiteral("qutebrowser");
    }
    // Reached only for a value outside the enum.
    return {};
}

QString BrowserWord(Browser browser) {
    return BrowserName(browser).toLower();
}

QList<Browser> AllBrowsers() {
    return {Browser::Firefox, Browser::Chromium, Browser::Chrome, Browser::Falkon,
            Browser::Qutebrowser};
}

// Matches the lower-case words exactly, so "Firefox" is not found. On false, browser is left
// untouched.
bool BrowserFromWord(const QString& word, Browser& browser) {
    for (Browser b : AllBrowsers())
        if (BrowserWord(b) == word) {
            browser = b;
            return true;
        }
    return false;
}

// For example, Chromium with the name "Person 1" gives "From Chromium (Person 1)".
QString BrowserProfile::importFolderTitle() const {
    return QStringLiteral("From ") + BrowserName(browser) + QStringLiteral(" (") + name +
           QLatin1Char(')');
}

ProfileHome ProfileHome::FromEnvironment() {
    ProfileHome where;
    where.home = QDir::homePath();
    where.configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    // An empty or relative XDG value is ignored, as the XDG Base Directory rules ask, and the
    // home-based folder is used instead.
    if (where.configHome.isEmpty() || QDir::isRelativePath(where.configHome))
        where.configHome = join(where.home, QStringLiteral(".config"));
    where.dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (where.dataHome.isEmpty() || QDir::isRelativePath(where.dataHome))
        where.dataHome = join(where.home, QStringLiteral(".local/share"));
    return where;
}

QList<BrowserProfile> FindProfiles(const ProfileHome& where) {
    QList<BrowserProfile> all;
    for (Browser browser : AllBrowsers()) {
        QList<BrowserProfile> found;
        switch (browser) {
        case Browser::Firefox:
            found = firefoxProfiles(join(where.home, QStringLiteral(".mozilla/firefox")));
            // The XDG config location is tried only when ~/.mozilla/firefox yields no profile with
            // files.
            if (found.isEmpty())
                found = firefoxProfiles(join(where.configHome, QStringLiteral("mozilla/firefox")));
            break;
        case Browser::Chromium:
            found = chromiumProfiles(browser, join(where.configHome, QStringLiteral("chromium")));
            break;
        case Browser::Chrome:
            found =
                chromiumProfiles(browser, join(where.configHome, QStringLiteral("google-chrome")));
            break;
        case Browser::Falkon:
            found = falkonProfiles(join(where.configHome, QStringLiteral("falkon")));
            break;
        case Browser::Qutebrowser: {
            // qutebrowser has a single profile: config files from configHome/qutebrowser and
            // history from dataHome, not from the config folder as filesOf would set.
            BrowserProfile p =
                filesOf(browser, join(where.configHome, QStringLiteral("qutebrowser")));
            p.historyFile = join(where.dataHome, QStringLiteral("qutebrowser/history.sqlite"));
            p.name = QStringLiteral("default");
            p.isDefault = true;
            if (hasAnyFile(p)) found << p;
            break;
        }
        }
        // The default first, the rest in the order found.
        std::stable_partition(found.begin(), found.end(),
                              [](const BrowserProfile& p) { return p.isDefault; });
        // When no profile is flagged, the first becomes the default. For example, Chromium with
        // only "Profile 1" and "Profile 2" marks "Profile 1". When several are flagged, all stay
        // flagged, and the first of them leads.
        if (!found.isEmpty()) found.first().isDefault = true;
        all += found;
    }
    return all;
}

// Relies on FindProfiles putting each browser's default first. Every call searches all browsers
// again.
bool DefaultProfile(Browser browser, const ProfileHome& where, BrowserProfile& profile) {
    for (const BrowserProfile& p : FindProfiles(where))
        if (p.browser == browser) {
            profile = p;
            return true;
        }
    return false;
}

BrowserProfile ProfileAt(Browser browser, const QString& folder) {
    // The folder is made absolute and cleaned so it compares equal to the paths found in
    // profiles.ini.
    const QString clean = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    BrowserProfile p = filesOf(browser, clean);
    // A Firefox profile folder is named in profiles.ini beside it.
    if (browser == Browser::Firefox) {
        const QString base = QFileInfo(clean).path();
        // The parent folder's profiles.ini is read, relative Paths are joined to that parent, and
        // the cleaned paths are compared. With no match, the name stays the folder's own name.
        for (const BrowserProfile& known : firefoxProfiles(base))
            if (QDir::cleanPath(known.folder) == clean) p.name = known.name;
    }
    // The name is empty only when the path has no last component, as for the root folder.
    if (browser == Browser::Qutebrowser && p.name.isEmpty()) p.name = QStringLiteral("default");
    return p;
}

bool ReadProfileBookmarks(const BrowserProfile& profile, ImportedBookmarks& out, QString& error) {
    // value(0) gives an empty path when the profile lists no bookmark files. The same holds for
    // value(1) below.
    const QString first = profile.bookmarkFiles.value(0);
    switch (profile.browser) {
    case Browser::Firefox:
        return FirefoxImport::ReadBookmarks(first, out, error);
    case Browser::Chromium:
    case Browser::Chrome:
        return ChromiumImport::ReadBookmarks(first, out, error);
    case Browser::Falkon:
        return FalkonImport::ReadBookmarks(first, out, error);
    case Browser::Qutebrowser:
        return QutebrowserImport::ReadBookmarks(first, profile.bookmarkFiles.value(1), out, error);
    }
    return false;
}

bool ReadProfileHistory(const BrowserProfile& profile, QList<ImportedVisit>& out, QString& error) {
    switch (profile.browser) {
    case Browser::Firefox:
        return FirefoxImport::ReadHistory(profile.historyFile, out, error);
    case Browser::Chromium:
    case Browser::Chrome:
        return ChromiumImport::ReadHistory(profile.historyFile, out, error);
    case Browser::Falkon:
        return FalkonImport::ReadHistory(profile.historyFile, out, error);
    case Browser::Qutebrowser:
        return QutebrowserImport::ReadHistory(profile.historyFile, out, error);
    }
    return false;
}
