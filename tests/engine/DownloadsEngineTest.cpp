/*
 * Runs downloads through the real engine against a local PageServer and checks the files that land
 * in a per-test folder. The fixture takes the Downloads object of the page control's profile and
 * points it at that folder. It records the page's status texts, and start() navigates and returns
 * the download that appears. The tests cover name collisions and unsafe names, parallel downloads
 * that outlive their page, and cancel or broken transfers leaving no file. They also check the
 * download window's buttons through a recording Desktop, and that a PDF or a saved page is not
 * taken for a download.
 */
#include "EngineFixture.h"
#include "PageServer.h"
#include "pagecontrol/DownloadWindow.h"
#include "pagecontrol/Downloads.h"
#include "platform/Desktop.h"
#include "support/ScriptedMessageBox.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QRandomGenerator>
#include <QWebEngineDownloadRequest>
#include <QWebEngineView>

namespace {

// Seeded with the size, so the same size gives the same bytes on every run, and a short, long or
// reordered file shows up in the byte comparison.
QByteArray randomBytes(int size) {
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(size);
    for (char& c : bytes)
        c = char(generator.generate() & 0xff);
    return bytes;
}

// Returns empty when the file cannot be opened, so a missing file never equals non-empty expected
// content.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs nothing: each program lookup answers with a path under /usr/bin, and each start is recorded
// as the path and arguments joined by single spaces, the form the window test compares against.
class FakeDesktop : public Desktop {
public:
    bool IsDefaultBrowser() override { return false; }
    bool MakeDefaultBrowser() override { return false; }
    QString FindProgram(const QString& name) override { return "/usr/bin/" + name; }
    bool StartProgram(const QString& path, const QStringList& arguments) override {
        started << path + " " + arguments.join(' ');
        return true;
    }
    QStringList started;
};

// The page control's profile takes the downloads; the files go into a folder of the test.
class DownloadsEngineTest : public EngineTest {
protected:
    // Finished entries are cleared so all() holds only this test's downloads, which start() counts
    // on.
    void SetUp() override {
        EngineTest::SetUp();
        downloads = Downloads::of(profile());
        ASSERT_TRUE(downloads);
        folder = root() + "/Downloads";
        // The folder is given as a function that returns the fixture's current path.
        downloads->setFolder([this] { return folder; });
        downloads->clearFinished();
        QObject::connect(web, &cBrowser::StatusTextChange,
                         [this](const QString& text) { statusTexts << text; });
    }
    // Cancels and waits until nothing runs before the engine fixture tears down, then clears the
    // list for the next test.
    void TearDown() override {
        downloads->cancelAll();
        waitFor([&] { return downloads->runningCount() == 0; });
        downloads->clearFinished();
        EngineTest::TearDown();
    }
    // Starts the download of the server's path from the page and waits for it to appear.
    Download* start(const QString& address, WebBrowser* from = nullptr) {
        // A new download is detected by the list growing, and is taken to be the last entry; on
        // timeout the caller gets null.
        const int before = int(downloads->all().size());
        (from ? from : web)->Navigate(address);
        if (!waitFor([&] { return downloads->all().size() > before; })) return nullptr;
        return downloads->all().last();
    }
    // Hidden and system files are listed too, so no leftover partial file goes unseen.
    QStringList filesInFolder() const {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }

