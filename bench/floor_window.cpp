// The floor for start-up time: a bare engine window that loads one page, saves a PNG of itself
// and exits. Same steps as `kelvane --screenshot FILE ADDRESS`, with nothing of the shell.
#include "pagecontrol/Schemes.h"
#include "pagecontrol/WebProfile.h"

#include <QApplication>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

int main(int argc, char** argv) {
    Schemes::registerAll();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) return 2;
    QWebEngineView view;
    view.setPage(new QWebEnginePage(WebProfile::instance(), &view));
    view.resize(1000, 720);
    view.show();
    QObject::connect(&view, &QWebEngineView::loadFinished, &view, [&](bool) {
        QTimer::singleShot(50, &view, [&] {
            view.grab().save(args[1], "PNG");
            app.quit();
        });
    });
    view.load(QUrl(args[2]));
    return app.exec();
}
