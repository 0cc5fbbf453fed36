#pragma once

#include "pagecontrol/cBrowser.h"

#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <memory>

class Download;
class FindBar;
class PageQuestions;
class QAuthenticator;
class QPrinter;
class QWebEngineCertificateError;
class StoppedPage;
class QWebEngineLoadingInfo;
class QWebEnginePage;
class QWebEngineProfile;
class QWebEngineView;
class WebBrowserExternal;
class WebBrowserOffline;
class WebBrowserPage;
namespace SitePermissions {
class Store;
}

// The page control over Qt WebEngine. The engine's signals are translated into the control's
// events; refused navigations to command addresses stay silent (no error, no completion).
//
//   auto* web = new WebBrowser(parentWidget);          // uses WebProfile::instance()
//   connect(web, &cBrowser::BeforeNavigate, ...);      // direct connections (bool& cancel)
//   web->Navigate(BuiltinAddresses::DefaultHome);
class WebBrowser : public cBrowser {
    Q_OBJECT
public:
    // `profile` nullptr means the program's profile (WebProfile::instance()).
    explicit WebBrowser(QWidget* parent = nullptr, QWebEngineProfile* profile = nullptr);
    ~WebBrowser() override;

    // PageNavigation
    void Navigate(const QString& url, NavigateTarget target = NavigateTarget::ThisWindow) override;
    void GoBack() override;
    void GoForward() override;
    void Stop() override;
    void Refresh() override;
    void Refresh2(RefreshLevel level) override;
    QString LocationURL() const override;
    QString LocationName() const override;
    QString LocationFile() const override;
    PageConnection ConnectionState() const override { return m_state; }
    bool Busy() const override { return m_loading; }
    bool Offline() const override;
    void setOffline(bool offline) override;

    // PagePrinting, ShowProperties (WebBrowserDialogs.cpp)
    void PrintPage(CommandPrompt prompt) override;
    void PrintPreview() override;
    void PageSetup() override;
    void ShowProperties() override;

    // PageFind, PageZoom, PageEditing
    void ShowFind(QWidget* owner, bool next = false) override;
    bool CanFind() const override;
    void SetTextSize(int size) override;
    void ExecCommand(DocumentCommand command, CommandPrompt prompt) override;
    CommandStates QueryCommand(DocumentCommand command) override;

    void ExitPageFullScreen() override;
    QString qvxCmCtlVersion() const override { return QStringLiteral("1.00.0004"); }
    QObject* Application() override;
    void setUserAgent(const QString& agent) override;
    // Maps the flags onto the engine's settings of this page (SecurityFlags).
    void setDownloadCtrl(int flags) override;

    // Where log-ins, certificate problems and sites' requests are asked (null: dialogs), and
    // where the answers to sites' requests are remembered (null: asked each time).
    void setQuestions(PageQuestions* questions) { m_questions = questions; }
    void setPermissionStore(SitePermissions::Store* store) { m_permissions = store; }
    // The page's process stopped, and the page saying so is shown instead of the page.
    bool pageStopped() const;
    StoppedPage* stoppedPage() const { return m_stopped; }

    // The engine objects, for the program's own wiring and for tests.
    QWebEngineView* view() const { return m_view; }
    WebBrowserPage* page() const { return m_page; }
    // The zoom factor of a text size 0..4 (SetTextSize); 1.0 for 2.
    static double zoomFactor(int textSize);
    // The address text of a Navigate argument: an absolute path becomes a file address,
    // an address without a scheme is read as the user would type it.
    static QUrl toUrl(const QString& address);

private:
    bool checkNavigation(const QUrl& url, int type, bool isMainFrame);
    QWebEnginePage* pageForNewWindow();
    void onLoadingChanged(const QWebEngineLoadingInfo& info);
    void onLoadProgress(int progress);
    void onUrlChanged(const QUrl& url);
    void finishLoad(bool success, const QUrl& url);
    // Completes load number `load` once the document (of `address`, when given) is complete.
    void awaitDocument(int load, const QUrl& address = {});

    // What the engine leaves to the program (WebBrowserServices.cpp).
    void connectServices();
    PageQuestions& questions();
    void onAuthentication(const QUrl& url, QAuthenticator* authenticator, const QString& proxyHost);
    void onCertificateError(QWebEngineCertificateError error);
    void onPermissionRequest(const QUrl& origin, int feature);
    void onProcessStopped(int status, int exitCode);
    void onDownload(Download* download, bool started);
    void hideStoppedPage();

    // Saving the page, with or without the file dialog (WebBrowserDialogs.cpp).
    void savePage(bool prompt);
    QPrinter& printer();

    QWebEngineView* m_view = nullptr;
    WebBrowserPage* m_page = nullptr;
    WebBrowserOffline* m_offline = nullptr;
    WebBrowserExternal* m_external = nullptr;
    QPointer<FindBar> m_find;
    PageQuestions* m_questions = nullptr;
    SitePermissions::Store* m_permissions = nullptr;
    StoppedPage* m_stopped = nullptr;
    QStringList m_loginsAsked; // host and realm of the log-ins asked during this load
    std::unique_ptr<QPrinter> m_printer;
    PageConnection m_state = PageConnection::None;
    bool m_loading = false;        // between DownloadBegin and the end of that load
    QUrl m_completedUrl;           // address of the last completed document
    QUrl m_refused;                // last navigation refused through BeforeNavigate/LinkClick
    QUrl m_mainRequest;            // last address the page itself was sent to (a redirect's origin)
    bool m_documentShown = false;  // the main frame shows the document of its last navigation
    bool m_pageFullScreen = false; // the page has asked for full screen and not left it
    bool m_refusedLoadRunning = false; // the engine runs a load refused here, its end not yet seen
    QUrl m_pendingLoad;                // a Navigate that waits for that end
    int m_load = 0; // counts the loads begun (and Stop), so a stale wait ends itself
};
