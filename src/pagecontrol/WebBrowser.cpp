#include "pagecontrol/WebBrowser.h"

#include "pagecontrol/SecurityFlags.h"

#include "pagecontrol/FindBar.h"
#include "pagecontrol/Schemes.h"
#include "pagecontrol/TypedText.h"
#include "pagecontrol/WebBrowserExternal.h"
#include "pagecontrol/WebBrowserPage.h"
#include "pagecontrol/WebProfile.h"

#include <QDir>
#include <QHash>
#include <QPrinter>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <utility>

namespace {

bool isCommandScheme(const QUrl& url) {
    return Schemes::commandSchemes().contains(url.scheme().toLower());
}

// The description of a server's error answer (the engine's own text is page markup).
QString httpStatusText(int status) {
    static const QHash<int, QString> reasons{{400, QStringLiteral("Bad Request")},
                                             {401, QStringLiteral("Unauthorized")},
                                             {403, QStringLiteral("Forbidden")},
                                             {404, QStringLiteral("Not Found")},
                                             {405, QStringLiteral("Method Not Allowed")},
                                             {408, QStringLiteral("Request Timeout")},
                                             {410, QStringLiteral("Gone")},
                                             {429, QStringLiteral("Too Many Requests")},
                                             {500, QStringLiteral("Internal Server Error")},
                                             {502, QStringLiteral("Bad Gateway")},
                                             {503, QStringLiteral("Service Unavailable")},
                                             {504, QStringLiteral("Gateway Timeout")}};
    const QString reason = reasons.value(status);
    return QStringLiteral("HTTP %1").arg(status) +
           (reason.isEmpty() ? QString() : QStringLiteral(" ") + reason);
}

// net::ERR_ABORTED: the load was dropped (stopped, refused, replaced by another load).
constexpr int kAborted = -3;

} // namespace

WebBrowser::WebBrowser(QWidget* parent, QWebEngineProfile* profile) : cBrowser(parent) {
    if (!profile) profile = WebProfile::instance();
    m_view = new QWebEngineView(this);
    m_page = new WebBrowserPage(profile, m_view);
    m_view->setPage(m_page);
    // A page may ask for full screen (a video's button); the window decides what that means.
    m_page->settings()->setAttribute(QWebEngineSettings::FullScreenSupportEnabled, true);
    m_offline = new WebBrowserOffline(this);
    m_page->setUrlRequestInterceptor(m_offline);
    m_external = new WebBrowserExternal(this);
    m_external->attach(m_page);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    setFocusProxy(m_view);

    m_page->setNavigationCheck(
        [this](const QUrl& url, QWebEnginePage::NavigationType type, bool isMainFrame) {
            return checkNavigation(url, type, isMainFrame);
        });
    m_page->setWindowFactory([this](QWebEnginePage::WebWindowType) { return pageForNewWindow(); });

    connect(m_page, &QWebEnginePage::loadingChanged, this, &WebBrowser::onLoadingChanged);
    connect(m_page, &QWebEnginePage::loadProgress, this, &WebBrowser::onLoadProgress);
    connect(m_page, &QWebEnginePage::urlChanged, this, &WebBrowser::onUrlChanged);
    connect(m_page, &QWebEnginePage::titleChanged, this,
            [this](const QString& title) { emit TitleChange(title, LocationURL()); });
    connect(m_page, &QWebEnginePage::linkHovered, this,
            [this](const QString& url) { emit StatusTextChange(url); });
    connect(m_page, &QWebEnginePage::windowCloseRequested, this, [this] {
        bool cancel = false;
        emit WindowClosing(false, cancel);
        if (!cancel) window()->close();
    });
    connect(m_page, &QWebEnginePage::geometryChangeRequested, this,
            [this](const QRect& r) { emit WindowSetRect(r.x(), r.y(), r.width(), r.height()); });
    connect(m_page, &QWebEnginePage::fullScreenRequested, this,
            [this](QWebEngineFullScreenRequest request) {
                request.accept();
                m_pageFullScreen = request.toggleOn();
                emit WindowFeatureChange(WindowFeature::FullScreen, request.toggleOn() ? 1 : 0);
            });
    connect(m_page, &QWebEnginePage::printRequested, this,
            [this] { PrintPage(CommandPrompt::PromptUser); });
    connect(m_external, &WebBrowserExternal::called, this, &cBrowser::ExternalCall);
    SecurityFlags::Apply(*m_page, downloadCtrl());
    connectServices();
}

WebBrowser::~WebBrowser() {
    if (m_find) delete m_find.data();
    // The page goes before the view and before the interceptor it uses.
    m_page->setUrlRequestInterceptor(nullptr);
    delete m_page;
}

