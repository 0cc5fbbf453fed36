#pragma once

#include "pagecontrol/PageTypes.h"

#include <QPixmap>
#include <QString>

// What the status bar, the caption and the headlines show for the main page's events.
namespace PageStatus {

inline const QString Product = QStringLiteral("Kelvane Browser");
inline const QString CommandStatus = QStringLiteral("Kelvane ::: : : :  : . . .    .");

// The status image list, drawn in code (StatusImage): the state pictures of the status bar's
// first panel and the window's icons.
enum class StatusPicture : int {
    None = 0, // nothing drawn; as a connection state's picture: keep the one shown
    Online = 1,
    Offline = 2,
    DownloadStarted = 4,
    BusyIcon = 6, // the window's icon while a page loads
    IdleIcon = 8, // the window's icon at rest
    Downloading = 9,
    ResolvingHost = 10,
    TargetFound = 11,
};

// A connection state: its text and the picture to show in the first panel (None = keep).
struct Connection {
    QString text;
    StatusPicture image = StatusPicture::None;
};
Connection ConnectionStateText(PageConnection state);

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

QPixmap StatusImage(StatusPicture picture);

} // namespace PageStatus
