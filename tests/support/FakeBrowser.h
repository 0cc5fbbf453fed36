/*
 * Test double for the page control: navigations and commands are appended as strings to public
 * lists that a test inspects, and queries return public fields that the test sets beforehand.
 * finishLoad plays back the signals of a completed load, so window code reacts as it would to a
 * real page.
 */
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

    // Logs the URL before calling onNavigate, so the hook already finds it in navigations; the
    // target is not recorded.
    void Navigate(const QString& url, NavigateTarget = NavigateTarget::ThisWindow) override {
        navigations << url;
        if (onNavigate) onNavigate(url);
    }
    void GoBack() override { calls << "GoBack"; }
    void GoForward() override { calls << "GoForward"; }
    void Stop() override { calls << "Stop"; }
    void Refresh() override { calls << "Refresh"; }
    // Logs the level by its number; a level whose value is 1 is logged as "Refresh2:1".
    void Refresh2(RefreshLevel level) override {
        calls << "Refresh2:" + QString::number(static_cast<int>(level));
    }
    QString LocationURL() const override { return location; }
    QString LocationName() const override { return title; }
    QString LocationFile() const override { return file; }
    // Always reports no connection, whatever the other fields say.
    PageConnection ConnectionState() const override { return PageConnection::None; }
    bool Busy() const override { return busy; }
    bool Offline() const override { return offline; }
    void setOffline(bool value) override { offline = value; }

    // The command target's and the document's commands are recorded by the control's numbers:
    // "ExecWB:command:option", "ExecCommand:command:option".
    void PrintPage(CommandPrompt prompt) override { execWB(PageCommand::Print, prompt); }
    void PrintPreview() override { calls << "PrintPreview"; }
    void PageSetup() override { calls << "PageSetup"; }
    void ShowProperties() override { execWB(PageCommand::Properties, CommandPrompt::Default); }
    // Logs the zoom command without a prompt and keeps the size; zoom starts at -1, meaning it was
    // never set.
    void SetTextSize(int size) override {
        execWB(PageCommand::Zoom, CommandPrompt::DontPromptUser);
        zoom = size;
    }
    void ExecCommand(DocumentCommand command, CommandPrompt prompt) override {
        calls << QStringLiteral("ExecCommand:%1:%2")
                     .arg(static_cast<int>(command))
                     .arg(static_cast<int>(prompt));
    }
    // Reports every document command as supported and enabled.
    CommandStates QueryCommand(DocumentCommand) override {
        return CommandState::Supported | CommandState::Enabled;
    }
    void ShowFind(QWidget*, bool next) override { calls << (next ? "FindNext" : "Find"); }
    bool CanFind() const override { return true; }
    QString qvxCmCtlVersion() const override { return QStringLiteral("fake"); }
    QObject* Application() override { return this; }
    void setUserAgent(const QString& agent) override { userAgent = agent; }

    // A completed load of `url` with `pageTitle`, as the engine reports it.
    void finishLoad(const QString& url, const QString& pageTitle = {}) {
        // Sets location and title before emitting, so handlers that read LocationURL or
        // LocationName see the new page.
        location = url;
        title = pageTitle;
        emit NavigateComplete(true, url);
        emit DocumentComplete(true, url, true);
        emit TitleChange(pageTitle, url);
        emit DownloadComplete();
    }

private:
    void execWB(PageCommand command, CommandPrompt option) {
        calls << QStringLiteral("ExecWB:%1:%2")
                     .arg(static_cast<int>(command))
                     .arg(static_cast<int>(option));
    }
};
