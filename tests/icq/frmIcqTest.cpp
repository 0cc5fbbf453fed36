/*
 * Drives the messaging form frmICQ through a FakeBrowser that the form gets from the makePage
 * factory. Because of that, the fixture keeps a pointer to the page and can emit page events and
 * finish loads by hand. Messages go to a ScriptedMessageBox, so every dialog the form would show
 * is recorded instead. A send starts only with a non-blank number and puts the form into its
 * sending state. While sending, progress is shown and the title of a finished load decides the
 * outcome; titles seen outside sending, before the load ends, or after a navigation error are
 * ignored.
 */
#include "icq/frmICQ.h"
#include "icq/IcqMessage.h"
#include "support/FakeBrowser.h"
#include "support/ScriptedMessageBox.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace {

class frmIcqTest : public ::testing::Test {
protected:
    void SetUp() override {
        IcqServices services;
        // The form calls the factory itself, so page points at the form's own child and is
        // destroyed with the form.
        services.makePage = [this](QWidget* parent) {
            page = new FakeBrowser(parent);
            return page;
        };
        services.messages = &messages;
        services.user = "Default";
        services.service = "http://pager.test";
        form = new frmICQ(services);
        form->show();
    }
    // The QPointer is null if the form has already closed and deleted itself, and deleting null
    // does nothing.
    void TearDown() override { delete form.data(); }
    void fill(const QString& number, const QString& body) {
        form->txtICQNUM()->setEditText(number);
        form->txtSender()->setText("Al");
        form->txtEmail()->setText("al@x.org");
        form->txtSubject()->setText("Hi");
        form->txtBody()->setPlainText(body);
    }

    ScriptedMessageBox messages;
    FakeBrowser* page = nullptr;
    QPointer<frmICQ> form;
};

TEST_F(frmIcqTest, TheFormAsOpened) {
    EXPECT_EQ(form->windowTitle(), "ICQ - Kelvane III");
    ASSERT_NE(form->webICQ(), nullptr);
    EXPECT_EQ(form->webICQ()->objectName(), "webICQ");
    EXPECT_FALSE(form->webICQ()->isVisible());
    // The page is created hidden and marked auxiliary.
    EXPECT_TRUE(form->webICQ()->auxiliary());
    EXPECT_EQ(form->picProgress()->percent(), 0);
    EXPECT_EQ(form->cmd(0)->text(), "&Send");
    EXPECT_EQ(form->cmd(1)->text(), "&Cancel");
    EXPECT_FALSE(form->IcqSending());
    for (const char* caption : {"ICQ#:", "Nick:", "Email:", "Subject:"}) {
        bool found = false;
        for (QLabel* label : form->findChildren<QLabel*>())
            found |= label->text() == caption;
        EXPECT_TRUE(found) << caption;
    }
}

TEST_F(frmIcqTest, TheCharacterCountFollowsTheMessage) {
    EXPECT_EQ(form->txtChars()->text(), "0");
    form->txtBody()->setPlainText("Hello");
    // The count follows the body text as it changes.
    EXPECT_EQ(form->txtChars()->text(), "5");
    form->txtBody()->setPlainText("");
    EXPECT_EQ(form->txtChars()->text(), "0");
}

TEST_F(frmIcqTest, NumbersUsedWhileTheFormIsOpenAreListed) {
    for (const char* number : {"111", "222", "111", "  "}) {
        form->txtICQNUM()->setEditText(number);
        form->txtICQNUM_LostFocus();
    }
    // A number joins the list when the field loses focus, but not a second time and not when it is
    // blank, so these four entries give two.
    ASSERT_EQ(form->txtICQNUM()->count(), 2);
    EXPECT_EQ(form->txtICQNUM()->itemText(0), "111");
    EXPECT_EQ(form->txtICQNUM()->itemText(1), "222");
}

TEST_F(frmIcqTest, AMissingNumberIsAskedFor) {
    for (const char* number : {"", "   "}) {
        messages.clear();
        fill(number, "Hello");
        form->SendIcqMessage();
        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_EQ(messages.lastText(), "Please supply the recipient's ICQ number.");
        EXPECT_EQ(messages.shown().first().icon, MessageBox::Information);
        EXPECT_EQ(messages.shown().first().title, "Kelvane III");
        // A missing number stops the send before any navigation, and text made only of blanks
        // counts as missing.
        EXPECT_TRUE(page->navigations.isEmpty());
        EXPECT_FALSE(form->IcqSending());
    }
}

TEST_F(frmIcqTest, SendLoadsTheRequestWithTheFieldsWhole) {
    fill("12345", "a&b=c#d");
    form->SendIcqMessage();
    // The form enters its sending state as soon as the request is loaded, before any answer
    // arrives.
    EXPECT_TRUE(form->IcqSending());
    ASSERT_EQ(page->navigations.size(), 1);
    const QUrl request(page->navigations.first());
    EXPECT_EQ(request.host(), "pager.test");
    EXPECT_EQ(request.path(), "/scripts/WWPMsg.dll");
    const QUrlQuery query(request.query());
    // Characters that have a meaning in a query stay inside the body value.
    EXPECT_EQ(query.queryItemValue("body", QUrl::FullyDecoded), "[KelvaneUser]Defaulta&b=c#d");
    EXPECT_EQ(query.queryItemValue("to"), "12345");
}

