#include "app/BrowserMain.h"

#include "app/StartOptions.h"
#include "common/CommandLine.h"
#include "platform/KVLibrary.h"
#include "platform/LibraryDialogs.h"
#include "platform/MessageBox.h"
#include "platform/ProgramLog.h"
#include "platform/Schemes.h"
#include "platform/SettingsStore.h"
#include "platform/ShellMessages.h"
#include "platform/WebBrowser.h"
#include "window/BrowserApp.h"
#include "window/frmBrowser.h"

#include <QApplication>
#include <QFileInfo>
#include <QSocketNotifier>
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

// SIGTERM (a logout, a service manager) closes every main window the normal way.
void watchTerminate(BrowserApp& app) {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0) return;
    auto* notifier = new QSocketNotifier(g_signalPipe[1], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [&app, notifier] {
        char byte = 0;
        [[maybe_unused]] const ssize_t n = ::read(g_signalPipe[1], &byte, 1);
        notifier->setEnabled(false);
        app.closeAllWindows();
        QCoreApplication::quit();
    });
    struct sigaction action = {};
    action.sa_handler = onTerminate;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
}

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
void captureWhenLoaded(BrowserApp& app, frmBrowser* window, const QString& file, int& status) {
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
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication qapp(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kelvane Browser"));
    QApplication::setApplicationVersion(ProgramVersionText());
    const Options options = readOptions(qapp.arguments().mid(1));

    SettingsStore store;
    store.open();
    LibraryDialogs dialogs;
    KVLibrary library(store, dialogs);
    // A scripted capture has nobody to answer dialogs: its messages go to standard error.
    DialogMessageBox dialogMessages;
    ConsoleMessageBox consoleMessages;
    MessageBox& messages = options.screenshot.isEmpty() ? static_cast<MessageBox&>(dialogMessages)
                                                        : static_cast<MessageBox&>(consoleMessages);
    if (!store.lastError().isEmpty() && store.isOpen())
        messages.show(store.lastError(), MessageBox::Exclamation, kTitleInfo);
    ShellMessages shellMessages;
    shellMessages.start();

    StartupEnvironment env;
    env.exeFolder = ExecutableFolder();
    env.exeName = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    env.timerVersion = QStringLiteral("1.00.0002");

    BrowserApp app(
        library, messages, shellMessages,
        [](QWidget* parent) -> cBrowser* { return new WebBrowser(parent); }, env);
    app.setCommandLine(JoinCommandLine(options.rest));
    watchTerminate(app);

    frmBrowser* first = app.openWindow();
    if (!first) return app.exitCode();
    int status = 0;
    if (!options.screenshot.isEmpty()) captureWhenLoaded(app, first, options.screenshot, status);
    const int loopStatus = qapp.exec();
    return options.screenshot.isEmpty() ? loopStatus : status;
}
