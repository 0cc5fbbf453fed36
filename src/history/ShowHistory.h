#pragma once

#include <QString>

#include <functional>

class MessageBox;

// What showing the history page needs from the main window.
class HistoryWindow {
public:
    virtual ~HistoryWindow() = default;

    virtual bool inTheaterMode() = 0;
    // The last resizable-window feature change (kind 5) asked for a resizable window.
    virtual bool resizableFeatureSet() = 0;
    virtual void setBusyPointer(bool busy) = 0;
    // BuildHistoryPage for this window's history file, program folder and user, off the window's
    // thread: a long history must not hold the window up. `done` gets the page's path ("" when
    // it could not be built) on the window's thread, once, and only while the window exists;
    // pages asked for one after another come in the same order.
    virtual void buildHistoryPage(std::function<void(const QString& path)> done) = 0;
    // Side panel: select an entry of its page list; show a page with caption and description;
    // whether it is visible; back to its default page.
    virtual void selectWebInfoEntry(int index) = 0;
    virtual void showPageInWebInfo(const QString& caption, const QString& description,
                                   const QString& path) = 0;
    virtual bool webInfoVisible() = 0;
    virtual void showDefaultWebInfo() = 0;
};

namespace HistoryTexts {
inline const QString NotInTheater = QStringLiteral("History is not available in Theater mode.");
inline const QString BuildFailed = QStringLiteral(
    "An error has occurred while creating the History file.\nUser History is not available "
    "right now.");
inline const QString Caption = QStringLiteral("History");
inline const QString Description = QStringLiteral("Kelvane History File");
} // namespace HistoryTexts

// The side panel's page-list entry of the history page.
constexpr int kHistoryWebInfoEntry = 2;

// Builds the history page and shows it in the side panel when it is ready; historyShown tells
// then whether the panel holds it (unchanged in Theater mode, where nothing is built). The window
// keeps `messages` and `historyShown` for as long as it exists.
void ShowHistory(HistoryWindow& window, MessageBox& messages, bool& historyShown);

// Whether a shown history page is rebuilt after a page completed in the main pane: only when
// the visit was recorded and the page is not opening a window it asked for.
inline bool RebuildHistoryAfterVisit(bool historyShown, bool recorded,
                                     bool openingRequestedWindow) {
    return historyShown && recorded && !openingRequestedWindow;
}
