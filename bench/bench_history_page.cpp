// The history page in the real engine: a history of N records (default 100,000) is built into
// the page the side panel shows (the form for a panel that runs scripts; PLAIN=1 for the form
// without them) and loaded into an engine view of the panel's size. Printed: the page build, the
// first contentful paint and the load's end (from the start of the load); the time from a jump to
// the end of the list (as by the scroll bar, half a second after the load) until the oldest entry
// is shown in the view; the longest wait for a script to run in the page until then (how long the
// page was unresponsive) with the moment that wait began (the first few hundred milliseconds are
// the page process starting up); the longest a click waited for the page to see it (a click every
// 100 ms on the heading, from 0.3 s after the start of the load); and the page process's peak
// resident size and its size once the end is shown. Every figure is the median of ROUNDS loads
// (default 5). SELECT_ALL=1 selects the whole page as soon as it has loaded (as Ctrl+A does).
//   ./build/bench/bench_history_page [RECORDS...]
#include "history/HistoryDate.h"
#include "history/HistoryPage.h"
#include "history/HistoryRecord.h"
#include "pagecontrol/Schemes.h"
#include "pagecontrol/WebProfile.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineView>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

struct Round {
    double build = 0, paint = 0, loaded = 0, end = 0, stall = 0, stallAt = 0, clickWait = 0,
           peakMB = 0, endMB = 0;
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void writeHistory(const QString& path, int records) {
    QByteArray all = HistoryHeaderRecord();
    all.reserve(qsizetype(records + 1) * HistoryFormat::RecordLength);
    const double now = ToHistoryDate(QDateTime::currentDateTime());
    for (int i = 0; i < records; ++i)
        all += MakeHistoryRecord("http://www.site" + QByteArray::number(i % 5000) +
                                     ".example/section/page" + QByteArray::number(i) + ".html",
                                 "Page number " + QByteArray::number(i) + " of a site", now - 1.0,
                                 now - 1.0 + i * 1e-7, 1);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(all);
}

// A size of the page process in MB: "VmHWM" its peak resident size, "VmRSS" its resident size.
double processMB(qint64 pid, const QByteArray& field) {
    QFile status("/proc/" + QByteArray::number(pid) + "/status");
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toDouble() / 1024;
    return -1;
}

// A page that reports each mouse press it sees on its console and follows no link.
class ClickedPage : public QWebEnginePage {
public:
    ClickedPage(QWebEngineProfile* profile, QObject* parent) : QWebEnginePage(profile, parent) {
        QWebEngineScript listen;
        listen.setInjectionPoint(QWebEngineScript::DocumentCreation);
        listen.setWorldId(QWebEngineScript::MainWorld);
        listen.setSourceCode(QStringLiteral(
            "addEventListener('mousedown', function () { console.log('kv-click'); }, true);"));
        scripts().insert(listen);
    }
    std::function<void()> clicked;

protected:
    // A click that lands on an entry (the list scrolls under the clicks) is not followed.
    bool acceptNavigationRequest(const QUrl&, NavigationType type, bool) override {
        return type != NavigationTypeLinkClicked;
    }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int,
                                  const QString&) override {
        if (message == QLatin1String("kv-click") && clicked) clicked();
    }
};

