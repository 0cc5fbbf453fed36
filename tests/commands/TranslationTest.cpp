/*
 * Tests Translation's address building and its settings lookup. TranslateAddress takes a pair
 * name, the page address, a service and a site. For the Greek pairs it first tries the page's own
 * Greek or English counterpart, then the translation site, and otherwise the service. The service
 * is either a template with {from}, {to} and {url} slots, or a bare base address that gets
 * Sequence, Language and Url parameters. Unknown names give an empty string. ConfiguredService and
 * ConfiguredSite read settings and fall back to the defaults.
 */
#include "commands/Translation.h"
#include "support/LibraryFixture.h"

#include <QUrl>
#include <QUrlQuery>

using namespace Translation;

TEST(Translation, AddressTable) {
    const QString service = "https://tr.example:8443";
    const QString site = "https://site.example/tr";
    const QString page = "http://host.example/a/page.html";
    // Base-address form: the language pair and the fully percent-encoded page follow the base.
    const QString svc = service + "/?Sequence=core&Language=";
    const QString url = "&Url=http%3A%2F%2Fhost.example%2Fa%2Fpage.html";
    struct Case {
        QString name, address, expected;
    } cases[] = {
        {"enTogr", "http://h/x.gr.html", "http://h/x.html"},
        {"enTogr", "http://h/x_gr.html", "http://h/x.html"},
        {"enTogr", "http://h/xgr.html", "http://h/xhtml"},
        {"enTogr", "http://h/x_gr.htm", "http://h/x.htm"},
        {"enTogr", "http://h/x.gr.htm", "http://h/x.htm"},
        {"enTogr", page, site + "/ENtoGR.html"},
        {"grToen", "http://h/x.htm", "http://h/x.gr.htm"},
        {"grToen", "http://h/x.html", "http://h/x.gr.html"},
        {"grToen", "http://h/", site + "/GRtoEN.html"},
        {"enTofr", page, svc + "English/French" + url},
        {"enToge", page, svc + "English/German" + url},
        {"enTosp", page, svc + "English/Spanish" + url},
        {"enToit", page, svc + "English/Italian" + url},
        {"enTopo", page, svc + "English/Portuguese" + url},
        {"spToen", page, svc + "Spanish%2FEnglish" + url},
        {"frToen", page, svc + "French%2FEnglish" + url},
        {"geToen", page, svc + "German%2FEnglish" + url},
        {"itToen", page, svc + "Italian%2FEnglish" + url},
        {"poToen", page, svc + "Portuguese%2FEnglish" + url},
        {"from English", page, ""},
        {"", page, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TranslateAddress(c.name, c.address, service, site), c.expected)
            << qPrintable(c.name + " " + c.address);
}

// The page's own query and fragment are encoded whole into Url, so decoding that one parameter
// gives back the original address, "?a=1&b=2#top" included.
TEST(Translation, PageQueryArrivesWhole) {
    const QString a =
        TranslateAddress("enTofr", "http://h/p?a=1&b=2#top", "https://tr.example/", "");
    EXPECT_EQ(a, "https://tr.example/?Sequence=core&Language=English/French"
                 "&Url=http%3A%2F%2Fh%2Fp%3Fa%3D1%26b%3D2%23top");
    const QUrlQuery query(QUrl(a).query());
    EXPECT_EQ(query.queryItemValue("Url", QUrl::FullyDecoded), "http://h/p?a=1&b=2#top");
}

// Settings tests need the library and set() that LibraryTest provides.
class TranslationSettings : public LibraryTest {};

// A request form names the languages by their codes; without a translation site of its own the
// Greek items go to the service as well.
TEST(Translation, RequestFormAndGreekWithoutASite) {
    // The template names languages by code: en, fr, de, es, it, pt and el. With an empty site, the
    // Greek pairs fall through to this form as well.
    const QString form = "https://tr.example/t?from={from}&to={to}&page={url}";
    const QString page = "http://h/a.html?x=1&y=2";
    const QString url = "page=http%3A%2F%2Fh%2Fa.html%3Fx%3D1%26y%3D2";
    struct Case {
        QString name, address, expected;
    } cases[] = {
        {"enTofr", page, "https://tr.example/t?from=en&to=fr&" + url},
        {"enToge", page, "https://tr.example/t?from=en&to=de&" + url},
        {"enTosp", page, "https://tr.example/t?from=en&to=es&" + url},
        {"enToit", page, "https://tr.example/t?from=en&to=it&" + url},
        {"enTopo", page, "https://tr.example/t?from=en&to=pt&" + url},
        {"poToen", page, "https://tr.example/t?from=pt&to=en&" + url},
        {"enTogr", page, "https://tr.example/t?from=en&to=el&" + url},
        {"grToen", "http://h/", "https://tr.example/t?from=el&to=en&page=http%3A%2F%2Fh%2F"},
        // the site's own Greek and English versions still go first
        {"enTogr", "http://h/x_gr.html", "http://h/x.html"},
        {"grToen", "http://h/x.htm", "http://h/x.gr.htm"},
        {"from English", page, ""},
        {"xxToen", page, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TranslateAddress(c.name, c.address, form, ""), c.expected)
            << qPrintable(c.name + " " + c.address);
    // The older form of service gets the Greek pairs too.
    EXPECT_EQ(TranslateAddress("enTogr", "http://h/", "https://tr.example", ""),
              "https://tr.example/?Sequence=core&Language=English/Greek&Url=http%3A%2F%2Fh%2F");
}

// With nothing set, both lookups give the defaults. An invalid service setting is ignored. A
// SiteServiceWord under SitesKey wins over the main ServiceSetting.
TEST_F(TranslationSettings, ServiceAndSiteFromSettingsElseDefaults) {
    EXPECT_EQ(ConfiguredService(*library), DefaultService);
    EXPECT_EQ(ConfiguredSite(*library), DefaultSite);
    set(KVLibrary::MainKey, ServiceSetting, "not an address");
    EXPECT_EQ(ConfiguredService(*library), DefaultService);
    set(KVLibrary::MainKey, ServiceSetting, "https://mine.example:9000");
    set(KVLibrary::SitesKey, SiteWord, "https://site.example/t/");
    EXPECT_EQ(ConfiguredService(*library), "https://mine.example:9000");
    EXPECT_EQ(ConfiguredSite(*library), "https://site.example/t/");
    // The site word goes first.
    set(KVLibrary::SitesKey, SiteServiceWord, "https://tr.example/?u={url}&l={to}");
    EXPECT_EQ(ConfiguredService(*library), "https://tr.example/?u={url}&l={to}");
}

// Out of the box, the service is the public translation template and the site is empty. An enTogr
// request therefore fills that template with en, el and the encoded page.
TEST_F(TranslationSettings, OutOfTheBoxAPublicServiceAndNoSite) {
    EXPECT_EQ(ConfiguredService(*library),
              "https://translate.google.com/translate?sl={from}&tl={to}&u={url}");
    EXPECT_EQ(ConfiguredSite(*library), "");
    EXPECT_EQ(TranslateAddress("enTogr", "https://a.example/p", ConfiguredService(*library),
                               ConfiguredSite(*library)),
              "https://translate.google.com/translate?sl=en&tl=el&u=https%3A%2F%2Fa.example%2Fp");
}

// A site word that is no http or https address with a host (a number, another scheme, spaces)
// is passed over for the main setting; spaces around an address are dropped.
TEST_F(TranslationSettings, ASiteWordThatIsNoWebAddressIsPassedOver) {
    set(KVLibrary::MainKey, ServiceSetting, "https://mine.example");
    // A number, a non-web scheme, blanks and an address without a host are each rejected in turn,
    // and the main setting is used instead.
    const QVariant passedOver[] = {QVariant(42), QVariant("ftp://tr.example/"), QVariant("   "),
                                   QVariant("https:///no-host")};
    for (const QVariant& word : passedOver) {
        set(KVLibrary::SitesKey, SiteServiceWord, word);
        EXPECT_EQ(ConfiguredService(*library), "https://mine.example")
            << qPrintable(word.toString());
    }
    set(KVLibrary::SitesKey, SiteServiceWord, " http://tr.example/ ");
    // The same address with spaces around it is accepted once trimmed.
    EXPECT_EQ(ConfiguredService(*library), "http://tr.example/");
}
