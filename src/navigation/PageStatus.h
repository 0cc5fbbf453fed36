#pragma once

#include <QPixmap>
#include <QString>

// What the status bar, the caption and the headlines show for the main page's events.
namespace PageStatus {

inline const QString Product = QStringLiteral("Kelvane Browser");
inline const QString CommandStatus = QStringLiteral("Kelvane ::: : : :  : . . .    .");

// Connection state 0..11: text and the status image to show in panel 1 (0 = keep).
struct Connection {
    QString text;
    int image = 0;
};
Connection ConnectionStateText(int state);

// Status panel 2 for a status text of the page; `headlinesOn` says whether the headlines
// timer runs afterwards.
QString ShownStatusText(const QString& text, bool& headlinesOn);

// The window caption for a page title (the title-change rules).
QString CaptionFor(const QString& title, const QString& url, const QString& mainSite,
                   const QString& searchSite);

// The title recorded for a completed page: its title, its file name, the address.
QString CompletedTitle(const QString& locationName, const QString& locationFile,
                       const QString& url);

bool IsSecure(const QString& url);

// The status image list: 1 online, 2 offline, 4 download started, 6 busy window icon, 8 idle
// window icon, 9-11 connection states. Drawn in code.
QPixmap StatusImage(int index);

} // namespace PageStatus
