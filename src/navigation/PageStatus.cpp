/*
 * Turns the main page's events into what the status bar and the window caption show. The functions
 * take plain values and return text, a flag or a picture, and keep no state between calls.
 * ConnectionStateText pairs each connection state with a text and, for three states, a picture.
 * StatusImage draws those pictures in code.
 */
#include "navigation/PageStatus.h"

#include "navigation/UrlUtils.h"

#include <QPainter>

namespace PageStatus {

Connection ConnectionStateText(PageConnection connection) {
    // The state's integer value indexes the text table directly, so the table follows the enum's
    // order.
    const int state = static_cast<int>(connection);
    static const char* texts[] = {"None",
                                  "Resolving Host",
                                  "Host Resolved",
                                  "Target found. Downloading...",
                                  "",
                                  "Requesting",
                                  "Request Sent",
                                  "Receiving Response",
                                  "Response Received",
                                  "Disconnecting",
                                  "Disconected",
                                  "Error"};
    Connection c;
    // A value outside 0..11 gives an empty text and the None picture, so the panel keeps what it
    // shows.
    if (state < 0 || state > 11) return c;
    c.text = QString::fromLatin1(texts[state]);
    // Only these three states bring a picture; every other state leaves image at None.
    if (connection == PageConnection::ResolvingHost) c.image = StatusPicture::ResolvingHost;
    if (connection == PageConnection::TargetFound) c.image = StatusPicture::TargetFound;
    if (connection == PageConnection::Downloading) c.image = StatusPicture::Downloading;
    return c;
}

QString ShownStatusText(const QString& text, bool& headlinesOn) {
    QString shown = text;
    int kind = 0;
    // An empty text or "done" in any case shows the product name. Any command address ("nic:",
    // "nicsurfto:", ...) shows CommandStatus instead of the raw command.
    if (text.isEmpty() || text.compare(QLatin1String("done"), Qt::CaseInsensitive) == 0)
        shown = Product;
    else if (IsNicUrl(text, kind))
        shown = CommandStatus;
    headlinesOn =
        !(text.startsWith(QLatin1String("http://")) || text.startsWith(QLatin1String("file://")));
    return shown;
}

QString CaptionFor(const QString& title, const QString& url, const QString& mainSite,
                   const QString& searchSite) {
    const QString lowerUrl = url.toLower();
    // The blank page's own title is never shown, so it falls through to the plain product name.
    const QString shownTitle = lowerUrl == QLatin1String("about:blank") ? QString() : title;
    if (searchSite.isEmpty() ||
        shownTitle.toLower().startsWith(QLatin1String("cannot find server")))
        return Product;
    if (lowerUrl.startsWith(searchSite.toLower())) return Product + ":  --=Search Engine=-- ";
    if (lowerUrl == mainSite.toLower())
        return Product + ":  ''Hey, THis iS My --=Home Page=-- Welcome!'' ";
    return shownTitle.isEmpty() ? Product : shownTitle + " - " + Product;
}

QString CompletedTitle(const QString& locationName, const QString& locationFile,
                       const QString& url) {
    // A blank name falls back to the file name. An error title gets the address appended. When
    // both name and file are empty, the address itself is the title.
    QString title = locationName.trimmed().isEmpty() ? locationFile : locationName;
    if (title.toLower().startsWith(QLatin1String("cannot find server"))) title += " - " + url;
    return title.isEmpty() ? url : title;
}

bool IsSecure(const QString& url) {
    return url.left(5).toLower() == QLatin1String("https");
}

QPixmap StatusImage(StatusPicture picture) {
    QPixmap pix(16, 16);
    // The pixmap starts transparent, so None returns an empty 16x16 picture.
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    // Draws a 10-pixel circle inset 3 pixels on each side, outlined in a shade darker than its
    // fill.
    auto dot = [&](const QColor& fill) {
        p.setPen(QPen(fill.darker(150), 1));
        p.setBrush(fill);
        p.drawEllipse(QRectF(3, 3, 10, 10));
    };
    switch (picture) {
    case StatusPicture::Online:
        dot(QColor(46, 170, 80));
        break;
    case StatusPicture::Offline:
        dot(QColor(160, 160, 160));
        break;
    case StatusPicture::DownloadStarted: // an arrow
        p.setPen(QPen(QColor(40, 110, 200), 2));
        p.drawLine(8, 2, 8, 12);
        p.drawLine(4, 8, 8, 12);
        p.drawLine(12, 8, 8, 12);
        break;
    case StatusPicture::BusyIcon:
        dot(QColor(240, 160, 30));
        break;
    case StatusPicture::IdleIcon:
        dot(QColor(40, 110, 200));
        break;
    case StatusPicture::Downloading:
        dot(QColor(90, 190, 230));
        break;
    case StatusPicture::ResolvingHost:
        dot(QColor(250, 210, 60));
        break;
    case StatusPicture::TargetFound:
        dot(QColor(120, 200, 90));
        break;
    case StatusPicture::None:
        break;
    }
    return pix;
}

} // namespace PageStatus
