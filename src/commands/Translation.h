#pragma once

#include <QString>

class KVLibrary;

// Page translation: the View > Translate Page items ("0A" + name, e.g. "enTofr") turn the current
// page address into the address of a translation (an online service, or the site's own Greek
// or English version of the page).
namespace Translation {

// Setting (main key) with the service's scheme, host and port, and its default.
inline const QString ServiceSetting = QStringLiteral("Translation Service");
inline const QString DefaultService = QStringLiteral("https://translate.kelvane.example");
// Site word of the program's own translation pages, and its default.
inline const QString SiteWord = QStringLiteral("translate");
inline const QString DefaultSite = QStringLiteral("https://www.kelvane.example/translate/");

// The language pair the service receives for an item name, or empty when it is no service item.
QString ServicePair(const QString& name);

// The service request: service + "/?Sequence=core&Language=" + pair + "&Url=" + the page
// address percent-encoded (so the page's own query arrives whole).
QString ServiceAddress(const QString& service, const QString& pair, const QString& page);

// The site's Greek version of a page ("_gr.html", "gr.html", "_gr.htm", "gr.htm" endings), else
// the site's "ENtoGR.html"; the English version (".html" -> ".gr.html", ".htm" -> ".gr.htm"),
// else "GRtoEN.html".
QString GreekVariant(const QString& address, const QString& site);
QString EnglishVariant(const QString& address, const QString& site);

// The address to go to for item `name` on page `address`; empty when the item does nothing.
QString TranslateAddress(const QString& name, const QString& address, const QString& service,
                         const QString& site);

// The service and the site as configured (setting / site address), else the defaults.
QString ConfiguredService(KVLibrary& library);
QString ConfiguredSite(KVLibrary& library);

} // namespace Translation
