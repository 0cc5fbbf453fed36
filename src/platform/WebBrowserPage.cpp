/*
 * Lets callers plug navigation and new-window decisions into a web engine page through two
 * optional callbacks, and blocks network requests while an offline switch is set.
 */
#include "platform/WebBrowserPage.h"

WebBrowserPage::WebBrowserPage(QWebEngineProfile* profile, QObject* parent)
    : QWebEnginePage(profile, parent) {}

bool WebBrowserPage::acceptNavigationRequest(const QUrl& url, NavigationType type,
                                             bool isMainFrame) {
    // Without a check, every navigation goes ahead.
    return m_check ? m_check(url, type, isMainFrame) : true;
}

QWebEnginePage* WebBrowserPage::createWindow(WebWindowType type) {
    // Without a factory, nullptr refuses the new window.
    return m_factory ? m_factory(type) : nullptr;
}

bool WebBrowserOffline::isNetworkScheme(const QString& scheme) {
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
           scheme == QLatin1String("ftp");
}

void WebBrowserOffline::interceptRequest(QWebEngineUrlRequestInfo& info) {
    // The scheme is lowered first, so "HTTP" is blocked too; other schemes still load.
    if (m_offline && isNetworkScheme(info.requestUrl().scheme().toLower())) info.block(true);
}
