#include "pagecontrol/WebProfile.h"

#include "pagecontrol/Downloads.h"
#include "pagecontrol/ResSchemeHandler.h"
#include "pagecontrol/Schemes.h"
#include "platform/SafeSave.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlSchemeHandler>

namespace {

// Command addresses ("nic:...") are never loaded: the page control reports them before the
// navigation and the shell runs the command. A handler must exist so that the engine lets
// links to them reach the navigation check; a navigation that gets this far is dropped
// without an error page (the page that was shown stays).
class CommandSchemeHandler : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;
    void requestStarted(QWebEngineUrlRequestJob* job) override {
        job->fail(QWebEngineUrlRequestJob::RequestAborted);
    }
};

} // namespace

QString WebProfile::defaultStoragePath() {
    const QString store = qEnvironmentVariable("KELVANE_CONFIG");
    QString folder;
    if (!store.isEmpty()) {
        folder = QFileInfo(store).absolutePath();
    } else {
        QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
        if (config.isEmpty()) config = QDir::homePath() + QStringLiteral("/.config");
        folder = config + QStringLiteral("/kelvane");
    }
    return folder + QStringLiteral("/engine");
}

void WebProfile::install(QWebEngineProfile* profile) {
    profile->installUrlSchemeHandler(Schemes::Res.toLatin1(), new ResSchemeHandler(profile));
    for (const QString& scheme : Schemes::commandSchemes())
        profile->installUrlSchemeHandler(scheme.toLatin1(), new CommandSchemeHandler(profile));
    // Pages saved through the page control and every download the engine offers.
    if (!Downloads::of(profile)) new Downloads(profile);
}

QWebEngineProfile* WebProfile::instance(const QString& storagePath) {
    static QPointer<QWebEngineProfile> profile;
    if (profile) return profile;
    const QString root = storagePath.isEmpty() ? defaultStoragePath() : storagePath;
    MakePrivateFolder(root);
    profile = new QWebEngineProfile(QStringLiteral("kelvane"), QCoreApplication::instance());
    profile->setPersistentStoragePath(root + QStringLiteral("/storage"));
    profile->setCachePath(root + QStringLiteral("/cache"));
    install(profile);
    return profile;
}
