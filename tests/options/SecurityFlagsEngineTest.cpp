// The Settings list in the real engine: clearing "Show pictures" and applying stops pictures
// loading in a window that is already open, in its page and its side panel.
#include "OptionsFixture.h"

#include "options/StartupPrograms.h"
#include "pagecontrol/SecurityFlags.h"
#include "pagecontrol/WebBrowser.h"
#include "support/WaitFor.h"
#include "window/BrowserApp.h"
#include "window/frmBrowser.h"

#include <QTcpServer>
#include <QTcpSocket>

namespace {

// Serves any "/NAME.html" as a page showing "/NAME.png", and the pictures; keeps the paths asked.
// Once the page has loaded (its pictures included, if any are asked for), it asks for
// "/NAME.loaded": the sign that every picture the page would ask for has been asked for.
class PictureServer : public QTcpServer {
public:
    PictureServer() {
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    const QByteArray request = s->readAll();
                    const QByteArray path = request.split(' ').value(1);
                    paths << QString::fromLatin1(path);
                    QByteArray type = "text/html", body;
                    if (path.endsWith(".loaded")) {
                        body = "ok";
                    } else if (path.endsWith(".png")) {
                        type = "image/png";
                        body = QByteArray::fromBase64(
                            "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8Dw"
                            "HwAFBQIAX8jx0gAAAABJRU5ErkJggg==");
                    } else {
                        const QByteArray name = path.chopped(5);
                        body = "<title>p</title><img src='" + name +
                               ".png'><script>addEventListener('load', () => fetch('" + name +
                               ".loaded'))</script>";
                    }
                    s->write(
                        "HTTP/1.1 200 OK\r\nContent-Type: " + type +
                        "\r\nCache-Control: no-store\r\nConnection: close\r\nContent-Length: " +
                        QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    s->disconnectFromHost();
                });
            }
        });
    }
    QString address(const QString& name) const {
        return QString("http://127.0.0.1:%1/%2.html").arg(serverPort()).arg(name);
    }
    QStringList paths;
};

} // namespace

TEST_F(OptionsTest, ClearingShowPicturesStopsPicturesInAnOpenWindow) {
    PictureServer server;
    setUser("Download Ctrl", -1); // the engine's defaults: pictures load
    StartupEnvironment env{programDir(), "kelvane", {}, "1.00"};
    BrowserApp app(
        *library, messages, *shell,
        [](QWidget* parent) -> cBrowser* { return new WebBrowser(parent); }, env);
    app.setDesktop(std::make_unique<FakeDesktop>());
    frmBrowser* w = app.openWindow();
    ASSERT_TRUE(w);
    auto loaded = [&](cBrowser* web, const QString& address) {
        return waitFor([&] { return web->LocationURL() == address && !web->Busy(); });
    };

    w->web1()->Navigate(server.address("before"));
    ASSERT_TRUE(waitFor([&] { return server.paths.contains("/before.png"); }));

    // The dialog's values, with "Show pictures" cleared, applied from another options context
    // (as the dialog of any window or copy would).
    OptionsContext options{
        *library, app.state(), messages, *shell, desktop, *programs, [] { return QString(); }};
    OptionsValues values = LoadOptions(options);
    for (const SecurityItem& item : SecurityItems())
        if (QString::fromLatin1(item.caption) == "Show pictures")
            SetSecurityItem(item, false, values);
    ApplyOptions(options, values);
    const int expected = SecurityFlags::EngineDefaultDownloadCtrl & ~SecurityFlags::DlImages;
    EXPECT_EQ(user("Download Ctrl"), expected);
    EXPECT_EQ(w->web1()->downloadCtrl(), expected);
    EXPECT_EQ(w->webInfo()->downloadCtrl(), expected);

    for (cBrowser* web : {w->web1(), w->webInfo()}) {
        const QString name = web == w->web1() ? "page" : "panel";
        web->Navigate(server.address(name));
        ASSERT_TRUE(loaded(web, server.address(name))) << name.toStdString();
        ASSERT_TRUE(server.paths.contains("/" + name + ".html"));
        // The picture was never asked for, by the time the loaded page says so.
        ASSERT_TRUE(waitFor([&] { return server.paths.contains("/" + name + ".loaded"); }))
            << name.toStdString();
        EXPECT_FALSE(server.paths.contains("/" + name + ".png")) << name.toStdString();
    }
    w->close();
}
