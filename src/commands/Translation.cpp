/*
 * Turns a translation item name such as "enTofr" into the address to open. That address is the
 * site's own Greek or English page when the address or the configured site allows it. Otherwise it
 * is a request to the configured service, filled in either as a "{from}"/"{to}"/"{url}" form or as
 * the fixed query that ServiceAddress builds. TranslateAddress is the entry point, and
 * ConfiguredService and ConfiguredSite supply its service and site arguments from the library's
 * settings.
 */
#include "commands/Translation.h"

#include "platform/KVLibrary.h"

#include <QUrl>

namespace Translation {
namespace {
QString withSlash(QString s) {
    if (!s.endsWith(u'/')) s += u'/';
    return s;
}
// Replaces the ending `from` by `to`; false when it does not end so.
bool replaceEnding(QString& address, const QString& from, const QString& to) {
    // Cuts exactly `from` off the end, e.g. "faq_gr.html" with "_gr.html" -> ".html" gives
    // "faq.html"; a non-matching address is left untouched.
    if (!address.endsWith(from)) return false;
    address = address.left(address.size() - from.size()) + to;
    return true;
}
} // namespace

QString ServicePair(const QString& name) {
    // English to another language with a plain "/", the other way with an escaped one.
    static const QHash<QString, QString> pairs = {
        {"enTofr", "English/French"},     {"enToge", "English/German"},
        {"enTosp", "English/Spanish"},    {"enToit", "English/Italian"},
        {"enTopo", "English/Portuguese"}, {"frToen", "French%2FEnglish"},
        {"geToen", "German%2FEnglish"},   {"itToen", "Italian%2FEnglish"},
        {"spToen", "Spanish%2FEnglish"},  {"poToen", "Portuguese%2FEnglish"},
        {"enTogr", "English/Greek"},      {"grToen", "Greek%2FEnglish"},
    };
    return pairs.value(name);
}

QString LanguageCode(const QString& part) {
    static const QHash<QString, QString> codes = {{"en", "en"}, {"gr", "el"}, {"fr", "fr"},
                                                  {"ge", "de"}, {"it", "it"}, {"sp", "es"},
                                                  {"po", "pt"}};
    return codes.value(part);
}

QString ServiceAddress(const QString& service, const QString& pair, const QString& page) {
    // Every trailing slash is chopped so the appended "/?Sequence=..." never produces a double
    // slash.
    QString base = service.trimmed();
    while (base.endsWith(u'/'))
        base.chop(1);
    return base + QStringLiteral("/?Sequence=core&Language=") + pair + QStringLiteral("&Url=") +
           QString::fromLatin1(QUrl::toPercentEncoding(page));
}

QString ServiceRequest(const QString& service, const QString& name, const QString& page) {
    // The form is chosen by "{url}" alone; "{from}" and "{to}" are replaced only where they
    // appear.
    if (service.contains(QLatin1String("{url}"))) {
        const QString from = LanguageCode(name.left(2)), to = LanguageCode(name.right(2));
        // Both halves must be known codes and must differ, e.g. "geTosp" gives "de" and "es",
        // while "enToen" gives an empty request.
        if (name.size() != 6 || from.isEmpty() || to.isEmpty() || from == to) return {};
        QString request = service.trimmed();
        return request.replace(QLatin1String("{from}"), from)
            .replace(QLatin1String("{to}"), to)
            .replace(QLatin1String("{url}"), QString::fromLatin1(QUrl::toPercentEncoding(page)));
    }
    const QString pair = ServicePair(name);
    return pair.isEmpty() ? QString() : ServiceAddress(service, pair, page);
}

QString GreekVariant(const QString& address, const QString& site) {
    QString a = address;
    // The "_gr" endings are tried before the bare "gr" ones, so "faq_gr.html" becomes "faq.html"
    // rather than "faq_.html".
    if (replaceEnding(a, "_gr.html", ".html") || replaceEnding(a, "gr.html", "html") ||
        replaceEnding(a, "_gr.htm", ".htm") || replaceEnding(a, "gr.htm", "htm"))
        return a;
    return site.isEmpty() ? QString() : withSlash(site) + QStringLiteral("ENtoGR.html");
}

QString EnglishVariant(const QString& address, const QString& site) {
    QString a = address;
    // ".html" is tried first, so "faq.html" becomes "faq.gr.html".
    if (replaceEnding(a, ".html", ".gr.html") || replaceEnding(a, ".htm", ".gr.htm")) return a;
    return site.isEmpty() ? QString() : withSlash(site) + QStringLiteral("GRtoEN.html");
}

QString TranslateAddress(const QString& name, const QString& address, const QString& service,
                         const QString& site) {
    if (name.size() < 4) return {};
    const QString source = name.left(2);
    const QString target = name.right(2);
    QString variant;
    // Any source going to "gr" uses the Greek variant, but only "gr" to "en" uses the English one;
    // every other pair goes straight to the service.
    if (target == "gr")
        variant = GreekVariant(address, site);
    else if (target == "en" && source == "gr")
        variant = EnglishVariant(address, site);
    // An empty variant (no matching ending and no site) falls through to the service, e.g.
    // "enTogr" on "faq.php" with no site gives a service request from "en" to "el".
    if (!variant.isEmpty()) return variant;
    return ServiceRequest(service, name, address);
}

QString ConfiguredService(KVLibrary& library) {
    // A number's text is never an http address, so reading either setting as text passes over
    // what is not stored as one.
    for (const Settings::Setting* setting :
         {&Settings::TranslationSite, &Settings::TranslationService}) {
        const QString s = Settings::Text(library, *setting).trimmed();
        const QUrl url(s);
        // TranslationSite is tried before TranslationService; the first value that is an http or
        // https address with a host wins.
        if (url.isValid() && !url.host().isEmpty() &&
            (url.scheme() == "https" || url.scheme() == "http"))
            return s;
    }
    return DefaultService;
}

QString ConfiguredSite(KVLibrary& library) {
    // An empty site address from the library counts as no site configured.
    const QString s = library.GetSiteAddress(SiteWord);
    return s.isEmpty() ? DefaultSite : s;
}

} // namespace Translation
