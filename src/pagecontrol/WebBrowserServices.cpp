// What the engine leaves to the program for a page: log-ins, certificate problems, sites'
// requests for features, downloads in the status bar, a page whose process stopped.
#include "pagecontrol/WebBrowser.h"

#include "pagecontrol/Downloads.h"
#include "pagecontrol/PageQuestionDialogs.h"
#include "pagecontrol/PageQuestions.h"
#include "pagecontrol/SitePermissions.h"
#include "pagecontrol/StoppedPage.h"
#include "pagecontrol/WebBrowserPage.h"
#include "platform/ProgramLog.h"

#include <QAuthenticator>
#include <QLayout>
#include <QPushButton>
#include <QTimer>
#include <QWebEngineCertificateError>
#include <QWebEngineProfile>
#include <QWebEngineView>
#include <cstdio>

namespace {

// Only the eight features listed here can be remembered or asked about. Any other engine feature
// yields nullopt, and `onPermissionRequest` then denies it without asking.
std::optional<SitePermissions::Feature> featureOf(int feature) {
    using F = SitePermissions::Feature;
    switch (feature) {
    case QWebEnginePage::Geolocation:
        return F::Location;
    case QWebEnginePage::Notifications:
        return F::Notifications;
    case QWebEnginePage::MediaVideoCapture:
        return F::Camera;
    case QWebEnginePage::MediaAudioCapture:
        return F::Microphone;
    case QWebEnginePage::MediaAudioVideoCapture:
        return F::CameraAndMicrophone;
    case QWebEnginePage::DesktopVideoCapture:
        return F::Screen;
    case QWebEnginePage::DesktopAudioVideoCapture:
        return F::ScreenAndSound;
    case QWebEnginePage::MouseLock:
        return F::MouseLock;
    default:
        return std::nullopt;
    }
}

// "host", or "host:port" when the port is not the scheme's usual one.
QString hostOf(const QUrl& url) {
    // `port()` is -1 when the address names no port.
    const int port = url.port();
    const int usual = url.scheme() == QLatin1String("https") ? 443 : 80;
    return port < 0 || port == usual ? url.host()
                                     : QStringLiteral("%1:%2").arg(url.host()).arg(port);
}

// A run that nobody watches says on the terminal what it refused.
void tellTerminal(const QString& text) {
    std::fprintf(ProgramLog::Terminal(), "%s\n", qPrintable(text));
}

} // namespace

void WebBrowser::connectServices() {
    // Server log-ins pass an empty proxy host, which `onAuthentication` reads as "not a proxy".
    // The proxy signal already carries the proxy host.
    connect(m_page, &QWebEnginePage::authenticationRequired, this,
            [this](const QUrl& url, QAuthenticator* authenticator) {
                onAuthentication(url, authenticator, {});
            });
    connect(m_page, &QWebEnginePage::proxyAuthenticationRequired, this,
            &WebBrowser::onAuthentication);
    connect(m_page, &QWebEnginePage::certificateError, this, &WebBrowser::onCertificateError);
    connect(m_page, &QWebEnginePage::featurePermissionRequested, this,
            [this](const QUrl& origin, QWebEnginePage::Feature feature) {
                onPermissionRequest(origin, feature);
            });
    connect(m_page, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int exitCode) {
                onProcessStopped(status, exitCode);
            });
    // Downloads are followed only when the profile has a `Downloads` object. It reports the whole
    // profile's downloads, and `onDownload` filters them.
    if (Downloads* downloads = Downloads::of(m_page->profile())) {
        connect(downloads, &Downloads::started, this, [this](Download* d) { onDownload(d, true); });
        connect(downloads, &Downloads::finished, this,
                [this](Download* d) { onDownload(d, false); });
    }
}

PageQuestions& WebBrowser::questions() {
    // One dialog-based answerer is shared by every control that has no `PageQuestions` of its own.
    static DialogPageQuestions dialogs;
    return m_questions ? *m_questions : dialogs;
}

// --- log-ins

void WebBrowser::onAuthentication(const QUrl& url, QAuthenticator* authenticator,
                                  const QString& proxyHost) {
    PageQuestions::LoginRequest request;
    request.proxy = !proxyHost.isEmpty();
    request.host = request.proxy ? proxyHost : hostOf(url);
    request.realm = authenticator->realm();
    // The key is host and realm. If the same key was asked earlier during this load, for example
    // after a wrong password for host "h", realm "R", the new request is marked as a retry.
    const QString asked = request.host + QLatin1Char('\n') + request.realm;
    request.retry = m_loginsAsked.contains(asked);
    m_loginsAsked.append(asked);
    // Setting an empty authenticator sends no credentials, and the engine shows the server's
    // refusal.
    if (m_page->unattended()) {
        tellTerminal(
            QStringLiteral("%1 asks for a log-in; refused (nobody to answer).").arg(request.host));
        *authenticator = QAuthenticator(); // no log-in: the engine shows the server's answer
        return;
    }
    // The authenticator lives only while this signal runs: the question is asked in it.
    QPointer<WebBrowser> self(this);
    // Asking can run an event loop, during which the control may be destroyed. The pointer check
    // keeps the authenticator from being filled in for a control that is gone. A null login means
    // the user declined.
    const auto login = questions().askLogin(window(), request);
    if (!self || !login) {
        *authenticator = QAuthenticator();
        return;
    }
    authenticator->setUser(login->user);
    authenticator->setPassword(login->password);
}

// --- certificates

