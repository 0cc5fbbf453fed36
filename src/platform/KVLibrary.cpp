/*
 * Serves settings, profiles, site addresses and network state over a settings store and a UI
 * object. Every settings access opens the store on demand; when it cannot, reads give a missing
 * value and callers fall back to defaults. Profiles are keys under the users key, with Default
 * always reported. Dialogs and the splash go to the UI object.
 */
#include "platform/KVLibrary.h"

#include <QDebug>
#include <QFileInfo>
#include <QNetworkInformation>

KVLibrary::KVLibrary(SettingsStore& store, LibraryUi& ui)
    : m_store(store), m_ui(ui),
      m_dataFiles(QFileInfo(store.path()).absolutePath() + QStringLiteral("/scramble.key")) {}

QVariant KVLibrary::ReadSetting(const QString& keyPath, const QString& name) {
    // Opens the store lazily. A store that will not open gives an invalid QVariant, which callers
    // treat as missing.
    if (!m_store.isOpen() && !m_store.open()) return {};
    return m_store.read(keyPath, name);
}

bool KVLibrary::WriteSetting(const QString& keyPath, const QString& name, const QVariant& value,
                             SettingsStore::Kind kind) {
    // Either a failed open or a failed write reaches the warning below.
    if ((m_store.isOpen() || m_store.open()) && m_store.write(keyPath, name, value, kind))
        return true;
    // Callers that cannot tell the user leave it at that: the log keeps it.
    qWarning().noquote() << "The setting" << keyPath + QLatin1Char('\\') + name
                         << "could not be stored:" << m_store.lastError();
    return false;
}

bool KVLibrary::SettingsAvailable() {
    return m_store.isOpen() || m_store.open();
}

// The arguments are ignored; this only records that initialisation happened and never throws.
void KVLibrary::InitLibrary(const QString&, const QString&, const QString&, const QString&) {
    m_initialised = true;
}

void KVLibrary::StartupNotice() {
    // Nothing to do at present; kept as the library's hook for the first window's start.
}

int KVLibrary::ShowProfileManager() {
    return m_ui.showProfileManager(*this);
}

// Judged on the trimmed name: 1 to 64 characters, no backslash or slash, and nothing below code
// 32. For example, " Work " passes as "Work", while "a/b" or a name holding a tab fails.
bool IsValidProfileName(const QString& name) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || trimmed.size() > 64 || trimmed.contains('\\') || trimmed.contains('/'))
        return false;
    for (QChar c : trimmed)
        if (c.unicode() < 32) return false;
    return true;
}

bool KVLibrary::ProfileExists(const QString& name) {
    if (!IsValidProfileName(name)) return false;
    // Default exists in any case spelling without needing a key, so it is reported even when the
    // store cannot open.
    if (name.trimmed().compare(QLatin1String("Default"), Qt::CaseInsensitive) == 0) return true;
    if (!m_store.isOpen() && !m_store.open()) return false;
    return m_store.keyExists(UsersKey + '\\' + name.trimmed());
}

QStringList KVLibrary::Profiles() {
    if (!m_store.isOpen() && !m_store.open()) return {QStringLiteral("Default")};
    QStringList names = m_store.subKeys(UsersKey);
    // Stored names stay as the store lists them. Default is put first only when no stored key
    // matches it, ignoring case.
    if (!names.contains(QStringLiteral("Default"), Qt::CaseInsensitive))
        names.prepend(QStringLiteral("Default"));
    return names;
}

bool KVLibrary::CreateProfile(const QString& name) {
    if (!IsValidProfileName(name) || (!m_store.isOpen() && !m_store.open())) return false;
    // The trimmed name is the key, so " Work" and "Work" name the same profile.
    return m_store.createKey(UsersKey + '\\' + name.trimmed());
}

bool KVLibrary::DeleteProfile(const QString& name) {
    if (!IsValidProfileName(name) || (!m_store.isOpen() && !m_store.open())) return false;
    return m_store.deleteKey(UsersKey + '\\' + name.trimmed());
}

QString KVLibrary::GetProfileUserName() {
    const QString current = Settings::Text(*this, Settings::CurrentUser);
    return current.trimmed().isEmpty() ? QStringLiteral("Default") : current.trimmed();
}

