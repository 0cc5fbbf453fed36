/*
 * Decides whether typed text is an address or a search, and builds the search address from a
 * request template.
 */
#include "pagecontrol/TypedText.h"

#include "pagecontrol/Schemes.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

namespace TypedText {
namespace {
bool knownScheme(const QString& scheme) {
    // The list is compared against the lowered scheme; the program's own resource scheme and its
    // command schemes count too.
    static const QStringList schemes{QStringLiteral("http"),
                                     QStringLiteral("https"),
                                     QStringLiteral("file"),
                                     QStringLiteral("ftp"),
                                     QStringLiteral("about"),
                                     QStringLiteral("data"),
                                     QStringLiteral("blob"),
                                     QStringLiteral("mailto"),
                                     QStringLiteral("javascript"),
                                     QStringLiteral("view-source"),
                                     QStringLiteral("chrome"),
                                     QStringLiteral("qrc"),
                                     Schemes::Res};
    return schemes.contains(scheme) || Schemes::commandSchemes().contains(scheme);
}
} // namespace

bool IsAddress(const QString& typed) {
    const QString text = typed.trimmed();
    if (text.isEmpty()) return false;
    if (text.startsWith(u'/')) return true;
    static const QRegularExpression scheme(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*):"));
    const QRegularExpressionMatch m = scheme.match(text);
    // An unknown scheme falls through. In "localhost:8080" the match is "localhost", which the
    // host test below then accepts.
    if (m.hasMatch() && knownScheme(m.captured(1).toLower())) return true;
    for (const QChar c : text)
        if (c.isSpace()) return false;
    // The host: up to the first "/", "?" or "#", without a user part and a port.
    QString host = text.section(QRegularExpression(QStringLiteral("[/?#]")), 0, 0);
    host = host.mid(host.lastIndexOf(u'@') + 1);
    // A bracketed host is an IPv6 literal and is accepted as it is.
    if (host.startsWith(u'[')) return true;
    static const QRegularExpression port(QStringLiteral(":[0-9]*$"));
    host.remove(port);
    return host.contains(u'.') ||
           host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0;
}

QString SearchAddress(const QString& request, const QString& query) {
    // Every byte except letters, digits and "-._~" is escaped, so "a&b c" becomes "a%26b%20c".
    // Only the first "%s" is replaced.
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(query));
    QString address = request;
    const qsizetype at = address.indexOf(QLatin1String("%s"));
    if (at < 0) return address + encoded;
    return address.replace(at, 2, encoded);
}

} // namespace TypedText
