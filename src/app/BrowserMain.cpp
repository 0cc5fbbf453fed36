#include "app/BrowserMain.h"

#include "app/StartOptions.h"
#include "common/CommandLine.h"
#include "pagecontrol/DownloadNames.h"
#include "pagecontrol/DownloadWindow.h"
#include "pagecontrol/Downloads.h"
#include "pagecontrol/PageDrawing.h"
#include "pagecontrol/Schemes.h"
#include "pagecontrol/SitePermissions.h"
#include "pagecontrol/WebBrowser.h"
#include "pagecontrol/WebBrowserPage.h"
#include "pagecontrol/WebProfile.h"
#include "platform/KVLibrary.h"
#include "platform/LibraryDialogs.h"
#include "platform/MessageBox.h"
#include "platform/ProgramLog.h"
#include "platform/SettingsStore.h"
#include "platform/ShellMessages.h"
#include "window/BrowserApp.h"
#include "window/frmBrowser.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {
int g_signalPipe[2] = {-1, -1};

void onTerminate(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[0], &byte, 1);
}

// SIGTERM (a logout, a service manager) ends the program at any moment, with the normal
// closing of every main window. A modal dialog or menu may be running a loop of its own (at
// start-up even before the main loop runs): those are ended first, their questions refused,
// and the windows close once the main loop has them all unwound.
class Terminator {
public:
    Terminator(BrowserApp& app, DialogMessageBox& dialogs) : m_app(app), m_dialogs(dialogs) {}

    void watch() {
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0) return;
        auto* notifier = new QSocketNotifier(g_signalPipe[1], QSocketNotifier::Read, &m_app);
        QObject::connect(notifier, &QSocketNotifier::activated, &m_app, [this, notifier] {
            char byte = 0;
            [[maybe_unused]] const ssize_t n = ::read(g_signalPipe[1], &byte, 1);
            notifier->setEnabled(false);
            m_dialogs.endAll();
            finishWhenUnwound();
        });
        struct sigaction action = {};
        action.sa_handler = onTerminate;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(SIGTERM, &action, nullptr);
    }
    // Called right before the main loop starts.
    void enterMainLoop() { m_mainLoop = true; }

private:
    static void endModalLoops() {
        for (int i = 0; i < 50; ++i) {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                popup->close();
            } else if (QWidget* modal = QApplication::activeModalWidget()) {
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->reject();
                else
                    modal->close();
            } else {
                return;
            }
        }
    }
    void finishWhenUnwound() {
        endModalLoops();
        const bool nested = !m_mainLoop || QThread::currentThread()->loopLevel() > 1 ||
                            QApplication::activeModalWidget() || QApplication::activePopupWidget();
        if (nested) {
            QTimer::singleShot(50, &m_app, [this] { finishWhenUnwound(); });
            return;
        }
        m_app.closeAllWindows();
        QCoreApplication::quit();
    }

    BrowserApp& m_app;
    DialogMessageBox& m_dialogs;
    bool m_mainLoop = false;
};

struct Options {
    QString screenshot;
    QStringList rest;
};

Options readOptions(const QStringList& args) {
    Options o;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--screenshot") && i + 1 < args.size())
            o.screenshot = args[++i];
        else
            o.rest << args[i];
    }
    return o;
}

// Saves the window as PNG once its page has loaded, then closes everything.
void captureWhenLoaded(BrowserApp& app, frmBrowser* window, const QString& file, int& status,
                       Downloads& downloads) {
    auto* done = new bool(false);
    auto capture = [&app, window, file, &status, done] {
        if (*done) return;
        *done = true;
        // One more turn of the event loop so the page's first frame is on screen.
        QTimer::singleShot(50, window, [&app, window, file, &status] {
            status = window->grab().save(file, "PNG") ? 0 : 1;
            if (status != 0)
                std::fprintf(ProgramLog::Terminal(), "Cannot write %s\n", qPrintable(file));
            app.closeAllWindows();
            QCoreApplication::exit(status);
        });
    };
    QObject::connect(window->web1(), &cBrowser::DocumentComplete, window,
                     [capture](bool, const QString&, bool topLevel) {
                         if (topLevel) capture();
                     });
    QObject::connect(window->web1(), &cBrowser::NavigateError, window,
                     [capture](const QString&, const QString&, bool&) { capture(); });
    // An address that is a download leaves the page as it was: that is what there is to see.
    QObject::connect(&downloads, &Downloads::started, window, [capture](Download*) { capture(); });
    QTimer::singleShot(60000, window, [&app, &status, done] {
        if (*done) return;
        std::fprintf(ProgramLog::Terminal(), "The page did not finish loading in time.\n");
        status = 1;
        app.closeAllWindows();
        QCoreApplication::exit(1);
    });
}
} // namespace