void WebBrowser::onCertificateError(QWebEngineCertificateError error) {
    // The engine's error page is all there is for an error it does not let through.
    if (!error.isOverridable()) return error.rejectCertificate();
    const QString host = hostOf(error.url());
    const QString problem = PageQuestions::CertificateProblem(error.type());
    if (m_page->unattended()) {
        tellTerminal(QStringLiteral("%1: %2 Refused (nobody to answer).").arg(host, problem));
        return error.rejectCertificate();
    }
    // Asked once the engine's call has returned; the engine keeps the load waiting.
    error.defer();
    // The copied error stays valid in the lambda. If the control is gone by the time the question
    // runs, the certificate is rejected so the waiting load ends.
    QPointer<WebBrowser> self(this);
    QTimer::singleShot(0, this, [self, error, host, problem]() mutable {
        if (!self) return error.rejectCertificate();
        // Once let through, the engine trusts this certificate of the host until the program
        // ends; nothing of it is stored.
        if (self->questions().askCertificate(self->window(), host, problem))
            error.acceptCertificate();
        else
            error.rejectCertificate();
    });
}

// --- sites' requests

void WebBrowser::onPermissionRequest(const QUrl& origin, int engineFeature) {
    const auto feature = featureOf(engineFeature);
    // Holds the page weakly, so an answer that arrives after the page is destroyed does nothing.
    const auto grant = [page = QPointer<QWebEnginePage>(m_page), origin, engineFeature](bool yes) {
        if (page)
            page->setFeaturePermission(origin, QWebEnginePage::Feature(engineFeature),
                                       yes ? QWebEnginePage::PermissionGrantedByUser
                                           : QWebEnginePage::PermissionDeniedByUser);
    };
    if (!feature) return grant(false);
    // A remembered answer is looked up per site. `Decide` then chooses allow, deny or ask from the
    // auxiliary flag, unattended mode, the site and that answer.
    const QString site = SitePermissions::SiteOf(origin);
    const std::optional<bool> remembered =
        m_permissions ? m_permissions->Remembered(site, *feature) : std::nullopt;
    switch (SitePermissions::Decide(auxiliary(), m_page->unattended(), site, remembered)) {
    case SitePermissions::Step::Allow:
        return grant(true);
    case SitePermissions::Step::Deny:
        // The terminal hears only of refusals caused by unattended mode, not of denials remembered
        // earlier.
        if (m_page->unattended() && !remembered)
            tellTerminal(QStringLiteral("%1 asks to %2; refused (nobody to answer).")
                             .arg(site, SitePermissions::Doing(*feature)));
        return grant(false);
    case SitePermissions::Step::Ask:
        break;
    }
    QPointer<WebBrowser> self(this);
    // The question is asked on the next event-loop turn, outside the engine's signal.
    QTimer::singleShot(0, this, [self, grant, site, feature] {
        if (!self) return grant(false);
        const auto answer = self->questions().askPermission(self->window(), site, *feature);
        // `self` is checked again because asking may outlive the control. A closed dialog is
        // neither remembered nor granted.
        if (self && self->m_permissions && answer != PageQuestions::Answer::Closed)
            self->m_permissions->Remember(site, *feature, answer == PageQuestions::Answer::Allow);
        grant(answer == PageQuestions::Answer::Allow);
    });
}

// --- downloads in the status bar

void WebBrowser::onDownload(Download* download, bool started) {
    // Other pages' downloads are ignored.
    if (download->page() != m_page) return;
    const QString name = download->fileName();
    // A start reported after the download has already stopped falls through and shows its final
    // state instead.
    if (started && download->running()) {
        emit StatusTextChange(tr("Downloading %1 ...").arg(name));
        return;
    }
    switch (download->state()) {
    case Download::Done:
        emit StatusTextChange(tr("Download complete: %1").arg(name));
        break;
    case Download::Cancelled:
        emit StatusTextChange(tr("Download cancelled: %1").arg(name));
        break;
    // Every state other than done or cancelled shows as failed.
    default:
        emit StatusTextChange(tr("Download failed: %1").arg(name));
        break;
    }
}

// --- a page whose process stopped

bool WebBrowser::pageStopped() const {
    return m_stopped && !m_stopped->isHidden();
}

void WebBrowser::onProcessStopped(int status, int exitCode) {
    if (!m_stopped) {
        // Created on the first stop and kept; later stops reuse it. Its reload loads the current
        // address, or triggers the engine's Reload when the address is empty.
        m_stopped = new StoppedPage(this);
        layout()->addWidget(m_stopped);
        connect(m_stopped, &StoppedPage::reloadRequested, this, [this] {
            hideStoppedPage();
            const QUrl url = m_page->url();
            if (url.isEmpty())
                m_page->triggerAction(QWebEnginePage::Reload);
            else
                m_page->load(url);
        });
    }
    m_stopped->setStopped(StoppedPageText::Reason(status, exitCode), LocationURL());
    const bool focused = m_view->hasFocus();
    m_view->hide();
    m_stopped->show();
    // Focus moves to the reload button only if the page view had it, so a background tab does not
    // take focus.
    if (focused) m_stopped->reloadButton()->setFocus();
    // The load it was doing has ended: the busy display stops.
    ++m_load;
    // The counter bump above ends any pending `awaitDocument` wait. `finishLoad` then ends the
    // busy state as a failed load.
    if (m_loading) finishLoad(false, m_page->url());
    emit StatusTextChange(StoppedPageText::Heading());
}

void WebBrowser::hideStoppedPage() {
    // Returns early when there is nothing shown, so calling it twice is harmless.
    if (!m_stopped || m_stopped->isHidden()) return;
    m_stopped->hide();
    m_view->show();
}