Round loadOnce(QWebEngineProfile* profile, const QString& history, const QString& folder) {
    Round r;
    QElapsedTimer build;
    build.start();
    const HistoryPageForm form = qEnvironmentVariableIntValue("PLAIN")
                                     ? HistoryPageForm::Plain
                                     : HistoryPageForm::LaterBlocksByScript;
    const QString page = BuildHistoryPage(history, folder, QStringLiteral("Default"),
                                          BuiltinAddresses::WebInfoLogo, form);
    r.build = build.nsecsElapsed() / 1e6;
    QFile::setPermissions(page, QFile::ReadOwner | QFile::WriteOwner);

    QWebEngineView view;
    auto* clickedPage = new ClickedPage(profile, &view);
    view.setPage(clickedPage);
    view.resize(320, 700); // the side panel
    view.show();
    QEventLoop loop;
    QElapsedTimer clock;
    bool done = false;
    bool polling = false;
    QTimer poll;
    poll.setInterval(20);
    // A script asked to run every 50 ms: how long the page keeps it waiting.
    qint64 asked = -1;
    QTimer probe;
    probe.setInterval(50);
    QObject::connect(&probe, &QTimer::timeout, &view, [&] {
        const auto waited = [&] {
            const double ms = (clock.nsecsElapsed() - asked) / 1e6;
            if (ms > r.stall) {
                r.stall = ms;
                r.stallAt = asked / 1e6;
            }
        };
        if (asked >= 0) {
            waited();
            return;
        }
        asked = clock.nsecsElapsed();
        view.page()->runJavaScript(QStringLiteral("1"), [&, waited](const QVariant&) {
            waited();
            asked = -1;
        });
    });
    qint64 jumped = -1;
    QObject::connect(&view, &QWebEngineView::loadFinished, &view, [&](bool) {
        r.loaded = clock.nsecsElapsed() / 1e6;
        if (qEnvironmentVariableIntValue("SELECT_ALL"))
            view.page()->runJavaScript(QStringLiteral("document.execCommand('selectAll')"));
        QTimer::singleShot(500, &view, [&] {
            // A short page may finish loading before its first paint.
            view.page()->runJavaScript(
                QStringLiteral("(() => { const p = performance.getEntriesByName("
                               "'first-contentful-paint')[0]; return p ? p.startTime : -1; })()"),
                [&](const QVariant& v) { r.paint = v.toDouble(); });
            jumped = clock.nsecsElapsed();
            poll.start();
        });
    });
    // The jump (made again until it holds, as the list's height settles) and its end: the oldest
    // entry, the list's last, in the view.
    const QString oldest = QStringLiteral("Page number 0 of a site");
    QObject::connect(&poll, &QTimer::timeout, &view, [&] {
        if (polling) return;
        polling = true;
        view.page()->runJavaScript(
            QStringLiteral(
                "(() => { scrollTo(0, document.documentElement.scrollHeight);"
                " const all = document.querySelectorAll('li a'), a = all[all.length - 1];"
                " const r = a && a.getBoundingClientRect();"
                " return !!a && a.textContent === '%1' && r.top >= 0"
                "   && r.bottom <= innerHeight; })()")
                .arg(oldest),
            [&](const QVariant& v) {
                polling = false;
                if (!v.toBool() || done) return;
                r.end = (clock.nsecsElapsed() - jumped) / 1e6;
                r.peakMB = processMB(view.page()->renderProcessPid(), "VmHWM");
                r.endMB = processMB(view.page()->renderProcessPid(), "VmRSS");
                done = true;
                loop.quit();
            });
    });
    // A click on the heading every 100 ms, once the page has seen the one before.
    qint64 clickedAt = -1;
    QTimer clicker;
    clicker.setInterval(100);
    clickedPage->clicked = [&] {
        if (clickedAt < 0) return;
        r.clickWait = std::max(r.clickWait, (clock.nsecsElapsed() - clickedAt) / 1e6);
        clickedAt = -1;
    };
    QObject::connect(&clicker, &QTimer::timeout, &view, [&] {
        QWidget* target = view.focusProxy();
        if (!target || clock.elapsed() < 300) return; // the page has drawn by then
        if (clickedAt >= 0) {
            // Not seen yet: the wait so far counts.
            r.clickWait = std::max(r.clickWait, (clock.nsecsElapsed() - clickedAt) / 1e6);
            return;
        }
        // Two places on the heading in turn, far enough apart that no two clicks make a
        // double click (three would select the heading's paragraph).
        static bool left = false;
        left = !left;
        const QPointF at(left ? 40 : 150, 14);
        const QPointF global = target->mapToGlobal(at.toPoint());
        QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        clickedAt = clock.nsecsElapsed();
        QCoreApplication::sendEvent(target, &press);
        QCoreApplication::sendEvent(target, &release);
    });
    clock.start();
    probe.start();
    clicker.start();
    view.load(QUrl::fromLocalFile(page));
    QTimer::singleShot(300000, &loop, &QEventLoop::quit);
    loop.exec();
    if (!done) r.loaded = r.paint = r.end = -1;
    QFile::remove(page);
    return r;
}

} // namespace

int main(int argc, char** argv) {
    Schemes::registerAll();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QTemporaryDir dir;
    QWebEngineProfile* profile = WebProfile::instance(dir.path() + "/engine");
    QList<int> counts;
    for (int i = 1; i < argc; ++i)
        counts << QByteArray(argv[i]).toInt();
    if (counts.isEmpty()) counts = {1000, 100000};
    const int rounds =
        qEnvironmentVariableIntValue("ROUNDS") > 0 ? qEnvironmentVariableIntValue("ROUNDS") : 5;
    std::printf("%10s %10s %12s %10s %12s %16s %8s %9s %8s %8s\n", "records", "build ms",
                "1st paint ms", "load ms", "to end ms", "longest wait ms", "from ms", "click ms",
                "peak MB", "end MB");
    for (int count : counts) {
        const QString history = dir.path() + "/kvh_Default.dat";
        writeHistory(history, count);
        std::vector<double> build, paint, loaded, end, clickWait, peakMB, endMB;
        std::vector<std::pair<double, double>> waits; // (longest wait, when it began)
        for (int i = 0; i < rounds; ++i) {
            const Round r = loadOnce(profile, history, dir.path() + "/");
            build.push_back(r.build);
            paint.push_back(r.paint);
            loaded.push_back(r.loaded);
            end.push_back(r.end);
            clickWait.push_back(r.clickWait);
            peakMB.push_back(r.peakMB);
            endMB.push_back(r.endMB);
            waits.emplace_back(r.stall, r.stallAt);
        }
        // The median round's longest wait, with its beginning.
        std::sort(waits.begin(), waits.end());
        const auto wait = waits[waits.size() / 2];
        std::printf("%10d %10.0f %12.0f %10.0f %12.0f %16.0f %8.0f %9.0f %8.0f %8.0f\n", count,
                    median(build), median(paint), median(loaded), median(end), wait.first,
                    wait.second, median(clickWait), median(peakMB), median(endMB));
        std::fflush(stdout);
    }
    return 0;
}