int RunBrowser(int argc, char** argv) {
    // --help and --version answer on the terminal; the engine's messages go to the log.
    const StartOptions start = TakeStartOptions(argc, argv);
    if (start.answered()) {
        const QString text =
            start.help ? BrowserUsage(ProgramLog::DefaultPath()) : BrowserVersion();
        std::fputs(text.toLocal8Bit().constData(), stdout);
        return 0;
    }
    if (!start.verbose) ProgramLog::RouteTo(ProgramLog::DefaultPath());

    Schemes::registerAll();
    PageDrawing::ChooseForThisMachine();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kelvane Browser"));
    // The installed desktop entry (its icon, and the windows grouped under its launcher).
    QGuiApplication::setDesktopFileName(QStringLiteral("kelvane"));
    QApplication::setApplicationVersion(ProgramVersionText());
    const Options options = readOptions(QApplication::arguments().mid(1));

    SettingsStore store;
    store.open();
    LibraryDialogs dialogs;
    KVLibrary library(store, dialogs);
    // A scripted capture has nobody to answer dialogs: its messages go to standard error and
    // its questions are all refused.
    DialogMessageBox dialogMessages;
    UnattendedMessageBox unattendedMessages;
    MessageBox& messages = options.screenshot.isEmpty()
                               ? static_cast<MessageBox&>(dialogMessages)
                               : static_cast<MessageBox&>(unattendedMessages);
    if (!store.isOpen())
        messages.show(QStringLiteral("The settings store cannot be opened: ") + store.lastError() +
                          "\n\nKelvane Browser runs on its default settings and saves none of "
                          "them until it is started again.",
                      MessageBox::Exclamation, kTitleError);
    else if (!store.lastError().isEmpty())
        messages.show(store.lastError(), MessageBox::Exclamation, kTitleInfo);
    ShellMessages shellMessages;
    shellMessages.start();

    StartupEnvironment env;
    env.exeFolder = ExecutableFolder();
    env.exeName = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    env.timerVersion = QStringLiteral("1.00.0002");

    const bool unattended = !options.screenshot.isEmpty();
    // Sites' requests for features are answered from the settings store once answered.
    SitePermissions::Store permissions(store);
    BrowserApp app(
        library, messages, shellMessages,
        [unattended, &permissions](QWidget* parent) -> cBrowser* {
            auto* browser = new WebBrowser(parent);
            browser->page()->setUnattended(unattended);
            browser->setPermissionStore(&permissions);
            return browser;
        },
        env);
    // Downloads go to the download folder, each with a window of its own; a run that nobody
    // watches keeps no file it was not asked for.
    Downloads& downloads = *Downloads::of(WebProfile::instance());
    downloads.setFolder([&store] { return DownloadNames::Folder(store); });
    DownloadWindows downloadWindows(downloads, app.desktop(), messages);
    if (unattended)
        QObject::connect(&downloads, &Downloads::started, &app, [](Download* download) {
            std::fprintf(ProgramLog::Terminal(), "%s: download refused (nobody to answer).\n",
                         qPrintable(download->url().toString()));
            download->cancel();
        });
    app.setRunningDownloads([&downloads] { return downloads.runningCount(); });
    QObject::connect(&app, &BrowserApp::lastWindowClosed, &app, [&downloads, &downloadWindows] {
        downloads.cancelAll();
        downloadWindows.closeAll();
    });
    app.setCommandLine(JoinCommandLine(options.rest));
    Terminator terminator(app, dialogMessages);
    terminator.watch();

    frmBrowser* first = app.openWindow();
    if (!first) return app.exitCode();
    int status = 0;
    if (!options.screenshot.isEmpty())
        captureWhenLoaded(app, first, options.screenshot, status, downloads);
    terminator.enterMainLoop();
    const int loopStatus = QApplication::exec();
    return options.screenshot.isEmpty() ? loopStatus : status;
}