const QList<std::pair<QString, QString>>& KVLibrary::DefaultSiteAddresses() {
    // The program's own site is built in (it works without a connection); web search and
    // page translation need a service on the web, so they use public ones. A word without an
    // address here has no default: what it would offer is not offered.
    static const QString site = QStringLiteral("res://kv30plus.dll/site/");
    // Built once, on the first call, and then shared. Some words share an address, such as update
    // and updates, or releases and versions.
    static const QList<std::pair<QString, QString>> table = {
        {QStringLiteral("main"), site},
        {QStringLiteral("home"), QStringLiteral("res://kv30plus.dll/gohome.htm")},
        {QStringLiteral("search"), QStringLiteral("https://duckduckgo.com/")},
        {QStringLiteral("searchquery"), QStringLiteral("https://duckduckgo.com/?q=%s")},
        {QStringLiteral("translation"),
         QStringLiteral("https://translate.google.com/translate?sl={from}&tl={to}&u={url}")},
        {QStringLiteral("update"), site + QStringLiteral("update/")},
        {QStringLiteral("updates"), site + QStringLiteral("update/")},
        {QStringLiteral("releases"), site + QStringLiteral("releases.htm")},
        {QStringLiteral("versions"), site + QStringLiteral("releases.htm")},
        {QStringLiteral("security"), site + QStringLiteral("security.htm")},
        {QStringLiteral("infosupport"), site + QStringLiteral("support.htm")},
        {QStringLiteral("internationalusers"), site + QStringLiteral("help#languages")},
        {QStringLiteral("aboutkvonline"), site},
        {QStringLiteral("engines"), site + QStringLiteral("engines.htm")},
        {QStringLiteral("yahoo"), QStringLiteral("https://search.yahoo.com/")},
        {QStringLiteral("debug"), QStringLiteral("support@kelvane.example")},
    };
    return table;
}

QString KVLibrary::DefaultSiteAddress(const QString& word) {
    // Every name in the table is lowercase, so "Home" finds home.
    const QString w = word.toLower();
    for (const auto& [name, address] : DefaultSiteAddresses())
        if (name == w) return address;
    return {};
}

QString KVLibrary::GetSiteAddress(const QString& word) {
    // A stored empty text switches the word's default off.
    const QVariant stored = Settings::Read(*this, Settings::SiteAddress, {}, word);
    // A stored string wins after trimming, even an empty one. A missing value, or one of another
    // type, falls back to the table.
    if (stored.typeId() == QMetaType::QString) return stored.toString().trimmed();
    return DefaultSiteAddress(word);
}

void KVLibrary::SplashCommand(const QString& word, int argument) {
    m_ui.splashCommand(word, argument);
}

void KVLibrary::ShowAbout(const QString& caption, const QString& text) {
    m_ui.showAbout(caption, text);
}

void KVLibrary::ReportBug() {
    m_ui.showAbout(QStringLiteral("Report a Bug"),
                   QStringLiteral("Please describe what happened and send it to ") +
                       GetSiteAddress(QStringLiteral("debug")) + QStringLiteral("."));
}

QString KVLibrary::GetLibraryVersion() const {
    return QStringLiteral("3.00.0012");
}

bool KVLibrary::IsGlobalOffline() {
    const QVariant v = Settings::Read(*this, Settings::GlobalOffline);
    // Only a non-zero integer means offline. A missing value, or one stored as another type, reads
    // as online.
    return v.typeId() == QMetaType::Int && v.toInt() != 0;
}

void KVLibrary::SetGlobalOffline(bool offline) {
    Settings::Write(*this, Settings::GlobalOffline, offline ? 1 : 0);
}

QString KVLibrary::GetHeadline() {
    const QString stored = Settings::Text(*this, Settings::Headline).trimmed();
    return stored.isEmpty() ? QStringLiteral("Kelvane Browser - the web, your way") : stored;
}

bool KVLibrary::IsConnected() {
    static bool tried = false;
    if (!tried) {
        tried = true;
        // Loaded once per process, on the first call.
        QNetworkInformation::loadDefaultBackend();
    }
    const QNetworkInformation* info = QNetworkInformation::instance();
    // Without an instance the connection is assumed. Unknown or Local reachability also counts as
    // connected; only Disconnected does not.
    if (!info) return true;
    const auto r = info->reachability();
    return r != QNetworkInformation::Reachability::Disconnected;
}