    Downloads* downloads = nullptr;
    QString folder;
    QStringList statusTexts;
    PageServer server;
};

TEST_F(DownloadsEngineTest, AFileArrivesWholeBesideTheOneOfItsName) {
    const QByteArray bytes = randomBytes(300 * 1024);
    server.route("/get", [&](QTcpSocket* s, const PageServer::Request&) {
        PageServer::send(s, "200 OK",
                         "Content-Type: application/zip\r\n"
                         "Content-Disposition: attachment; filename=\"../../data.zip\"\r\n",
                         bytes);
    });
    QDir().mkpath(folder);
    writeFile("Downloads/data.zip", "mine");

    Download* d = start(server.url("/get"));
    ASSERT_TRUE(d);
    ASSERT_TRUE(waitFor([&] { return !d->running(); }));
    EXPECT_EQ(d->state(), Download::Done) << d->failure().toStdString();
    EXPECT_EQ(d->path(), folder + "/data (1).zip");
    EXPECT_EQ(d->host(), "127.0.0.1");
    EXPECT_EQ(readFile(d->path()), bytes);
    EXPECT_EQ(readFile(folder + "/data.zip"), "mine"); // never over a file that is there
    // Exactly two files: nothing temporary is left beside the finished one.
    EXPECT_EQ(filesInFolder(), QStringList({"data (1).zip", "data.zip"}));
    // The status bar of the page that started it said so.
    EXPECT_TRUE(statusTexts.contains("Downloading data (1).zip ..."));
    EXPECT_TRUE(statusTexts.contains("Download complete: data (1).zip"));
    // The page that was shown stays, and is not busy.
    EXPECT_FALSE(web->Busy());
}

// Both responses carry the same file name and are sent in pieces, so both are still running when
// the count is checked.
TEST_F(DownloadsEngineTest, TwoAtOnceOutlivingThePageThatStartedThem) {
    const QByteArray first = randomBytes(200 * 1024), second = randomBytes(150 * 1024);
    const QByteArray head = "Content-Type: application/octet-stream\r\n"
                            "Content-Disposition: attachment; filename=same.bin\r\n";
    server.route("/one", [&](QTcpSocket* s, const PageServer::Request&) {
        PageServer::trickle(s, head, first, 16 * 1024, 60);
    });
    server.route("/two", [&](QTcpSocket* s, const PageServer::Request&) {
        PageServer::trickle(s, head, second, 16 * 1024, 60);
    });
    QStringList otherLog;
    // A second browser with its own log starts the second download.
    auto other = std::unique_ptr<WebBrowser>(makeBrowser(otherLog));
    Download* a = start(server.url("/one"));
    Download* b = start(server.url("/two"), other.get());
    ASSERT_TRUE(a && b);
    EXPECT_EQ(downloads->runningCount(), 2);
    // The page that started one goes away; its download goes on.
    other.reset();
    ASSERT_TRUE(waitFor([&] { return !a->running() && !b->running(); }));
    EXPECT_EQ(a->state(), Download::Done) << a->failure().toStdString();
    EXPECT_EQ(b->state(), Download::Done) << b->failure().toStdString();
    // Compared as a set, since which of the two gets " (1)" depends on which one claims the name
    // first.
    EXPECT_EQ(QSet<QString>({a->fileName(), b->fileName()}),
              QSet<QString>({"same.bin", "same (1).bin"}));
    EXPECT_EQ(readFile(a->path()), first);
    EXPECT_EQ(readFile(b->path()), second);
}

TEST_F(DownloadsEngineTest, CancelledOrBrokenOffLeavesNoFile) {
    const QByteArray bytes = randomBytes(2 * 1024 * 1024);
    const QByteArray head = "Content-Type: application/octet-stream\r\n"
                            "Content-Disposition: attachment; filename=big.iso\r\n";
    server.route("/slow", [&](QTcpSocket* s, const PageServer::Request&) {
        PageServer::trickle(s, head, bytes, 8 * 1024, 50);
    });
    server.route("/broken", [&](QTcpSocket* s, const PageServer::Request&) {
        PageServer::trickle(s, head, bytes, 64 * 1024, 20, 256 * 1024);
    });

    // Cancel, from the download's window.
    FakeDesktop desktop;
    ScriptedMessageBox messages;
    Download* d = start(server.url("/slow"));
    ASSERT_TRUE(d);
    // The window is bound to one download, the recording desktop and the scripted message box.
    DownloadWindow window(d, desktop, messages);
    // Waits for the first bytes so the download is surely mid-transfer.
    ASSERT_TRUE(waitFor([&] { return d->receivedBytes() > 0; }));
    EXPECT_TRUE(window.cancelButton()->isVisibleTo(&window));
    EXPECT_FALSE(window.openButton()->isVisibleTo(&window));
    // Closing the window of a running download asks first; No (the default) keeps both.
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.show();
    // Scripts the answer No for the question that closing a running download asks; close() then
    // returns false.
    messages.answer(MessageBox::AnswerNo);
    EXPECT_FALSE(window.close());
    EXPECT_EQ(messages.lastText(), "big.iso is still downloading. Cancel the download?");
    EXPECT_EQ(messages.shown().last().defaultButton, MessageBox::DefaultSecond);
    EXPECT_TRUE(d->running());
    // The state reads Cancelled straight after the click, while removal of the partial file is
    // awaited separately for up to 3000.
    window.cancelButton()->click();
    EXPECT_EQ(d->state(), Download::Cancelled);
    EXPECT_TRUE(window.statusText().contains("Cancelled"));
    EXPECT_FALSE(window.openButton()->isVisibleTo(&window));
    EXPECT_TRUE(waitFor([&] { return filesInFolder().isEmpty(); }, 3000))
        << filesInFolder().join(",").toStdString();
    EXPECT_TRUE(statusTexts.contains("Download cancelled: big.iso"));
    // Once it has ended, the window closes without a question.
    messages.clear();
    // Closing after the download has ended asks nothing.
    EXPECT_TRUE(window.close());
    EXPECT_TRUE(messages.shown().isEmpty());

    // The server drops the connection half-way: failed, with the reason, and no file.
    Download* broken = start(server.url("/broken"));
    ASSERT_TRUE(broken);
    ASSERT_TRUE(waitFor([&] { return !broken->running(); }))
        << broken->receivedBytes() << " bytes, " << server.requests.size() << " requests, "
        << filesInFolder().join(",").toStdString();
    EXPECT_EQ(broken->state(), Download::Failed);
    EXPECT_FALSE(broken->failure().isEmpty());
    EXPECT_TRUE(waitFor([&] { return filesInFolder().isEmpty(); }, 3000))
        << filesInFolder().join(",").toStdString();
    EXPECT_TRUE(statusTexts.contains("Download failed: big.iso"));
}

// A name with a space and angle brackets is kept as sent, and DownloadWindows opens a window for
// the download without being asked.
TEST_F(DownloadsEngineTest, TheWindowOpensTheFileAndItsFolderThroughTheDesktop) {
    server.route("/doc", [&](QTcpSocket* s, const PageServer::Request&) {
        PageServer::send(s, "200 OK",
                         "Content-Type: application/octet-stream\r\n"
                         "Content-Disposition: attachment; filename=\"notes <1>.txt\"\r\n",
                         "hello");
    });
    FakeDesktop desktop;
    ScriptedMessageBox messages;
    DownloadWindows windows(*downloads, desktop, messages);
    Download* d = start(server.url("/doc"));
    ASSERT_TRUE(d);
    ASSERT_TRUE(waitFor([&] { return !d->running(); }));
    ASSERT_EQ(windows.windows().size(), 1);
    DownloadWindow* window = windows.windows().first();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->statusText().startsWith("Done"));
    window->openButton()->click();
    window->openFolderButton()->click();
    // Open starts xdg-open with the file's full path, and Open Folder starts it with the folder;
    // arguments are joined without quoting.
    EXPECT_EQ(desktop.started, QStringList({"/usr/bin/xdg-open " + folder + "/notes <1>.txt",
                                            "/usr/bin/xdg-open " + folder}));
    windows.closeAll();
    // Accepts either an emptied list or a first entry that has become null.
    EXPECT_TRUE(waitFor([&] { return windows.windows().isEmpty() || !windows.windows().first(); }));
}

