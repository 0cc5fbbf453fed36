#include "EngineFixture.h"
#include "PageServer.h"
#include "pagecontrol/PageQuestions.h"
#include "pagecontrol/SitePermissions.h"
#include "pagecontrol/StoppedPage.h"
#include "platform/SettingsStore.h"

#include <QPushButton>
#include <QQueue>
#include <csignal>

namespace {

// Answers the page's questions from a script and keeps what was asked.
class ScriptedQuestions : public PageQuestions {
public:
    std::optional<Login> askLogin(QWidget*, const LoginRequest& request) override {
        logins << request;
        return loginAnswers.isEmpty() ? std::nullopt : loginAnswers.dequeue();
    }
    bool askCertificate(QWidget*, const QString& host, const QString& problem) override {
        certificates << host + "|" + problem;
        return !certificateAnswers.isEmpty() && certificateAnswers.dequeue();
    }
    Answer askPermission(QWidget*, const QString& site, SitePermissions::Feature feature) override {
        permissions << site + "|" + SitePermissions::Name(feature);
        return permissionAnswers.isEmpty() ? Answer::Closed : permissionAnswers.dequeue();
    }
    QList<LoginRequest> logins;
    QQueue<std::optional<Login>> loginAnswers;
    QStringList certificates;
    QQueue<bool> certificateAnswers;
    QStringList permissions;
    QQueue<Answer> permissionAnswers;
};

// A test certificate for 127.0.0.1 that it signed itself.
const QByteArray kCertificate = R"(-----BEGIN CERTIFICATE-----
MIIBkDCCATagAwIBAgIUUXGU3rPcwFtopgZe5GXenJ2LFzwwCgYIKoZIzj0EAwIw
FDESMBAGA1UEAwwJMTI3LjAuMC4xMCAXDTI2MTIxMzEyMjI1OFoYDzIxMjYxMTE5
MTIyMjU4WjAUMRIwEAYDVQQDDAkxMjcuMC4wLjEwWTATBgcqhkjOPQIBBggqhkjO
PQMBBwNCAAROAgsaEqNJpifrsetkDTX/Kl9sVTIm9ajK/pzd0eTe+KfIMCFuEbo5
L9Guf8PyT9Jb1DytD1U0g/rhqnzShm7Mo2QwYjAdBgNVHQ4EFgQUy/+FNn3fdoc2
2q61IaUupZZ8o7IwHwYDVR0jBBgwFoAUy/+FNn3fdoc22q61IaUupZZ8o7IwDwYD
VR0TAQH/BAUwAwEB/zAPBgNVHREECDAGhwR/AAABMAoGCCqGSM49BAMCA0gAMEUC
IB7nCRbqNbtDRTBaJYPQQ2IRgTOWszfXz9HeWffaKzoGAiEAvsNetWcGz9p4m42g
EBn19KV7IQ/3QgIy8PEbn1OtHOs=
-----END CERTIFICATE-----
)";
const QByteArray kKey = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgh2q6QFukdHyyV6my
WobqD/+lViLSa24WevzVSGWuExGhRANCAAROAgsaEqNJpifrsetkDTX/Kl9sVTIm
9ajK/pzd0eTe+KfIMCFuEbo5L9Guf8PyT9Jb1DytD1U0g/rhqnzShm7M
-----END PRIVATE KEY-----
)";

class PageQuestionsEngineTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        web->setQuestions(&questions);
    }
    // Waits for the load that Navigate starts to end, whichever way.
    bool loadEnds(const QString& address) {
        log.clear();
        web->Navigate(address);
        return waitFor([&] { return logged("DownloadComplete"); });
    }
    QString bodyText() { return js("document.body ? document.body.innerText : ''").toString(); }

    ScriptedQuestions questions;
};

