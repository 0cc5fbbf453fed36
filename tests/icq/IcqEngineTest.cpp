// The ICQ form against a stand-in for the pager service, in the real engine.
#include "engine/EngineFixture.h"
#include "icq/frmICQ.h"
#include "support/LocalHttpServer.h"
#include "support/ScriptedMessageBox.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QUrlQuery>

namespace {

class IcqEngineTest : public EngineTest {
protected:
    // Builds the form over real engine pages. The fields hold "&", "=", "#" and "%" so the test
    // can see whether the request keeps each one inside its own field.
    QPointer<frmICQ> open(const QString& service) {
        IcqServices services;
        services.makePage = [](QWidget* parent) { return new WebBrowser(parent, profile()); };
        services.messages = &messages;
        services.user = "Default";
        services.service = service;
        auto* form = new frmICQ(services);
        form->show();
        form->txtICQNUM()->setEditText("12345");
        form->txtSender()->setText("Al & Co");
        form->txtEmail()->setText("al@x.org");
        form->txtSubject()->setText("a=b #1");
        form->txtBody()->setPlainText("Tom & Jerry = 100% #fun?");
        return form;
    }
    // Records each message box the form would show instead of showing it, so tests can wait for
    // the messages and read them.
    ScriptedMessageBox messages;
};

TEST_F(IcqEngineTest, TheFieldsArriveWholeAndTheTitleSaysDelivered) {
    OneAnswerServer pager("200 OK", "<html><head><title>ICQ Inc.</title></head>"
                                    "<body>Message sent</body></html>");
    // OneAnswerServer answers its single request with the given status and page.
    QPointer<frmICQ> form = open(pager.address());
    form->SendIcqMessage();
    ASSERT_TRUE(waitFor([&] { return !messages.shown().isEmpty(); }));
    EXPECT_EQ(messages.lastText(), "Your message has been sent.");
    ASSERT_EQ(pager.requests.size(), 1);
    // "GET /scripts/WWPMsg.dll?... HTTP/1.1"
    const QList<QByteArray> words = pager.requests.first().split(' ');
    ASSERT_EQ(words.size(), 3);
    // The target holds only a path and query, so a host is put in front to let QUrl parse it.
    const QUrl request("http://127.0.0.1" + QString::fromLatin1(words[1]));
    EXPECT_EQ(request.path(), "/scripts/WWPMsg.dll");
    const QUrlQuery query(request.query());
    EXPECT_EQ(query.queryItems().size(), 5);
    // The user name is put in front of the sender, and the body gets a bracketed tag followed by
    // the user name.
    EXPECT_EQ(query.queryItemValue("from", QUrl::FullyDecoded), "DefaultAl & Co");
    EXPECT_EQ(query.queryItemValue("fromemail", QUrl::FullyDecoded), "al@x.org");
    EXPECT_EQ(query.queryItemValue("subject", QUrl::FullyDecoded), "a=b #1");
    EXPECT_EQ(query.queryItemValue("body", QUrl::FullyDecoded),
              "[KelvaneUser]DefaultTom & Jerry = 100% #fun?");
    EXPECT_EQ(query.queryItemValue("to", QUrl::FullyDecoded), "12345");
    // A delivered answer closes the form; by now it may already be deleted, which the QPointer
    // shows as null.
    EXPECT_TRUE(waitFor([&] { return form.isNull() || !form->isVisible(); }));
    // If the form is gone, data() is null and delete does nothing.
    delete form.data();
}

TEST_F(IcqEngineTest, AnotherTitleIsAFailureAndTheFormStays) {
    OneAnswerServer pager("200 OK", "<html><head><title>Service busy</title></head></html>");
    QPointer<frmICQ> form = open(pager.address());
    form->SendIcqMessage();
    ASSERT_TRUE(waitFor([&] { return !messages.shown().isEmpty(); }));
    EXPECT_EQ(messages.lastText(),
              "Your message was unable to be delivered.\nPlease try again later.");
    EXPECT_FALSE(form.isNull());
    EXPECT_TRUE(form->isVisible());
    // After a failed answer the form leaves its sending state, so another send can be started.
    EXPECT_FALSE(form->IcqSending());
    delete form.data();
}

TEST_F(IcqEngineTest, APageWithoutATitleIsNotJudged) {
    OneAnswerServer pager("200 OK", "<html><body>no title here</body></html>");
    QPointer<frmICQ> form = open(pager.address());
    QStringList events;
    // record collects the page's events by name, so the test can wait for the load to finish.
    record(static_cast<WebBrowser*>(form->webICQ()), events);
    form->SendIcqMessage();
    ASSERT_TRUE(waitFor([&] { return events.contains("ProgressDone"); }));
    // The page answers a script once it is shown: a title of its own would have come by then.
    runScript(static_cast<WebBrowser*>(form->webICQ())->page(), "document.title");
    // With no title the verdict stays open: no message appears and the form keeps sending.
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.lastText().toStdString();
    EXPECT_TRUE(form->IcqSending());
    delete form.data();
}

TEST_F(IcqEngineTest, AnUnreachableServiceIsANavigationError) {
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QString address = QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort());
    // Closing the listener leaves a port on which nothing answers, so the connection is refused.
    closed.close();
    QPointer<frmICQ> form = open(address);
    QStringList events;
    record(static_cast<WebBrowser*>(form->webICQ()), events);
    form->SendIcqMessage();
    ASSERT_TRUE(waitFor([&] { return !messages.shown().isEmpty(); }));
    // The error page answers a script once it is shown: whatever else it brought has come.
    runScript(static_cast<WebBrowser*>(form->webICQ())->page(), "document.title");
    // Exactly one message, an exclamation, must follow, so the engine's error page must not add a
    // second verdict.
    ASSERT_EQ(messages.shown().size(), 1) << events.join("\n").toStdString();
    EXPECT_EQ(messages.shown().first().icon, MessageBox::Exclamation)
        << messages.lastText().toStdString() << "\n"
        << events.join("\n").toStdString();
    // A navigation error leaves the form open.
    EXPECT_TRUE(form->isVisible());
    delete form.data();
}

} // namespace