QUrl WebBrowser::toUrl(const QString& address) {
    const QString text = address.trimmed();
    if (text.startsWith(QLatin1Char('/'))) return QUrl::fromLocalFile(QDir::cleanPath(text));
    QUrl url(text, QUrl::TolerantMode);
    if (url.scheme().isEmpty()) url = QUrl::fromUserInput(text);
    return url;
}

double WebBrowser::zoomFactor(int textSize) {
    static constexpr double factors[] = {0.75, 0.9, 1.0, 1.15, 1.3};
    return textSize >= 0 && textSize <= 4 ? factors[textSize] : 1.0;
}

// --- navigation

void WebBrowser::Navigate(const QString& url, NavigateTarget where) {
    // Text that is no address is a search, as the address bar's users expect.
    const bool search =
        !searchRequest().isEmpty() && !url.trimmed().isEmpty() && !TypedText::IsAddress(url);
    const QUrl target =
        toUrl(search ? TypedText::SearchAddress(searchRequest(), url.trimmed()) : url);
    if (url.trimmed().isEmpty() || !target.isValid()) {
        reportError(PageOperation::Navigate, PageError::InvalidArgument);
        return;
    }
    if (where == NavigateTarget::NewWindow) {
        QObject* browser = nullptr;
        bool cancel = false;
        emit NewWindow(browser, cancel);
        if (cancel) return;
        auto* page = qobject_cast<QWebEnginePage*>(browser);
        if (!page) {
            reportError(PageOperation::Navigate, PageError::Failed);
            return;
        }
        page->load(target);
        return;
    }
    // The engine reports the end of a refused load and a load begun before that end as one
    // load, under the new address: the new one waits for that end.
    if (m_refusedLoadRunning) {
        m_pendingLoad = target;
        return;
    }
    m_pendingLoad.clear();
    m_page->load(target);
}

void WebBrowser::GoBack() {
    if (!m_page->history()->canGoBack())
        return reportError(PageOperation::GoBack, PageError::Failed);
    m_page->triggerAction(QWebEnginePage::Back);
}

void WebBrowser::GoForward() {
    if (!m_page->history()->canGoForward())
        return reportError(PageOperation::GoForward, PageError::Failed);
    m_page->triggerAction(QWebEnginePage::Forward);
}

void WebBrowser::ExitPageFullScreen() {
    if (m_pageFullScreen) m_page->triggerAction(QWebEnginePage::ExitFullScreen);
}

void WebBrowser::Stop() {
    m_pendingLoad.clear();
    m_page->triggerAction(QWebEnginePage::Stop);
    // A load the engine no longer reports (see awaitDocument) ends here.
    ++m_load;
    if (m_loading) finishLoad(false, m_page->url());
}
void WebBrowser::Refresh() {
    m_page->triggerAction(QWebEnginePage::Reload);
}

void WebBrowser::Refresh2(RefreshLevel level) {
    m_page->triggerAction(level == RefreshLevel::Completely ? QWebEnginePage::ReloadAndBypassCache
                                                            : QWebEnginePage::Reload);
}

bool WebBrowser::checkNavigation(const QUrl& url, int type, bool isMainFrame) {
    // Client pull: the page, once shown, sends itself on (a meta refresh, a Refresh header, a
    // script setting its location while loading). The engine reports those as redirects, as it
    // does a server's redirect; the server's comes before any document was shown.
    if (isMainFrame && type == QWebEnginePage::NavigationTypeRedirect && m_documentShown &&
        (SecurityFlags::Effective(downloadCtrl()) & SecurityFlags::DlNoClientPull)) {
        m_refused = url;
        return false;
    }
    const QString text = url.toString();
    // Only the program's own loads are typed; everything else a page (or its server) asked for.
    Sender sender;
    if (type != QWebEnginePage::NavigationTypeTyped) {
        sender.byPage = true;
        sender.fromFrame = !isMainFrame;
        const bool redirect = isMainFrame && type == QWebEnginePage::NavigationTypeRedirect;
        sender.address = (redirect ? m_mainRequest : m_page->url()).toString();
    }
    setNavigationSender(sender);
    bool cancel = false;
    if (type == QWebEnginePage::NavigationTypeLinkClicked) emit LinkClick(text, cancel);
    if (!cancel) emit BeforeNavigate(isMainFrame, text, cancel);
    setNavigationSender({});
    // A command address is never loaded, whatever the handler said: past this point the engine
    // would show it as the page's address.
    if (isCommandScheme(url)) cancel = true;
    if (cancel) {
        m_refused = url;
    } else if (isMainFrame) {
        m_refused.clear();
        m_documentShown = false;
        m_mainRequest = url;
    }
    return !cancel;
}

QWebEnginePage* WebBrowser::pageForNewWindow() {
    QObject* browser = nullptr;
    bool cancel = false;
    emit NewWindow(browser, cancel);
    if (cancel) return nullptr;
    auto* page = qobject_cast<QWebEnginePage*>(browser);
    // A page opened by another page must live in the same profile.
    if (!page || page->profile() != m_page->profile()) return nullptr;
    return page;
}