TEST_F(PageQuestionsEngineTest, ALogInIsAskedAgainAfterAWrongPasswordAndCancelEndsIt) {
    PageServer server;
    server.route("/staff", [&](QTcpSocket* s, const PageServer::Request& r) {
        if (r.headers.value("authorization") == "Basic " + QByteArray("ann:secret").toBase64())
            return PageServer::send(s, "200 OK", "Content-Type: text/html\r\n",
                                    "<title>In</title><p>welcome ann");
        PageServer::send(s, "401 Unauthorized",
                         "Content-Type: text/html\r\n"
                         "WWW-Authenticate: Basic realm=\"<b>Staff</b> area\"\r\n",
                         "<title>No</title><p>you may not");
    });
    // A wrong password, then the right one.
    questions.loginAnswers << PageQuestions::Login{"ann", "wrong"}
                           << PageQuestions::Login{"ann", "secret"};
    ASSERT_TRUE(load(server.url("/staff"))) << log.join("\n").toStdString();
    ASSERT_EQ(questions.logins.size(), 2);
    EXPECT_EQ(questions.logins[0].host, QString("127.0.0.1:%1").arg(server.port()));
    EXPECT_EQ(questions.logins[0].realm, "<b>Staff</b> area");
    EXPECT_FALSE(questions.logins[0].proxy);
    EXPECT_FALSE(questions.logins[0].retry);
    EXPECT_TRUE(questions.logins[1].retry);
    EXPECT_TRUE(bodyText().contains("welcome ann"));

    // Cancel: the server's answer is shown, and nothing is asked or sent again.
    // The server's answer, once shown and loaded, asks for "/shown".
    PageServer other;
    other.route("/staff", [&](QTcpSocket* s, const PageServer::Request&) {
        PageServer::send(s, "401 Unauthorized",
                         "Content-Type: text/html\r\nWWW-Authenticate: Basic realm=\"x\"\r\n",
                         "<title>No</title><p>you may not"
                         "<script>addEventListener('load', () => fetch('/shown'))</script>");
    });
    const auto asked = [&](const QByteArray& path) {
        return std::count_if(other.requests.begin(), other.requests.end(),
                             [&](const PageServer::Request& r) { return r.path == path; });
    };
    questions.logins.clear();
    ASSERT_TRUE(loadEnds(other.url("/staff")));
    ASSERT_TRUE(waitFor([&] { return asked("/shown") == 1; }));
    EXPECT_EQ(questions.logins.size(), 1);
    EXPECT_EQ(asked("/staff"), 1);
    EXPECT_FALSE(web->Busy());

    // A run that nobody watches refuses at once, without a question.
    web->page()->setUnattended(true);
    questions.logins.clear();
    ASSERT_TRUE(loadEnds(other.url("/staff")));
    EXPECT_TRUE(questions.logins.isEmpty());
    EXPECT_FALSE(web->Busy());
}

TEST_F(PageQuestionsEngineTest, ASelfSignedCertificateIsLetThroughOnlyOnYes) {
    PageServer server(kCertificate, kKey);
    server.route("/", [&](QTcpSocket* s, const PageServer::Request&) {
        PageServer::send(s, "200 OK", "Content-Type: text/html\r\n",
                         "<title>Private</title><p>the private page");
    });
    const QString host = QString("127.0.0.1:%1").arg(server.port());

    // A run that nobody watches says No without asking.
    web->page()->setUnattended(true);
    ASSERT_TRUE(loadEnds(server.url("/")));
    EXPECT_TRUE(questions.certificates.isEmpty());
    EXPECT_TRUE(loggedPrefix("NavigateError")) << log.join("\n").toStdString();
    web->page()->setUnattended(false);

    // No: the error page, nothing of the site.
    questions.certificateAnswers << false;
    ASSERT_TRUE(loadEnds(server.url("/")));
    ASSERT_EQ(questions.certificates.size(), 1);
    EXPECT_TRUE(questions.certificates[0].startsWith(host + "|"));
    EXPECT_TRUE(questions.certificates[0].contains("authority"));
    EXPECT_TRUE(loggedPrefix("NavigateError"));
    EXPECT_FALSE(bodyText().contains("the private page"));

    // Yes: the page, and the certificate stays let through for the rest of the run.
    questions.certificateAnswers << true;
    ASSERT_TRUE(load(server.url("/"))) << log.join("\n").toStdString();
    EXPECT_TRUE(bodyText().contains("the private page"));
    EXPECT_EQ(questions.certificates.size(), 2);
    ASSERT_TRUE(load(server.url("/?again")));
    EXPECT_EQ(questions.certificates.size(), 2);
}

