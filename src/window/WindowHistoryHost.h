#pragma once

#include "history/ShowHistory.h"

#include <QThreadPool>

class frmBrowser;

// What showing the history page does in a main window: the page is written on a thread of the
// window's own, then shown in the window's side panel.
class WindowHistoryHost : public HistoryWindow {
public:
    explicit WindowHistoryHost(frmBrowser& window);

    bool inTheaterMode() override;
    bool resizableFeatureSet() override;
    void setBusyPointer(bool busy) override;
    void buildHistoryPage(std::function<void(const QString& path)> done) override;
    void selectWebInfoEntry(int index) override;
    void showPageInWebInfo(const QString& caption, const QString& description,
                           const QString& path) override;
    bool webInfoVisible() override;
    void showDefaultWebInfo() override;

private:
    frmBrowser& m_window;
    QThreadPool m_builds; // one build at a time, in the order asked for
};
