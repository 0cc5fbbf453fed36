/*
 * `WebBrowserPage` leaves navigation and new-window decisions to callbacks its owner sets. It
 * falls back to accepting every navigation and opening no window. In unattended mode, alert,
 * confirm and prompt write a line to the terminal log instead of showing a dialog.
 * `WebBrowserOffline` intercepts requests and blocks those with network schemes while its flag is
 * set.
 */
#include "pagecontrol/WebBrowserPage.h"

#include "platform/ProgramLog.h"

#include <cstdio>

WebBrowserPage::WebBrowserPage(QWebEngineProfile* profile, QObject* parent)
    : QWebEnginePage(profile, parent) {}

bool WebBrowserPage::acceptNavigationRequest(const QUrl& url, NavigationType type,
                                             bool isMainFrame) {
    // With no check set, every navigation is accepted.
    return m_check ? m_check(url, type, isMainFrame) : true;
}

QWebEnginePage* WebBrowserPage::createWindow(WebWindowType type) {
    // Returning null refuses the new window.
    return m_factory ? m_factory(type) : nullptr;
}

void WebBrowserPage::javaScriptAlert(const QUrl& origin, const QString& text) {
    if (!m_unattended) return QWebEnginePage::javaScriptAlert(origin, text);
    std::fprintf(ProgramLog::Terminal(), "%s: %s\n", qPrintable(origin.toString()),
                 qPrintable(text));
}

bool WebBrowserPage::javaScriptConfirm(const QUrl& origin, const QString& text) {
    if (!m_unattended) return QWebEnginePage::javaScriptConfirm(origin, text);
    std::fprintf(ProgramLog::Terminal(), "%s: %s\n", qPrintable(origin.toString()),
                 qPrintable(text));
    // The page's confirm sees a refusal, as if "Cancel" were pressed.
    return false;
}

bool WebBrowserPage::javaScriptPrompt(const QUrl& origin, const QString& text,
                                      const QString& defaultValue, QString* result) {
    if (!m_unattended) return QWebEnginePage::javaScriptPrompt(origin, text, defaultValue, result);
    std::fprintf(ProgramLog::Terminal(), "%s: %s\n", qPrintable(origin.toString()),
                 qPrintable(text));
    // Returning false leaves `result` unset, and the page's prompt is treated as cancelled.
    return false;
}

bool WebBrowserOffline::isNetworkScheme(const QString& scheme) {
    // The comparison is exact, so callers pass the scheme in lower case.
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
           scheme == QLatin1String("ftp");
}

void WebBrowserOffline::interceptRequest(QWebEngineUrlRequestInfo& info) {
    // The scheme is lowered first, so "HTTP:" addresses are blocked too. Blocking cancels the
    // request without loading it.
    if (m_offline && isNetworkScheme(info.requestUrl().scheme().toLower())) info.block(true);
}
