#pragma once

#include <QWebEnginePage>
#include <QWebEngineUrlRequestInterceptor>
#include <atomic>
#include <functional>

// The engine page of a WebBrowser: hands navigation checks and new-window requests to the
// control that owns it.
class WebBrowserPage : public QWebEnginePage {
    Q_OBJECT
public:
    using NavigationCheck = std::function<bool(const QUrl&, NavigationType, bool isMainFrame)>;
    using WindowFactory = std::function<QWebEnginePage*(WebWindowType)>;

    WebBrowserPage(QWebEngineProfile* profile, QObject* parent);
    void setNavigationCheck(NavigationCheck check) { m_check = std::move(check); }
    void setWindowFactory(WindowFactory factory) { m_factory = std::move(factory); }
    // For a run that nobody watches (a scripted capture): the page's own alerts go to standard
    // error and its questions (confirm, prompt) are refused, without a dialog.
    void setUnattended(bool unattended) { m_unattended = unattended; }
    bool unattended() const { return m_unattended; }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
    void javaScriptAlert(const QUrl& origin, const QString& text) override;
    bool javaScriptConfirm(const QUrl& origin, const QString& text) override;
    bool javaScriptPrompt(const QUrl& origin, const QString& text, const QString& defaultValue,
                          QString* result) override;

private:
    NavigationCheck m_check;
    WindowFactory m_factory;
    bool m_unattended = false;
};

// Blocks network requests (http, https, ftp) of one page while it works offline; local
// pages, files and the program's own schemes still load.
class WebBrowserOffline : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    bool offline() const { return m_offline; }
    void setOffline(bool value) { m_offline = value; }
    static bool isNetworkScheme(const QString& scheme);
    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

private:
    std::atomic<bool> m_offline{false};
};
