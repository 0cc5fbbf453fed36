#pragma once

#include "platform/SettingsSchema.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <optional>

class SettingsStore;

// What a site may ask for, the questions about it, and the answers remembered per site and
// feature in the settings store (under "\KelvaneBrowser\Site Permissions\<site>").
namespace SitePermissions {

enum class Feature {
    Location,
    Notifications,
    Camera,
    Microphone,
    CameraAndMicrophone,
    Screen,
    ScreenAndSound,
    MouseLock,
    Clipboard,
};

inline const QString StoreKey = QString::fromLatin1(Settings::SitePermissionsKeyPath);

// The stored name of a feature ("location", "camera and microphone"...), and back.
QString Name(Feature feature);
std::optional<Feature> FromName(const QString& name);
// What the site would do, for the question: "know your location", "use your camera"...
QString Doing(Feature feature);

// The site of an address as the question names it and the store keeps it: scheme, host and
// port, the port always written ("https://example.org:443"). "" for an address without a host
// (a local file, a page of the program's own): such pages get no question.
QString SiteOf(const QUrl& url);

// The question's text, every part of it plain text.
QString Question(const QString& site, Feature feature);

// What happens to a request.
enum class Step { Allow, Deny, Ask };
// A side panel or preview page, a run that nobody watches (--screenshot) and a page without
// a site are denied at once; a remembered answer is given again; anything else is asked.
Step Decide(bool auxiliary, bool unattended, const QString& site, std::optional<bool> remembered);

struct Entry {
    QString site;
    QString feature;
    bool allowed = false;
};

// The remembered answers.
class Store {
public:
    explicit Store(SettingsStore& settings) : m_settings(settings) {}
    std::optional<bool> Remembered(const QString& site, Feature feature);
    bool Remember(const QString& site, Feature feature, bool allowed);
    // Every remembered answer, by site and feature.
    QList<Entry> List();
    // Forgets the answers for the site (every feature when `feature` is empty); the number
    // forgotten, -1 when `feature` names no feature or the store refused.
    int Forget(const QString& site, const QString& feature = {});

private:
    SettingsStore& m_settings;
};

} // namespace SitePermissions
