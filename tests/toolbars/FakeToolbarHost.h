/*
 * A ToolbarHost for tests that appends each request to calls as a string, in order, so a test can
 * compare the whole sequence. Requests that carry a value append it after a colon.
 */
#pragma once

#include "toolbars/ToolbarHost.h"

#include <QStringList>

// Records what the bars ask of the window.
class FakeToolbarHost : public ToolbarHost {
public:
    QStringList calls;
    // typed and last feed addressText and lastAddress, which Reload compares. home and search are
    // what homeAddress and searchAddress return.
    QString typed, last, home = "http://home.test/", search = "http://search.test/";

    void goBack() override { calls << "goBack"; }
    void goForward() override { calls << "goForward"; }
    void stopLoading() override { calls << "stopLoading"; }
    QString addressText() override { return typed; }
    QString lastAddress() override { return last; }
    // Stores the address as well as recording it, so a later lastAddress returns it.
    void setLastAddress(const QString& a) override {
        last = a;
        calls << "setLastAddress:" + a;
    }
    void navigate(const QString& a) override { calls << "navigate:" + a; }
    void refresh(RefreshLevel level) override {
        calls << "refresh:" + QString::number(static_cast<int>(level));
    }
    QString homeAddress() override { return home; }
    QString searchAddress() override { return search; }
    void print() override { calls << "print"; }
    void enterFullScreen() override { calls << "enterFullScreen"; }
    void leaveFullScreen() override { calls << "leaveFullScreen"; }
    void showHistory() override { calls << "showHistory"; }
    void showTranslateMenu(const QRect&) override { calls << "showTranslateMenu"; }
    // The flag is recorded as 1 or 0, as in miniBrowser:1.
    void setMiniBrowserVisible(bool v) override { calls << QString("miniBrowser:%1").arg(v); }
    void setWebInfoVisible(bool v) override { calls << QString("webInfo:%1").arg(v); }
    void showAbout() override { calls << "showAbout"; }
};
