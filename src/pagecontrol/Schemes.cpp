#include "pagecontrol/Schemes.h"

#include <QWebEngineUrlScheme>

const QStringList& Schemes::commandSchemes() {
    static const QStringList list{QStringLiteral("nic"), QStringLiteral("nicsurfto"),
                                  QStringLiteral("nicwebinfo"), QStringLiteral("nicicq"),
                                  QStringLiteral("nicmain")};
    return list;
}

void Schemes::registerAll() {
    static bool done = false;
    if (done) return;
    done = true;

    QWebEngineUrlScheme res(Res.toLatin1());
    res.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    res.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::LocalScheme |
                 QWebEngineUrlScheme::LocalAccessAllowed |
                 QWebEngineUrlScheme::ContentSecurityPolicyIgnored);
    QWebEngineUrlScheme::registerScheme(res);

    // Command addresses carry free text ("nic:surf.go(http://x)"): path syntax, and any page,
    // web or local, may link to them. Not a local scheme: the engine refuses a web page's
    // navigation to local content before the browser ever sees it.
    for (const QString& name : commandSchemes()) {
        QWebEngineUrlScheme scheme(name.toLatin1());
        scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
        scheme.setFlags(QWebEngineUrlScheme::SecureScheme |
                        QWebEngineUrlScheme::ContentSecurityPolicyIgnored);
        QWebEngineUrlScheme::registerScheme(scheme);
    }
}