TEST_F(PageQuestionsEngineTest, SitesRequestsAreAnsweredAndRemembered) {
    SettingsStore settings(root() + "/permissions.db");
    ASSERT_TRUE(settings.open());
    SitePermissions::Store store(settings);
    web->setPermissionStore(&store);
    PageServer server;
    server.route("/", [&](QTcpSocket* s, const PageServer::Request&) {
        PageServer::send(s, "200 OK", "Content-Type: text/html\r\n", "<title>Asks</title>");
    });
    const QString site = QString("http://127.0.0.1:%1").arg(server.port());
    const QString askNotifications = "(async () => { window.answer = ''; window.answer = await "
                                     "Notification.requestPermission(); })(); 0";
    const auto notificationAnswer = [&] {
        QString answer;
        waitFor([&] { return !(answer = js("window.answer").toString()).isEmpty(); }, 10000);
        return answer;
    };
    const QString askLocation =
        "window.where = ''; navigator.geolocation.getCurrentPosition("
        "() => window.where = 'granted', e => window.where = 'error ' + e.code); 0";
    const auto locationAnswer = [&] {
        QString answer;
        waitFor([&] { return !(answer = js("window.where").toString()).isEmpty(); }, 10000);
        return answer;
    };

    // In a run that nobody watches the page gets its No at once; nothing is remembered.
    web->page()->setUnattended(true);
    ASSERT_TRUE(load(server.url("/")));
    js(askLocation);
    EXPECT_EQ(locationAnswer(), "error 1"); // PERMISSION_DENIED
    EXPECT_TRUE(questions.permissions.isEmpty());
    EXPECT_TRUE(store.List().isEmpty());
    web->page()->setUnattended(false);

    // Closing the question denies, and asks again next time.
    ASSERT_TRUE(load(server.url("/?1")));
    js(askNotifications);
    EXPECT_EQ(notificationAnswer(), "denied");
    EXPECT_EQ(questions.permissions, QStringList({site + "|notifications"}));
    EXPECT_TRUE(store.List().isEmpty());

    // Allow is remembered for the site and feature: the next request is not asked.
    questions.permissionAnswers << PageQuestions::Answer::Allow;
    ASSERT_TRUE(load(server.url("/?2")));
    js(askNotifications);
    EXPECT_EQ(notificationAnswer(), "granted");
    EXPECT_EQ(store.Remembered(site, SitePermissions::Feature::Notifications), true);
    questions.permissions.clear();
    QStringList otherLog;
    WebBrowser* second = makeBrowser(otherLog);
    const std::unique_ptr<WebBrowser> owner(second);
    second->setQuestions(&questions);
    second->setPermissionStore(&store);
    second->Navigate(server.url("/?3"));
    ASSERT_TRUE(
        waitFor([&] { return otherLog.contains("NavigateComplete|" + server.url("/?3")); }));
    QString answer;
    runScript(second->page(), askNotifications);
    waitFor([&] {
        return !(answer = runScript(second->page(), "window.answer").toString()).isEmpty();
    });
    EXPECT_EQ(answer, "granted");
    EXPECT_TRUE(questions.permissions.isEmpty());

    // Block is remembered too.
    questions.permissionAnswers << PageQuestions::Answer::Block;
    js(askLocation);
    EXPECT_EQ(locationAnswer(), "error 1");
    EXPECT_EQ(store.Remembered(site, SitePermissions::Feature::Location), false);

    // A side-panel or preview page is denied at once, whatever was remembered.
    second->setAuxiliary(true);
    questions.permissions.clear();
    second->Navigate(server.url("/?4"));
    ASSERT_TRUE(
        waitFor([&] { return otherLog.contains("NavigateComplete|" + server.url("/?4")); }));
    runScript(second->page(),
              "window.where = ''; navigator.geolocation.getCurrentPosition("
              "() => window.where = 'granted', e => window.where = 'error ' + e.code); 0");
    waitFor(
        [&] { return !(answer = runScript(second->page(), "window.where").toString()).isEmpty(); });
    EXPECT_EQ(answer, "error 1");
    EXPECT_TRUE(questions.permissions.isEmpty());
}

TEST_F(PageQuestionsEngineTest, AKilledPageSaysSoAndReloadsWhileOthersGoOn) {
    PageServer server;
    server.route("/", [&](QTcpSocket* s, const PageServer::Request&) {
        PageServer::send(s, "200 OK", "Content-Type: text/html\r\n", "<title>Alive</title><p>here");
    });
    QStringList otherLog;
    WebBrowser* other = makeBrowser(otherLog);
    const std::unique_ptr<WebBrowser> owner(other);
    writeFile("other.htm", "<title>Other</title><p>other page");
    other->Navigate(fileUrl("other.htm"));
    ASSERT_TRUE(waitFor([&] {
        return otherLog.contains("NavigateComplete|" + fileUrl("other.htm"));
    })) << otherLog.join("\n").toStdString();
    ASSERT_TRUE(load(server.url("/")));
    ASSERT_TRUE(waitFor([&] { return web->page()->renderProcessPid() > 0; }));
    const qint64 pid = web->page()->renderProcessPid();
    ASSERT_NE(pid, other->page()->renderProcessPid());

    log.clear();
    ASSERT_EQ(::kill(pid_t(pid), SIGKILL), 0);
    ASSERT_TRUE(waitFor([&] { return web->pageStopped(); }));
    EXPECT_TRUE(web->stoppedPage()->reasonText().contains("killed"));
    EXPECT_FALSE(web->Busy());
    // The other page still answers.
    EXPECT_EQ(runScript(other->page(), "document.title").toString(), "Other");

    // Reload shows the page again.
    log.clear();
    web->stoppedPage()->reloadButton()->click();
    ASSERT_TRUE(waitFor([&] { return logged("NavigateComplete|" + server.url("/")); }));
    EXPECT_FALSE(web->pageStopped());
    EXPECT_EQ(js("document.title").toString(), "Alive");

    // A page stopped in the middle of a load ends the busy display.
    server.route("/never", [](QTcpSocket*, const PageServer::Request&) {});
    log.clear();
    web->Navigate(server.url("/never"));
    ASSERT_TRUE(waitFor([&] { return web->Busy() && web->page()->renderProcessPid() > 0; }));
    ::kill(pid_t(web->page()->renderProcessPid()), SIGKILL);
    ASSERT_TRUE(waitFor([&] { return web->pageStopped(); }));
    EXPECT_TRUE(waitFor([&] { return !web->Busy() && logged("ProgressDone"); }));
}

} // namespace
