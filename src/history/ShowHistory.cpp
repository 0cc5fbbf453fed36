/*
 * Shows the history page in the side panel. In Theater mode nothing is built, and only when no
 * resizable window was asked for is the user told why. Otherwise the busy pointer is on until the
 * window's build reports a path: the page is shown, or an error is reported and a visible panel
 * goes back to its default page.
 */
#include "history/ShowHistory.h"

#include "platform/MessageBox.h"

void ShowHistory(HistoryWindow& window, MessageBox& messages, bool& historyShown) {
    if (window.inTheaterMode()) {
        if (!window.resizableFeatureSet())
            messages.show(HistoryTexts::NotInTheater, MessageBox::Information, kTitleInfo);
        return;
    }
    window.setBusyPointer(true);
    window.buildHistoryPage([&window, &messages, &historyShown](const QString& path) {
        if (!path.isEmpty()) {
            window.selectWebInfoEntry(kHistoryWebInfoEntry);
            window.showPageInWebInfo(HistoryTexts::Caption, HistoryTexts::Description, path);
            historyShown = true;
        } else {
            messages.show(HistoryTexts::BuildFailed, MessageBox::Exclamation, kTitleError);
            if (window.webInfoVisible()) window.showDefaultWebInfo();
            historyShown = false;
        }
        window.setBusyPointer(false);
    });
}
