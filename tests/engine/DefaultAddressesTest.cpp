// Every address the browser offers out of the box either loads or is not offered: the program's
// own site is built in, web search and translation go to public services. The addresses are
// checked as data (no test touches the network); the built-in pages load in the engine.
#include "EngineFixture.h"
#include "commands/Translation.h"
#include "common/BuiltinAddresses.h"
#include "navigation/AddressBar.h"
#include "pagecontrol/BuiltinPages.h"
#include "pagecontrol/Schemes.h"
#include "platform/KVLibrary.h"
#include "support/LocalHttpServer.h"

#include <QFile>
#include <QRegularExpression>

namespace {

// A host that names a real place on the web: not a reserved name that can never resolve.
bool publicHost(const QString& host) {
    static const QStringList reserved{"example", "test", "invalid", "localhost", "local"};
    const QString h = host.toLower();
    if (h.isEmpty() || !h.contains('.')) return false;
    for (const QString& name : reserved)
        if (h.endsWith('.' + name)) return false;
    for (const char* name : {"example.com", "example.org", "example.net"})
        if (h == QLatin1String(name) || h.endsWith('.' + QString::fromLatin1(name))) return false;
    return true;
}

// The address loads: a built-in page the program serves, or a page of a public web service.
::testing::AssertionResult loads(const QString& address) {
    const QUrl url(address);
    if (url.scheme() == Schemes::Res) {
        if (BuiltinPages::lookup(url)) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << address.toStdString() << " is not built in";
    }
    if (url.scheme() == "https" && url.isValid() && publicHost(url.host()))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << address.toStdString() << " cannot load";
}

bool isCommand(const QString& address) {
    return Schemes::commandSchemes().contains(QUrl(address).scheme().toLower());
}

QByteArray resource(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(DefaultAddresses, EverySiteAddressIsBuiltInOrAPublicService) {
    const QString page = "https://www.example.org/a page.html?x=1";
    for (const auto& [word, address] : KVLibrary::DefaultSiteAddresses()) {
        SCOPED_TRACE(word.toStdString());
        if (word == "debug") {
            EXPECT_TRUE(address.contains('@')); // a contact for problem reports, not a page
            continue;
        }
        QStringList reached{address};
        if (word == "main") // what the program appends to its own site's address
            reached << address + "help" << address + "err_codes/404#nb" << address + "browser/"
                    << address +
                           "browser/support/extra/info.php?url=" + QUrl::toPercentEncoding(page);
        if (word == "update" || word == "updates") reached << address + "3.00.0012/";
        if (word == "searchquery") reached = {AddressBar::SearchRequest({}, "rock music", address)};
        if (word == "translation")
            reached = {Translation::TranslateAddress("enTofr", page, address, {}),
                       Translation::TranslateAddress("enTogr", page, address, {}),
                       Translation::TranslateAddress("grToen", page, address, {})};
        for (const QString& a : reached)
            EXPECT_TRUE(loads(a));
    }
    EXPECT_EQ(Translation::DefaultService, KVLibrary::DefaultSiteAddress("translation"));
    // Words without a default are not offered at all (see the menus' tests).
    for (const char* word : {"altavista", "base", "translate"})
        EXPECT_TRUE(KVLibrary::DefaultSiteAddress(word).isEmpty()) << word;
}

TEST(DefaultAddresses, DefaultBookmarksAndLinksLoad) {
    for (const char* file : {":/defaults/kvbmk_Kelvane.qvx", ":/defaults/kvlnk_Kelvane.qvx"}) {
        const QByteArray text = resource(file);
        ASSERT_FALSE(text.isEmpty()) << file;
        int addresses = 0;
        for (QByteArray line : text.split('\n')) {
            line = line.trimmed();
            if (!line.startsWith("url=") || line.size() == 4) continue;
            const QString address = QString::fromLatin1(line.mid(4));
            ++addresses;
            if (!isCommand(address)) {
                EXPECT_TRUE(loads(address)) << file;
            }
        }
        EXPECT_GE(addresses, 2) << file;
    }
}

TEST(DefaultAddresses, EveryLinkOfTheBuiltInPagesLoads) {
    static const QRegularExpression link(R"((?:href|src)="([^"]*)\")");
    int pages = 0;
    for (const BuiltinPages::Entry& entry : BuiltinPages::table()) {
        if (!entry.mimeType.startsWith("text/html")) continue;
        ++pages;
        const QUrl base(BuiltinAddresses::Root + entry.path);
        const QString html = QString::fromUtf8(resource(entry.resource));
        for (auto it = link.globalMatch(html); it.hasNext();) {
            const QString target = it.next().captured(1);
            SCOPED_TRACE(entry.path.toStdString() + ": " + target.toStdString());
            if (target.startsWith('#') || isCommand(target)) continue;
            EXPECT_TRUE(loads(base.resolved(QUrl(target)).toString()));
        }
    }
    EXPECT_GT(pages, 10);
}

// The pages of the built-in site load in the engine with their stylesheet and a title; the
// error-code page names the code of its address.
TEST_F(EngineTest, BuiltInSitePagesLoad) {
    const QString site = KVLibrary::DefaultSiteAddress("main");
    for (const QString& page :
         {site, site + "help", site + "browser/", site + "browser/support/extra/info.php?url=x",
          site + "update/3.00.0012/", site + "releases.htm", site + "security.htm",
          site + "support.htm", site + "engines.htm"}) {
        SCOPED_TRACE(page.toStdString());
        ASSERT_TRUE(load(page)) << log.join("\n").toStdString();
        EXPECT_FALSE(loggedPrefix("NavigateError"));
        EXPECT_FALSE(web->LocationName().isEmpty());
        EXPECT_TRUE(js("getComputedStyle(document.body).margin === '0px'").toBool());
    }
    ASSERT_TRUE(load(site + "err_codes/404#nb"));
    EXPECT_FALSE(loggedPrefix("NavigateError"));
    EXPECT_EQ(js("document.title").toString(), "Error 404");
    EXPECT_EQ(js("document.querySelector('tr.current td').textContent").toString(), "404");
    ASSERT_TRUE(load(site + "update/3.00.0012/"));
    EXPECT_TRUE(
        js("document.getElementById('version').textContent").toString().contains("3.00.0012"));
}

// Text that is no address goes to the search request, the query encoded; an address typed
// exactly loads exactly.
TEST_F(EngineTest, TextThatIsNoAddressSearches) {
    OneAnswerServer server("200 OK", "<title>Found</title><p>results");
    web->setSearchRequest(server.address() + "find?q=%s&from=kelvane");
    log.clear();
    web->Navigate("rock music & more");
    ASSERT_TRUE(waitFor([&] { return loggedPrefix("NavigateComplete|"); }))
        << log.join("\n").toStdString();
    EXPECT_FALSE(loggedPrefix("ControlError"));
    EXPECT_TRUE(web->LocationURL().startsWith(server.address() + "find?q=rock"));
    EXPECT_TRUE(
        server.requests.contains("GET /find?q=rock%20music%20%26%20more&from=kelvane HTTP/1.1"))
        << server.requests.join("\n").toStdString();

    ASSERT_TRUE(load(server.address() + "exact/page"));
    EXPECT_TRUE(server.requests.contains("GET /exact/page HTTP/1.1"));
    // Without a search request such text is refused, as before.
    web->setSearchRequest({});
    log.clear();
    web->Navigate("rock music");
    EXPECT_TRUE(logged("ControlError|Navigate"));
}

} // namespace
