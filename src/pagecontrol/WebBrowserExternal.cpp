/*
 * Gives scripts of a page's top frame a `window.external` object backed by this host object.
 * `attach` registers the host on a web channel and injects the channel's client library, followed
 * by a bridge script, when each document is created. The bridge turns every call into three
 * strings and sends them to `call`, which re-emits them as `called`. Calls made before the channel
 * connects are queued in the page and replayed once it is up.
 */
#include "pagecontrol/WebBrowserExternal.h"

#include <QFile>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

namespace {
// Defines window.external once the channel is up; calls made before that are queued.
const char* const kBridge = R"JS(
(function () {
    if (typeof QWebChannel === 'undefined' || typeof qt === 'undefined') return;
    var host = null, pending = [];
    function text(v) { return v === undefined || v === null ? '' : String(v); }
    function call(name, a, b) {
        var args = [text(name), text(a), text(b)];
        if (host) host.call(args[0], args[1], args[2]); else pending.push(args);
    }
    new QWebChannel(qt.webChannelTransport, function (channel) {
        host = channel.objects.kelvaneHost;
        pending.forEach(function (c) { host.call(c[0], c[1], c[2]); });
        pending = [];
    });
    var external = {
        call: call,
        AddFavorite: function (url, title) { call('addbookmark', url, title); }
    };
    try {
        Object.defineProperty(window, 'external', { value: external, configurable: true });
    } catch (e) {
        window.external = external;
    }
})();
)JS";
} // namespace

bool WebBrowserExternal::attach(QWebEnginePage* page) {
    QFile api(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
    // If the channel library is not in the resources, the page gets neither a channel nor a
    // script.
    if (!api.open(QIODevice::ReadOnly)) return false;
    auto* channel = new QWebChannel(page);
    channel->registerObject(QStringLiteral("kelvaneHost"), this);
    // The main world is the one the page's own scripts run in, so they see `window.external`.
    page->setWebChannel(channel, QWebEngineScript::MainWorld);

    QWebEngineScript script;
    script.setName(QStringLiteral("kelvane-external"));
    // The library comes first so that `QWebChannel` exists when the bridge runs.
    script.setSourceCode(QString::fromUtf8(api.readAll()) + QString::fromUtf8(kBridge));
    script.setInjectionPoint(QWebEngineScript::DocumentCreation);
    script.setWorldId(QWebEngineScript::MainWorld);
    script.setRunsOnSubFrames(false);
    page->scripts().insert(script);
    return true;
}

void WebBrowserExternal::call(const QString& name, const QString& arg1, const QString& arg2) {
    emit called(name, arg1, arg2);
}