TEST_F(DownloadsEngineTest, APdfOpensInThePageAndSavingAPageStillWorks) {
    const QByteArray pdf = "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
                           "2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n"
                           "3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 200 200]>>endobj\n"
                           "trailer<</Root 1 0 R>>\n%%EOF\n";
    server.route("/paper.pdf", [&](QTcpSocket* s, const PageServer::Request&) {
        PageServer::send(s, "200 OK", "Content-Type: application/pdf\r\n", pdf);
    });
    // With every bit of Download Ctrl set, the PDF is shown in the page and no download is
    // created.
    web->setDownloadCtrl(-1);
    ASSERT_TRUE(load(server.url("/paper.pdf"))) << log.join("\n").toStdString();
    EXPECT_EQ(web->LocationURL(), server.url("/paper.pdf"));
    EXPECT_TRUE(downloads->all().isEmpty());
    // So also with every "ActiveX" bit set (those are about others' controls).
    web->setDownloadCtrl(0x770);
    ASSERT_TRUE(load(server.url("/paper.pdf?again")));
    EXPECT_TRUE(downloads->all().isEmpty());

    // File > Save As: the page goes where it was asked to, not into the download folder.
    writeFile("page.htm", "<title>T</title><p>saved");
    ASSERT_TRUE(load(fileUrl("page.htm")));
    const QString target = root() + "/saved.htm";
    // The save writes the page to the asked path, and the download folder stays absent or empty.
    web->page()->save(target, QWebEngineDownloadRequest::SingleHtmlSaveFormat);
    EXPECT_TRUE(waitFor([&] { return readFile(target).contains("saved"); }));
    EXPECT_FALSE(QDir(folder).exists() && !filesInFolder().isEmpty());
}

} // namespace
