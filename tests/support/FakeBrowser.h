#pragma once

#include "pagecontrol/cBrowser.h"

#include <QStringList>
#include <functional>

// Page control for window tests: records what it is asked to do and lets the test raise the
// events a real page would.
class FakeBrowser : public cBrowser {
public:
    explicit FakeBrowser(QWidget* parent = nullptr) : cBrowser(parent) {}

    QStringList navigations;
    QStringList calls;
    QString location, title, file;
    QString userAgent;
    bool offline = false, busy = false;
    int zoom = -1;

    // Called at each Navigate, when set.
    std::function<void(const QString& url)> onNavigate;

    void Navigate(const QString& url, int = 0) override {
        navigations << url;
        if (onNavigate) onNavigate(url);
    }
    void GoBack() override { calls << "GoBack"; }
    void GoForward() override { calls << "GoForward"; }
    void Stop() override { calls << "Stop"; }
    void Refresh() override { calls << "Refresh"; }
    void Refresh2(int level) override { calls << "Refresh2:" + QString::number(level); }
    void ExecWB(int command, int option, const QVariant& in) override {
        calls << QStringLiteral("ExecWB:%1:%2").arg(command).arg(option);
        if (command == OLECMDID_ZOOM) zoom = in.toInt();
    }
    void ExecCommand(int id, int option) override {
        calls << QStringLiteral("ExecCommand:%1:%2").arg(id).arg(option);
    }
    int QueryCommand(int) override { return QueryEnabled; }
    void ShowFind(QWidget*, bool next) override { calls << (next ? "FindNext" : "Find"); }
    QString LocationURL() const override { return location; }
    QString LocationName() const override { return title; }
    QString LocationFile() const override { return file; }
    int ConnectionState() const override { return 0; }
    bool Busy() const override { return busy; }
    bool CanFind() const override { return true; }
    QString qvxCmCtlVersion() const override { return QStringLiteral("fake"); }
    QObject* Application() override { return this; }
    bool Offline() const override { return offline; }
    void setOffline(bool value) override { offline = value; }
    void setUserAgent(const QString& agent) override { userAgent = agent; }

    // A completed load of `url` with `pageTitle`, as the engine reports it.
    void finishLoad(const QString& url, const QString& pageTitle = {}) {
        location = url;
        title = pageTitle;
        emit NavigateComplete(true, url);
        emit DocumentComplete(true, url, true);
        emit TitleChange(pageTitle, url);
        emit DownloadComplete();
    }
};
