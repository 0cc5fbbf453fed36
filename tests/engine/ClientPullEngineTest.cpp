// "Do not perform any client pull operations" (Download Ctrl 0x20000000) in the real engine: a
// page that sends itself on stays, a server's redirect is still followed.
#include "EngineFixture.h"

#include "common/BuiltinAddresses.h"
#include "pagecontrol/SecurityFlags.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {

// "/meta" refreshes to "/end", "/header" sends a Refresh header, "/script" sets its location,
// "/moved" is a server redirect; anything else is a plain page.
class PullServer : public QTcpServer {
public:
    PullServer() {
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [s] {
                    const QByteArray path = s->readAll().split(' ').value(1);
                    QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n";
                    QByteArray body = "<title>end</title>";
                    if (path == "/meta") body = "<meta http-equiv=refresh content='0;url=/end'>";
                    if (path == "/script") body = "<script>location.href = '/end'</script>";
                    if (path == "/header") head += "Refresh: 0;url=/end\r\n";
                    if (path == "/moved") head = "HTTP/1.1 302 Found\r\nLocation: /end\r\n";
                    s->write(head + "Connection: close\r\nContent-Length: " +
                             QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    s->disconnectFromHost();
                });
            }
        });
    }
    QString address(const char* path) const {
        return QString("http://127.0.0.1:%1%2").arg(serverPort()).arg(path);
    }
};

} // namespace

TEST_F(EngineTest, ClientPullFollowsTheFlag) {
    PullServer server;
    const QString end = server.address("/end");
    struct Case {
        const char* path;
        bool pullOff;
        bool arrives;
    };
    const QList<Case> cases{
        {"/meta", false, true},   {"/meta", true, false}, {"/header", true, false},
        {"/script", true, false}, {"/moved", true, true}, {"/script", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + (c.pullOff ? " pull off" : " pull on"));
        web->setDownloadCtrl(c.pullOff ? SecurityFlags::DlImages | SecurityFlags::DlNoClientPull
                                       : SecurityFlags::DlImages);
        ASSERT_TRUE(load("about:blank"));
        log.clear();
        loadsEnded.clear();
        web->Navigate(server.address(c.path));
        if (c.arrives) {
            EXPECT_TRUE(waitFor([&] { return web->LocationURL() == end && !web->Busy(); }))
                << web->LocationURL().toStdString();
        } else {
            ASSERT_TRUE(
                waitFor([&] { return logged("DocumentComplete|" + server.address(c.path)); }));
            // The engine reports the refused load of the next page ended.
            ASSERT_TRUE(engineDoneWith(end)) << loadsEnded.join("\n").toStdString();
            EXPECT_EQ(web->LocationURL(), server.address(c.path));
            EXPECT_FALSE(web->Busy());
            EXPECT_FALSE(loggedPrefix("NavigateError")) << log.join("\n").toStdString();
        }
    }
}

// A navigation asked for right after a refused client pull is not taken for a failure: the
// engine's report that the refused load ended belongs to that load, not to the next one.
TEST_F(EngineTest, NavigationRightAfterARefusedClientPullIsNoError) {
    PullServer server;
    const QString end = server.address("/end");
    web->setDownloadCtrl(SecurityFlags::DlImages | SecurityFlags::DlNoClientPull);
    // The next navigation is asked for as soon as the engine starts the refused load: at once,
    // or from the event loop.
    bool pulled = false;
    bool queued = false;
    QObject::connect(web->page(), &QWebEnginePage::loadingChanged,
                     [&](const QWebEngineLoadingInfo& info) {
                         if (info.status() != QWebEngineLoadingInfo::LoadStartedStatus ||
                             info.url().toString() != end || pulled)
                             return;
                         pulled = true;
                         if (queued)
                             QTimer::singleShot(0, web, [this] { web->Navigate("about:blank"); });
                         else
                             web->Navigate("about:blank");
                     });
    for (const bool later : {false, true}) {
        for (const char* path : {"/meta", "/header"}) {
            SCOPED_TRACE(std::string(path) + (later ? " from the event loop" : " at once"));
            ASSERT_TRUE(load(BuiltinAddresses::BlankPage));
            pulled = false;
            queued = later;
            loadsEnded.clear();
            web->Navigate(server.address(path));
            ASSERT_TRUE(waitFor([&] { return logged("NavigateComplete|about:blank"); }))
                << log.join("\n").toStdString();
            ASSERT_TRUE(engineDoneWith(end)) << loadsEnded.join("\n").toStdString();
            EXPECT_TRUE(pulled);
            EXPECT_FALSE(loggedPrefix("NavigateError")) << log.join("\n").toStdString();
            EXPECT_TRUE(logged("DocumentComplete|about:blank")) << log.join("\n").toStdString();
            EXPECT_EQ(web->LocationURL(), "about:blank");
            EXPECT_FALSE(web->Busy());
            EXPECT_EQ(web->ConnectionState(), PageConnection::ResponseReceived);
        }
    }
}
