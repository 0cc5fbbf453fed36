// Two running copies of the browser sharing one links file, each adding pages at once.

#include "LinksTestSupport.h"

#include "links/LinksBar.h"
#include "links/LinksBarController.h"
#include "links/LinksBarHost.h"
#include "support/TwoCopies.h"

namespace {
constexpr int kAddsPerCopy = 20;

// A main window with a links bar: it shows the current page and tells every window of every
// copy when the links changed.
class LinksWindow : public LinksBarHost, public ShellMessageReceiver {
public:
    explicit LinksWindow(ShellMessages& shell) : m_shell(shell) {}
    void navigateTo(const QString&) override {}
    void setLinkStatusText(const QString&) override {}
    bool isAddToLinksEnabled() override { return true; }
    QString locationUrl() override { return url; }
    QString locationName() override { return QStringLiteral("Page"); }
    bool broadcastLinksChanged() override { return m_shell.send(ShellMessage::Links, 0); }
    bool shellMessage(ShellMessage message, int) override {
        if (message == ShellMessage::Links && controller) controller->LinksChanged();
        return true;
    }

    QString url;
    LinksBarController* controller = nullptr;

private:
    ShellMessages& m_shell;
};
} // namespace

// One copy: shows the shared file on its bar, then adds its pages while the other copy adds.
TEST(TwoCopiesOfLinks, OneCopyAdding) {
    const CopyUnderTest copy = CopyUnderTest::fromEnvironment();
    if (copy.number < 0) GTEST_SKIP() << "a copy started by TwoCopiesAddingAtOnceLoseNothing";
    CopyProfile profile(copy.shared);
    ASSERT_TRUE(profile.open());
    ShellMessages& shell = profile.shell;
    ScriptedMessageBox& messages = profile.messages;
    ScriptedFileDialog dialog;
    QStringList errors;
    const QString file = copy.shared + "/prog/" + kDefaultLinksFileName;
    LinksFiles files(profile.library, messages, dialog, copy.shared + "/prog/",
                     "\\KelvaneBrowser\\Users\\Default",
                     [&](const QString& code, int, const QString&) { errors << code; });
    files.setDefaultLinksFile(file);
    LinksWindow window(shell);
    LinksBar bar;
    LinksList links; // the copy's own list, shared by its windows
    LinksBarController controller(bar, links, files, messages, window);
    window.controller = &controller;
    shell.addReceiver(&window);
    controller.RebuildLinksBar(false);
    ASSERT_EQ(bar.ButtonCount(), 2);

    ASSERT_TRUE(copy.meet("ready"));
    for (int i = 0; i < kAddsPerCopy; ++i) {
        window.url = QString("http://copy%1.example/%2").arg(copy.number).arg(i);
        controller.AddToLinks();
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(copy.meet("done"));
    shell.removeReceiver(&window);
    EXPECT_TRUE(messages.shown().isEmpty()) << messages.lastText().toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(' ').toStdString();
}

TEST_F(SandboxTest, TwoCopiesAddingAtOnceLoseNothing) {
    writeFile("prog/" + kDefaultLinksFileName, kTwoLinks);
    QString log;
    ASSERT_TRUE(runCopies("TwoCopiesOfLinks.OneCopyAdding", root(), 2, &log)) << log.toStdString();

    QFile file(programDir() + kDefaultLinksFileName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(bytes.count("nme="), 1 + 2 + 2 * kAddsPerCopy) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("url=http://one.example/"));
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < kAddsPerCopy; ++i)
            EXPECT_EQ(
                bytes.count(QString("url=http://copy%1.example/%2\r\n").arg(c).arg(i).toUtf8()), 1)
                << "copy " << c << " page " << i;
}
