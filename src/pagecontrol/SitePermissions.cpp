/*
 * Maps each Feature to its stored name and question phrase through one table, names a site from an
 * address and picks a request's step. Store keeps one value per site and feature: key StoreKey
 * plus a backslash and the site, value name the feature's name, 1 for allowed and 0 for denied.
 */
#include "pagecontrol/SitePermissions.h"

#include "platform/SettingsStore.h"

namespace SitePermissions {

namespace {
struct Known {
    Feature feature;
    const char* name;
    const char* doing;
};
constexpr Known kKnown[] = {
    {Feature::Location, "location", "know your location"},
    {Feature::Notifications, "notifications", "show notifications"},
    {Feature::Camera, "camera", "use your camera"},
    {Feature::Microphone, "microphone", "use your microphone"},
    {Feature::CameraAndMicrophone, "camera and microphone", "use your camera and microphone"},
    {Feature::Screen, "screen", "see your screen"},
    {Feature::ScreenAndSound, "screen and sound", "see your screen and hear its sound"},
    {Feature::MouseLock, "mouse lock", "take over the mouse pointer"},
    {Feature::Clipboard, "clipboard", "read the clipboard"},
};

// Every Feature enumerator has a row, so the first row, Location, comes back only for a value
// outside the table.
const Known& known(Feature feature) {
    for (const Known& k : kKnown)
        if (k.feature == feature) return k;
    return kKnown[0];
}

QString keyOf(const QString& site) {
    return StoreKey + QLatin1Char('\\') + site;
}
} // namespace

QString Name(Feature feature) {
    return QString::fromLatin1(known(feature).name);
}

// The match is trimmed and case-insensitive, so " Camera And Microphone " gives
// CameraAndMicrophone; an unknown name gives nothing.
std::optional<Feature> FromName(const QString& name) {
    for (const Known& k : kKnown)
        if (name.trimmed().compare(QLatin1String(k.name), Qt::CaseInsensitive) == 0)
            return k.feature;
    return std::nullopt;
}

QString Doing(Feature feature) {
    return QString::fromLatin1(known(feature).doing);
}

QString SiteOf(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    const QString host = url.host(QUrl::FullyEncoded).toLower();
    if (host.isEmpty() || scheme.isEmpty()) return {};
    int port = url.port();
    if (port < 0)
        port = scheme == QLatin1String("https") ? 443 : scheme == QLatin1String("http") ? 80 : -1;
    const QString shownHost =
        host.contains(QLatin1Char(':')) ? QLatin1Char('[') + host + QLatin1Char(']') : host;
    return scheme + QStringLiteral("://") + shownHost +
           (port >= 0 ? QStringLiteral(":%1").arg(port) : QString());
}

// One multi-argument arg call fills both places in a single pass, so a "%" inside the site is not
// read as a place marker.
QString Question(const QString& site, Feature feature) {
    return QStringLiteral("The site %1 asks to %2.\n\nAllow it? Your answer is remembered for "
                          "this site.")
        .arg(site, Doing(feature));
}

// A side page or an empty site is denied even when an allow is remembered, and a remembered answer
// holds even in an unattended run.
Step Decide(bool auxiliary, bool unattended, const QString& site, std::optional<bool> remembered) {
    if (auxiliary || site.isEmpty()) return Step::Deny;
    if (remembered) return *remembered ? Step::Allow : Step::Deny;
    return unattended ? Step::Deny : Step::Ask;
}

// A missing value, text, or any other number such as 2 reads as no answer, so the site is asked
// again.
std::optional<bool> Store::Remembered(const QString& site, Feature feature) {
    if (site.isEmpty()) return std::nullopt;
    const QVariant value = m_settings.read(keyOf(site), Name(feature));
    if (!value.isValid()) return std::nullopt;
    bool ok = false;
    const int number = value.toInt(&ok);
    if (!ok || (number != 0 && number != 1)) return std::nullopt;
    return number == 1;
}

bool Store::Remember(const QString& site, Feature feature, bool allowed) {
    if (site.isEmpty()) return false;
    return m_settings.write(keyOf(site), Name(feature), allowed ? 1 : 0,
                            Settings::SitePermission.kind);
}

// Listed key paths are checked against the normalized prefix, ignoring case. The site is the rest
// of the key path, and values other than 0 or 1 are skipped.
QList<Entry> Store::List() {
    QList<Entry> entries;
    const QString prefix = SettingsStore::normalizeKey(StoreKey) + QLatin1Char('\\');
    for (const SettingsStore::Entry& e : m_settings.list(StoreKey)) {
        if (!e.keyPath.startsWith(prefix, Qt::CaseInsensitive)) continue;
        bool ok = false;
        const int number = e.value.toInt(&ok);
        if (!ok || (number != 0 && number != 1)) continue;
        entries.append({e.keyPath.mid(prefix.size()), e.name, number == 1});
    }
    return entries;
}

// With a feature name, returns -1 for an unknown name, 0 when nothing is stored, and otherwise 1
// or -1 by the store's removal. Without one, removes each listed answer of the site, matched
// ignoring case, and stops with -1 at the first refusal, keeping earlier removals.
int Store::Forget(const QString& site, const QString& feature) {
    int forgotten = 0;
    if (!feature.isEmpty()) {
        const auto which = FromName(feature);
        if (!which) return -1;
        if (!m_settings.read(keyOf(site), Name(*which)).isValid()) return 0;
        return m_settings.remove(keyOf(site), Name(*which)) ? 1 : -1;
    }
    for (const Entry& e : List()) {
        if (e.site.compare(site, Qt::CaseInsensitive) != 0) continue;
        if (!m_settings.remove(keyOf(e.site), e.feature)) return -1;
        ++forgotten;
    }
    return forgotten;
}

} // namespace SitePermissions
