/*
 * Checks the helpers behind the messaging form that need no window. RequestAddress builds the
 * service request from a message, and Judge turns the answer page's title into a verdict.
 * ProgressPercent turns load progress into a percentage, and ServiceAddress reads the service
 * address from the settings.
 */
#include "icq/IcqMessage.h"
#include "support/LibraryFixture.h"

#include <QUrlQuery>
#include <gtest/gtest.h>

namespace {

TEST(IcqMessageTest, RequestAddressCarriesEveryFieldWhole) {
    struct Case {
        Icq::Message message;
        const char* expected;
    } cases[] = {
        {{"Default", "Al", "al@x.org", "Hi", "Hello", "12345"},
         "http://pager/scripts/WWPMsg.dll?from=DefaultAl&fromemail=al%40x.org&subject=Hi"
         "&body=%5BKelvaneUser%5DDefaultHello&to=12345"},
        // "&", "=", "#", "+", "%" and blanks cannot cut the request or add keys to it
        {{"Me", "a&b", "x=y", "#top", "1+1=2 & 50% #done", " 42 "},
         "http://pager/scripts/WWPMsg.dll?from=Mea%26b&fromemail=x%3Dy&subject=%23top"
         "&body=%5BKelvaneUser%5DMe1%2B1%3D2%20%26%2050%25%20%23done&to=42"},
        {{"Me", "", "", "", "\xce\xb3\xce\xb5\xce\xb9\xce\xb1", "7"},
         "http://pager/scripts/WWPMsg.dll?from=Me&fromemail=&subject="
         "&body=%5BKelvaneUser%5DMe%CE%B3%CE%B5%CE%B9%CE%B1&to=7"},
    };
    for (const Case& c : cases) {
        const Icq::Message& m = c.message;
        // The request goes to a fixed script path under the base. The sender is prefixed with the
        // user name, the body with a bracketed tag and the user name, and the recipient number is
        // trimmed. Every reserved character is percent-encoded, including blanks as %20.
        const QString address = Icq::RequestAddress("http://pager/", m);
        EXPECT_EQ(address, QString::fromLatin1(c.expected));
        // Read back as a server would, every field is what was typed.
        const QUrlQuery query(QUrl(address).query());
        EXPECT_EQ(query.queryItemValue("body", QUrl::FullyDecoded),
                  "[KelvaneUser]" + m.user + m.body);
        EXPECT_EQ(query.queryItemValue("subject", QUrl::FullyDecoded), m.subject);
        // Exactly five keys appear, so no field value can add a key of its own.
        EXPECT_EQ(query.queryItems().size(), 5);
    }
}

TEST(IcqMessageTest, TheAnswerIsJudgedByItsTitle) {
    struct Case {
        const char* title;
        Icq::Verdict verdict;
    } cases[] = {
        {"ICQ Inc.", Icq::Verdict::Delivered}, {"icq inc.", Icq::Verdict::Delivered},
        {"ICQ INC.", Icq::Verdict::Delivered}, {"", Icq::Verdict::NotYet},
        {"ICQ Inc", Icq::Verdict::Failed},     {"Error", Icq::Verdict::Failed},
        {" ICQ Inc.", Icq::Verdict::Failed},
    };
    // The title must equal the delivered text apart from letter case. An empty title means no
    // answer yet, and any other text, even with one extra blank, is a failure.
    for (const Case& c : cases)
        EXPECT_EQ(Icq::Judge(c.title), c.verdict) << c.title;
}

TEST(IcqMessageTest, ProgressShare) {
    struct Case {
        int progress, maximum, percent;
    } cases[] = {{0, 100, -1}, {0, 0, -1}, {50, 100, 50},   {1, 3, 33},   {2, 3, 67},
                 {5, 0, 0},    {5, -1, 0}, {100, 100, 100}, {-1, 100, 0}, {300, 100, 100}};
    // Zero progress means not started and gives -1, and a maximum of zero or less gives 0.
    // Otherwise the share is rounded to the nearest percent and held within 0 to 100, so 1/3 gives
    // 33 and 2/3 gives 67.
    for (const Case& c : cases)
        EXPECT_EQ(Icq::ProgressPercent(c.progress, c.maximum), c.percent)
            << c.progress << "/" << c.maximum;
}

class IcqServiceTest : public LibraryTest {};

TEST_F(IcqServiceTest, ServiceAddressFromTheSitesKey) {
    // Without a Sites entry, the built-in DefaultService is used.
    EXPECT_EQ(Icq::ServiceAddress(*library), Icq::DefaultService);
    set("\\KelvaneBrowser\\Sites", "icq", "http://127.0.0.1:8080");
    EXPECT_EQ(Icq::ServiceAddress(*library), "http://127.0.0.1:8080");
}

} // namespace
