#pragma once

#include "platform/SettingsSchema.h"

#include <QString>

class KVLibrary;

// Page translation: the View > Translate Page items ("0A" + name, e.g. "enTofr") turn the current
// page address into the address of a translation (an online service, or the site's own Greek
// or English version of the page).
namespace Translation {

// The service. Either a request form with "{from}", "{to}" and "{url}" in it (the language
// codes, e.g. "en" and "el", and the page address), or the scheme, host and port of a service
// that takes "/?Sequence=core&Language=<pair>&Url=<page>". Site word SiteServiceWord, else the
// setting ServiceSetting (main key), else DefaultService, a public translation service.
inline const QString SiteServiceWord = Settings::Name(Settings::TranslationSite);
inline const QString ServiceSetting = Settings::Name(Settings::TranslationService);
inline const QString DefaultService =
    QStringLiteral("https://translate.google.com/translate?sl={from}&tl={to}&u={url}");
// Site word of a site with translated pages of its own ("ENtoGR.html", "GRtoEN.html"). There is
// none by default: the Greek items then go to the service too.
inline const QString SiteWord = QStringLiteral("translate");
inline const QString DefaultSite = QString();

// The language pair the service receives for an item name, or empty when it is no service item.
QString ServicePair(const QString& name);
// The language code of an item name's two-letter part ("gr" -> "el", "ge" -> "de",
// "sp" -> "es", "po" -> "pt"; "en", "fr", "it" as they are), empty when unknown.
QString LanguageCode(const QString& part);

// The service request: service + "/?Sequence=core&Language=" + pair + "&Url=" + the page
// address percent-encoded (so the page's own query arrives whole).
QString ServiceAddress(const QString& service, const QString& pair, const QString& page);
// The request for item `name`: a request form filled in, or ServiceAddress with the item's
// pair; empty when the item has no pair.
QString ServiceRequest(const QString& service, const QString& name, const QString& page);

// The site's Greek version of a page ("_gr.html", "gr.html", "_gr.htm", "gr.htm" endings), else
// the site's "ENtoGR.html"; the English version (".html" -> ".gr.html", ".htm" -> ".gr.htm"),
// else "GRtoEN.html". Without a site, empty where the site's page would be.
QString GreekVariant(const QString& address, const QString& site);
QString EnglishVariant(const QString& address, const QString& site);

// The address to go to for item `name` on page `address`; empty when the item does nothing.
QString TranslateAddress(const QString& name, const QString& address, const QString& service,
                         const QString& site);

// The service and the site as configured (site address / setting), else the defaults.
QString ConfiguredService(KVLibrary& library);
QString ConfiguredSite(KVLibrary& library);

} // namespace Translation