TEST_F(frmIcqTest, TheAnswerPageDecides) {
    struct Case {
        const char* title;
        const char* message; // "" none
        bool stillSending, closed;
    } cases[] = {
        {"", "", true, false},
        {"http://pager.test/scripts/WWPMsg.dll?to=1", "", true, false}, // made up from the address
        {"Sorry", "Your message was unable to be delivered.\nPlease try again later.", false,
         false},
        {"ICQ INC.", "Your message has been sent.", false, true},
    };
    for (const Case& c : cases) {
        // A delivered case closes and deletes the form, so SetUp builds a new one, and the factory
        // points page at the new page.
        if (!form) SetUp();
        messages.clear();
        fill("1", "x");
        form->SendIcqMessage();
        // Progress is shown while sending: 30 of 100 gives 30 percent.
        emit page->ProgressChange(30, 100);
        EXPECT_EQ(form->picProgress()->percent(), 30);
        // Only calls made after this point are checked, so a Stop caused by the verdict is seen on
        // its own.
        page->calls.clear();
        // A title before the page has loaded is not judged: it may be the engine's error page.
        emit page->TitleChange("Sorry", "http://pager.test/scripts/WWPMsg.dll?to=1");
        EXPECT_TRUE(messages.shown().isEmpty());
        // A title equal to the loaded address is treated as no title, like an empty one, so the
        // form keeps sending.
        page->finishLoad("http://pager.test/scripts/WWPMsg.dll?to=1", c.title);
        EXPECT_EQ(messages.lastText(), QString::fromUtf8(c.message)) << c.title;
        if (*c.message) {
            EXPECT_EQ(messages.shown().first().icon, MessageBox::Information);
            EXPECT_EQ(messages.shown().first().title, "Kelvane III");
            // A verdict stops the page's load.
            EXPECT_EQ(page->calls, QStringList{"Stop"});
        }
        EXPECT_EQ(form.isNull() ? false : form->IcqSending(), c.stillSending) << c.title;
        if (c.closed) {
            EXPECT_TRUE(form.isNull() || !form->isVisible()) << c.title;
        } else {
            ASSERT_FALSE(form.isNull());
            EXPECT_TRUE(form->isVisible());
            // A failure resets the progress to 0, while a form still sending keeps 30.
            EXPECT_EQ(form->picProgress()->percent(), c.stillSending ? 30 : 0);
        }
    }
}

TEST_F(frmIcqTest, TitlesAreJudgedOnlyWhileSending) {
    page->finishLoad("http://pager.test/", "ICQ Inc.");
    // With no send in progress, a finished load with the delivered title shows nothing, and
    // progress is not shown either.
    EXPECT_TRUE(messages.shown().isEmpty());
    emit page->ProgressChange(50, 100);
    EXPECT_EQ(form->picProgress()->percent(), 0);
}

TEST_F(frmIcqTest, ANavigationErrorSaysTheMessageWillNotBeSent) {
    fill("1", "x");
    form->SendIcqMessage();
    bool cancel = true;
    // NavigateError takes its cancel flag by reference, so it needs a variable.
    emit page->NavigateError("http://pager.test/", "refused", cancel);
    EXPECT_EQ(messages.lastText(), "An error has occurred while attempting to send\n"
                                   "your ICQ message. It will not be sent.");
    EXPECT_EQ(messages.shown().first().icon, MessageBox::Exclamation);
    // The error ends sending, which is why the later load finish is ignored.
    EXPECT_FALSE(form->IcqSending());
    // The error page's own title is no answer of the service.
    page->finishLoad("http://pager.test/", "This site can't be reached");
    EXPECT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(form->isVisible());
}

TEST_F(frmIcqTest, CancelClosesTheForm) {
    form->cmd(1)->click();
    // The form may delete itself on close, so either a null pointer or a hidden window passes.
    EXPECT_TRUE(form.isNull() || !form->isVisible());
}

} // namespace

// Esc closes the form as Cancel does; the form opens over the middle of its main window.
TEST(frmIcqWindow, EscCancelsAndTheFormOpensOverItsMainWindow) {
    QWidget owner;
    owner.setGeometry(60, 50, 560, 500); // inside the offscreen screen (800 x 600)
    owner.show();
    // Empty services are enough here, because the test only places the window and closes it.
    auto* form = new frmICQ(IcqServices{}, &owner);
    QPointer<frmICQ> alive(form);
    form->show();
    const QPoint middle = owner.frameGeometry().center();
    // The two frame centres may differ by a few pixels, so a distance of up to 4 is allowed.
    EXPECT_LE((form->frameGeometry().center() - middle).manhattanLength(), 4)
        << form->frameGeometry().x() << "," << form->frameGeometry().y();
    form->activateWindow();
    // Key events reach the form only once it is the active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    QTest::keyClick(form->txtSubject(), Qt::Key_Escape);
    // Lets the close started by Esc finish before the check.
    QCoreApplication::processEvents();
    EXPECT_TRUE(alive.isNull() || !alive->isVisible());
}