// --- load events

void WebBrowser::onLoadingChanged(const QWebEngineLoadingInfo& info) {
    const QUrl url = info.url();
    if (info.status() != QWebEngineLoadingInfo::LoadStartedStatus && m_refusedLoadRunning) {
        m_refusedLoadRunning = false;
        // Begun once the engine is past this report (it is still in its own call).
        if (!m_pendingLoad.isEmpty())
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (m_refusedLoadRunning || m_pendingLoad.isEmpty()) return;
                    m_page->load(std::exchange(m_pendingLoad, {}));
                },
                Qt::QueuedConnection);
    }
    switch (info.status()) {
    case QWebEngineLoadingInfo::LoadStartedStatus:
        if (isCommandScheme(url) || (url == m_refused && !url.isEmpty())) {
            m_refusedLoadRunning = true;
            return;
        }
        m_loginsAsked.clear();
        hideStoppedPage();
        ++m_load;
        m_loading = true;
        m_state = PageConnection::Requesting;
        emit DownloadBegin();
        return;
    case QWebEngineLoadingInfo::LoadSucceededStatus:
        m_documentShown = true;
        finishLoad(true, url);
        return;
    case QWebEngineLoadingInfo::LoadStoppedStatus:
        // A page that followed a refused address while it was loading goes on loading, but
        // the engine reports no end of that load any more: the document itself is watched.
        if (m_loading && (isCommandScheme(url) || (url == m_refused && !url.isEmpty()))) {
            m_refused.clear();
            return awaitDocument(m_load);
        }
        finishLoad(false, url);
        return;
    case QWebEngineLoadingInfo::LoadFailedStatus:
        break;
    }
    // A failure without an error: the engine carried the end of a refused load into this one.
    // The document itself tells when this load is done.
    if (m_loading && info.errorCode() == 0 &&
        info.errorDomain() == QWebEngineLoadingInfo::NoErrorDomain)
        return awaitDocument(m_load, url);
    const bool refused = isCommandScheme(url) || url == m_refused;
    const bool aborted = info.errorCode() == kAborted &&
                         info.errorDomain() != QWebEngineLoadingInfo::HttpStatusCodeDomain;
    if (refused || aborted) {
        // A refused command address or a dropped load: the page that was shown stays.
        m_refused.clear();
        finishLoad(false, url);
        return;
    }
    QString description = info.errorString();
    if (info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain)
        description = httpStatusText(info.errorCode());
    else if (Offline() && WebBrowserOffline::isNetworkScheme(url.scheme()))
        description = QStringLiteral("Working offline: ") + description;
    if (description.isEmpty()) description = QStringLiteral("Error %1").arg(info.errorCode());
    const bool wasLoading = m_loading;
    m_loading = false;
    m_state = PageConnection::Error;
    bool cancel = false;
    emit NavigateError(url.toString(), description, cancel);
    // The engine has shown its own error page (or the server's); cancel cannot take it back.
    emit ProgressChange(-1, 100);
    if (wasLoading) emit DownloadComplete();
}

void WebBrowser::finishLoad(bool success, const QUrl& url) {
    const bool wasLoading = m_loading;
    m_loading = false;
    if (!success) {
        if (wasLoading) {
            m_state = PageConnection::None;
            emit ProgressChange(-1, 100);
            emit DownloadComplete();
        }
        return;
    }
    m_state = PageConnection::ResponseReceived;
    m_completedUrl = url;
    const QString text = url.toString();
    emit ProgressChange(-1, 100);
    emit NavigateComplete(true, text);
    emit DownloadComplete();
    emit DocumentComplete(true, text, true);
}

void WebBrowser::awaitDocument(int load, const QUrl& address) {
    // Asked in the program's own script world, where no page script can answer for it.
    QPointer<WebBrowser> self(this);
    m_page->runJavaScript(QStringLiteral("document.readyState"), QWebEngineScript::ApplicationWorld,
                          [self, load, address](const QVariant& state) {
                              if (!self || self->m_load != load || !self->m_loading) return;
                              const bool shown =
                                  address.isEmpty() || self->m_page->url() == address;
                              if (shown && state.toString() == QLatin1String("complete"))
                                  self->finishLoad(true, self->m_page->url());
                              else
                                  QTimer::singleShot(100, self, [self, load, address] {
                                      if (self) self->awaitDocument(load, address);
                                  });
                          });
}

