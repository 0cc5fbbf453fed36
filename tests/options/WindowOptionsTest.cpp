// The options as the main window reaches them: the Options command, the nic: commands, and the
// AutoUpdate check of the first window.
#include "OptionsFixture.h"

#include "options/frmOptions.h"
#include "support/FakeBrowser.h"
#include "support/WaitFor.h"
#include "window/BrowserApp.h"
#include "window/frmBrowser.h"

#include <QApplication>
#include <QTimer>

// Holds one BrowserApp for each test, with a FakeDesktop the test can still reach after the app
// owns it.
class WindowOptionsTest : public OptionsTest {
protected:
    frmBrowser* openWindow() {
        StartupEnvironment env{programDir(), "kelvane", {}, "1.00"};
        app = std::make_unique<BrowserApp>(
            *library, messages, *shell, [](QWidget* p) { return new FakeBrowser(p); }, env);
        auto fake = std::make_unique<FakeDesktop>();
        // The raw pointer is taken before ownership moves into the app. It stays valid only while
        // the app lives.
        windowDesktop = fake.get();
        app->setDesktop(std::move(fake));
        return app->openWindow();
    }
    void TearDown() override {
        // The app goes first, before the base teardown, since it was built from the fixture's
        // library, messages and shell.
        app.reset();
        OptionsTest::TearDown();
    }
    bool nic(frmBrowser* w, const QString& url) {
        // Sends BeforeNavigate as the page would. The returned cancel flag is true when the window
        // took the address as its own command.
        bool cancel = false;
        emit w->web1()->BeforeNavigate(true, url, cancel);
        return cancel;
    }
    std::unique_ptr<BrowserApp> app;
    FakeDesktop* windowDesktop = nullptr;
};

TEST_F(WindowOptionsTest, OptionsCommandOpensTheModalDialog) {
    frmBrowser* w = openWindow();
    ASSERT_TRUE(w);
    QString title;
    bool modal = false;
    // Queued with a delay of 0, it runs inside the dialog's own event loop, because runMenuCommand
    // does not return while the modal dialog is open. With no frmOptions showing, title stays
    // empty and the check fails.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<frmOptions*>(QApplication::activeModalWidget());
        if (!dialog) return;
        title = dialog->windowTitle();
        modal = dialog->isModal();
        dialog->reject();
    });
    w->runMenuCommand("02Options");
    EXPECT_EQ(title, "Kelvane III Options for Default");
    EXPECT_TRUE(modal);
    EXPECT_FALSE(user("Download Ctrl").isValid()); // Cancel stored nothing
}

TEST_F(WindowOptionsTest, NicCommandsOpenTheDesktopsPrograms) {
    frmBrowser* w = openWindow();
    ASSERT_TRUE(w);
    messages.clear();
    // No programs are installed yet, so the command ends in a "not found" message.
    EXPECT_TRUE(nic(w, "nic:options.showinternet")); // run a moment later
    ASSERT_TRUE(
        waitFor([&] { return messages.lastText().startsWith("This file was not found:"); }));
    // Once these names are installed, the same two commands start them from /usr/bin, in the order
    // they were sent.
    windowDesktop->installed = {"nm-connection-editor", "grsync"};
    nic(w, "nic:options.showinternet");
    nic(w, "nic:options.showsyncronize");
    const QStringList started{"/usr/bin/nm-connection-editor", "/usr/bin/grsync"};
    ASSERT_TRUE(waitFor([&] { return windowDesktop->started == started; }))
        << windowDesktop->started.join(", ").toStdString();
}

TEST_F(WindowOptionsTest, FirstWindowChecksAutoUpdateOnlyWhenItIsOn) {
    // A date long past, so a check is due in both loops.
    setUser("Last AutoUpdate", "2020-01-01T00:00:00");
    for (const int use : {0, 1}) {
        SCOPED_TRACE(use);
        setUser("Use AutoUpdate", use);
        messages.clear();
        messages.answer(MessageBox::AnswerNo);
        ASSERT_TRUE(openWindow());
        const bool asked = !messages.shown().isEmpty() &&
                           messages.shown().first().text.startsWith(
                               "Kelvane Browser has determined that it is time to run AutoUpdate.");
        EXPECT_EQ(asked, use == 1);
        // The app is destroyed so the next loop opens a first window in a new app.
        app.reset();
    }
    // Declined: the date moved 30 days past today.
    EXPECT_EQ(user("Last AutoUpdate").toString().left(10),
              QDate::currentDate().addDays(30).toString(Qt::ISODate));
}

TEST_F(WindowOptionsTest, FlagsThatAreNoNumberReadAsTheDefaults) {
    // Neither value is a number, so both read as the engine defaults checked below: -1 and 128.
    setUser("Download Ctrl", "lots");
    setUser("Host Info", "");
    frmBrowser* w = openWindow();
    ASSERT_TRUE(w);
    // Posted so the open window applies the flags again to its page and its side panel.
    shell->post(ShellMessage::General, GeneralNotice::ReapplyFlags);
    for (cBrowser* web : {w->web1(), w->webInfo()}) {
        EXPECT_EQ(web->downloadCtrl(), -1);
        EXPECT_EQ(web->hostInfo(), 128);
    }
}

TEST_F(WindowOptionsTest, AutoUpdateCommandAsksAtOnce) {
    frmBrowser* w = openWindow();
    ASSERT_TRUE(w);
    messages.clear();
    messages.answer(MessageBox::AnswerNo);
    // The menu command asks at once. Answering No stores no date here, while declining the
    // first-window check moves the date forward.
    w->runMenuCommand("2EAutoUpdate");
    EXPECT_EQ(messages.lastText(),
              "Would you like Kelvane Browser to run it's AutoUpdate feature?\n\n");
    EXPECT_FALSE(user("Last AutoUpdate").isValid());
}
