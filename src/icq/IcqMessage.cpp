/*
 * Builds the pager request address for an ICQ message and reads its outcome. The service comes
 * from the library's "icq" site, or else from the default. The answer page's title decides a
 * verdict, and the load's progress is mapped to a bar percentage.
 */
#include "icq/IcqMessage.h"

#include "platform/KVLibrary.h"

#include <QUrl>
#include <cmath>

namespace Icq {

QString ServiceAddress(KVLibrary& library) {
    const QString stored = library.GetSiteAddress(QStringLiteral("icq")).trimmed();
    return stored.isEmpty() ? DefaultService : stored;
}

QString RequestAddress(const QString& service, const Message& m) {
    QString base = service.trimmed();
    while (base.endsWith(u'/'))
        base.chop(1);
    const auto value = [](const QString& text) {
        return QString::fromLatin1(QUrl::toPercentEncoding(text));
    };
    return base + QStringLiteral("/scripts/WWPMsg.dll?from=") + value(m.user + m.nick) +
           QStringLiteral("&fromemail=") + value(m.email) + QStringLiteral("&subject=") +
           value(m.subject) + QStringLiteral("&body=") +
           value(QStringLiteral("[KelvaneUser]") + m.user + m.body) + QStringLiteral("&to=") +
           value(m.number.trimmed());
}

Verdict Judge(const QString& title) {
    if (title.isEmpty()) return Verdict::NotYet;
    return title.toLower() == u"icq inc." ? Verdict::Delivered : Verdict::Failed;
}

int ProgressPercent(int progress, int maximum) {
    if (progress == 0) return -1;
    if (maximum <= 0) return 0;
    // Example: 1 of 3 gives 33. Progress past the maximum is bounded to 100, and a negative
    // progress such as -1 of 100 is bounded to 0.
    const int percent = int(std::lround(double(progress) * 100.0 / double(maximum)));
    return qBound(0, percent, 100);
}

} // namespace Icq