void WebBrowser::onUrlChanged(const QUrl& url) {
    if (!url.isEmpty()) m_documentShown = true; // the new document is committed
    // A jump to another fragment of the shown document loads nothing: it completes at once.
    // (Any other address change is followed by a load of its own.)
    if (m_loading || m_completedUrl.isEmpty() || url == m_completedUrl) return;
    if (url.adjusted(QUrl::RemoveFragment) != m_completedUrl.adjusted(QUrl::RemoveFragment)) return;
    m_completedUrl = url;
    const QString text = url.toString();
    emit NavigateComplete(true, text);
    emit DocumentComplete(true, text, true);
}

void WebBrowser::onLoadProgress(int progress) {
    if (!m_loading || progress >= 100) return;
    m_state = PageConnection::ReceivingResponse;
    emit ProgressChange(progress, 100);
}

// --- properties

QString WebBrowser::LocationURL() const {
    const QUrl url = m_page->url();
    return url.isEmpty() ? QString() : url.toString();
}

QString WebBrowser::LocationName() const {
    return m_page->title();
}

QString WebBrowser::LocationFile() const {
    // The text after the last "/" of the path part, with what follows it: always a tail of
    // LocationURL, so that cutting it off leaves the page's folder.
    const QString url = LocationURL();
    qsizetype end = url.size();
    for (QChar c : {QLatin1Char('?'), QLatin1Char('#')}) {
        const qsizetype at = url.indexOf(c);
        if (at >= 0 && at < end) end = at;
    }
    const qsizetype slash = end > 0 ? url.lastIndexOf(QLatin1Char('/'), end - 1) : -1;
    return slash < 0 ? url : url.mid(slash + 1);
}

bool WebBrowser::CanFind() const {
    return !m_page->url().isEmpty() && !m_loading;
}

QObject* WebBrowser::Application() {
    return m_page;
}

bool WebBrowser::Offline() const {
    return m_offline->offline();
}
void WebBrowser::setOffline(bool offline) {
    m_offline->setOffline(offline);
}

void WebBrowser::setDownloadCtrl(int flags) {
    cBrowser::setDownloadCtrl(flags);
    SecurityFlags::Apply(*m_page, flags);
}

void WebBrowser::setUserAgent(const QString& agent) {
    m_page->profile()->setHttpUserAgent(agent);
}

// --- commands

void WebBrowser::SetTextSize(int size) {
    if (size < SmallestTextSize || size > LargestTextSize)
        return reportError(PageOperation::ExecWB, PageError::InvalidArgument);
    m_page->setZoomFactor(zoomFactor(size));
}

namespace {
QWebEnginePage::WebAction editAction(DocumentCommand command) {
    switch (command) {
    case DocumentCommand::Copy:
        return QWebEnginePage::Copy;
    case DocumentCommand::Cut:
        return QWebEnginePage::Cut;
    case DocumentCommand::Paste:
        return QWebEnginePage::Paste;
    case DocumentCommand::SelectAll:
        return QWebEnginePage::SelectAll;
    default:
        return QWebEnginePage::NoWebAction;
    }
}
} // namespace

void WebBrowser::ExecCommand(DocumentCommand command, CommandPrompt prompt) {
    const bool ask = prompt != CommandPrompt::DontPromptUser;
    if (const auto action = editAction(command); action != QWebEnginePage::NoWebAction)
        return m_page->triggerAction(action);
    switch (command) {
    case DocumentCommand::Delete:
        m_page->runJavaScript(QStringLiteral("document.execCommand('delete')"),
                              QWebEngineScript::ApplicationWorld);
        return;
    case DocumentCommand::Print:
        return PrintPage(ask ? CommandPrompt::PromptUser : CommandPrompt::DontPromptUser);
    case DocumentCommand::Save:
    case DocumentCommand::SaveAs:
        return savePage(ask);
    case DocumentCommand::PrintPreview:
        return PrintPreview();
    case DocumentCommand::PageSetup:
        return PageSetup();
    default:
        return reportError(PageOperation::ExecWB, PageError::NotSupported);
    }
}

CommandStates WebBrowser::QueryCommand(DocumentCommand command) {
    const CommandStates supported = CommandState::Supported;
    const CommandStates enabled = supported | CommandState::Enabled;
    if (const auto action = editAction(command); action != QWebEnginePage::NoWebAction)
        return m_page->action(action)->isEnabled() ? enabled : supported;
    switch (command) {
    case DocumentCommand::Delete:
    case DocumentCommand::Print:
    case DocumentCommand::Save:
    case DocumentCommand::SaveAs:
    case DocumentCommand::PrintPreview:
        return m_page->url().isEmpty() ? supported : enabled;
    case DocumentCommand::PageSetup:
        return enabled;
    default:
        return {};
    }
}

void WebBrowser::ShowFind(QWidget* owner, bool next) {
    if (next && m_find && !m_find->text().isEmpty()) {
        m_find->findNext();
        return;
    }
    if (!m_find) m_find = new FindBar(m_page, owner ? owner : window());
    m_find->show();
    m_find->raise();
    m_find->activateWindow();
}
