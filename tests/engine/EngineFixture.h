#pragma once

#include "pagecontrol/FindBar.h"
#include "pagecontrol/WebBrowser.h"
#include "pagecontrol/WebBrowserPage.h"
#include "pagecontrol/WebProfile.h"
#include "support/PageScript.h"
#include "support/Sandbox.h"
#include "support/WaitFor.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <functional>
#include <iostream>
#include <memory>

// Readable in the engine: links in a sans-serif font at the normal size (the page root's), and
// the text around them too.
inline QString ReadableCheck() {
    return QStringLiteral("(() => { const a = getComputedStyle(document.querySelector('a'));"
                          " const b = getComputedStyle(document.body);"
                          " const normal = getComputedStyle(document.documentElement).fontSize;"
                          " return [a.fontSize === normal, /sans-serif/.test(a.fontFamily),"
                          " b.fontSize === normal, /sans-serif/.test(b.fontFamily)].join(); })()");
}

// One page control in the real engine with a log of its events ("Name|arg|arg").
// BeforeNavigate cancels the addresses that `cancelWhen` accepts.
class EngineTest : public SandboxTest {
protected:
    void SetUp() override {
        SandboxTest::SetUp();
        web = makeBrowser(log);
        connect(web, [this](const QString& url) { return cancelWhen && cancelWhen(url); });
        QObject::connect(web->page(), &QWebEnginePage::loadingChanged,
                         [this](const QWebEngineLoadingInfo& info) {
                             if (info.status() != QWebEngineLoadingInfo::LoadStartedStatus)
                                 loadsEnded << info.url().toString();
                         });
    }
    void TearDown() override {
        if (qEnvironmentVariableIsSet("KELVANE_DUMP_EVENTS"))
            std::cerr << log.join("\n").toStdString() << "\n";
        delete web;
        web = nullptr;
        SandboxTest::TearDown();
    }

    // The program's profile for the whole run, in a folder of its own that it makes.
    static QWebEngineProfile* profile() {
        static QTemporaryDir dir;
        return WebProfile::instance(dir.path() + "/engine");
    }

    WebBrowser* makeBrowser(QStringList& events) {
        auto* browser = new WebBrowser(nullptr, profile());
        browser->resize(800, 600);
        browser->show();
        record(browser, events);
        return browser;
    }

    static void record(WebBrowser* b, QStringList& events) {
        auto add = [&events](const QString& line) { events << line; };
        QObject::connect(b, &cBrowser::DownloadBegin, [add] { add("DownloadBegin"); });
        QObject::connect(b, &cBrowser::DownloadComplete, [add] { add("DownloadComplete"); });
        QObject::connect(b, &cBrowser::NavigateComplete,
                         [add](bool, const QString& url) { add("NavigateComplete|" + url); });
        QObject::connect(b, &cBrowser::DocumentComplete,
                         [add](bool, const QString& url, bool) { add("DocumentComplete|" + url); });
        QObject::connect(b, &cBrowser::TitleChange, [add](const QString& t, const QString& url) {
            add("TitleChange|" + t + "|" + url);
        });
        QObject::connect(b, &cBrowser::NavigateError,
                         [add](const QString& url, const QString& text, bool&) {
                             add("NavigateError|" + url + "|" + text);
                         });
        QObject::connect(b, &cBrowser::LinkClick,
                         [add](const QString& url, bool&) { add("LinkClick|" + url); });
        QObject::connect(b, &cBrowser::ControlError,
                         [add](PageOperation operation, PageError, bool&) {
                             add("ControlError|" + PageOperationName(operation));
                         });
        QObject::connect(b, &cBrowser::ExternalCall,
                         [add](const QString& name, const QString& a1, const QString& a2) {
                             add("ExternalCall|" + name + "|" + a1 + "|" + a2);
                         });
        QObject::connect(b, &cBrowser::ProgressChange, [add](int p, int) {
            if (p < 0) add("ProgressDone");
        });
    }

    void connect(WebBrowser* b, const std::function<bool(const QString&)>& cancel) {
        QObject::connect(b, &cBrowser::BeforeNavigate,
                         [this, cancel](bool, const QString& url, bool& c) {
                             log << "BeforeNavigate|" + url;
                             c = cancel(url);
                         });
    }

    // Waits until the engine has reported the end of the load of `address` (a refused one
    // included) and the page has answered a script since: the engine is done with it then.
    bool engineDoneWith(const QString& address) {
        const bool ended = waitFor([&] { return loadsEnded.contains(address); });
        js("1");
        return ended;
    }

    bool logged(const QString& line) const { return log.contains(line); }
    bool loggedPrefix(const QString& prefix) const {
        for (const QString& l : log)
            if (l.startsWith(prefix)) return true;
        return false;
    }
    // Navigates and waits for the page's NavigateComplete.
    bool load(const QString& address) {
        const QString expected = WebBrowser::toUrl(address).toString();
        log.clear();
        web->Navigate(address);
        return waitFor([&] { return logged("NavigateComplete|" + expected); });
    }
    QVariant js(const QString& script) { return runScript(web->page(), script); }
    QString fileUrl(const QString& relative) const {
        return QUrl::fromLocalFile(root() + "/" + relative).toString();
    }

    WebBrowser* web = nullptr;
    QStringList log;
    QStringList loadsEnded; // the addresses of the loads the engine reported ended
    std::function<bool(const QString&)> cancelWhen;
};
