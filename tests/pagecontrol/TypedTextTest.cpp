/*
 * Tests TypedText: IsAddress decides whether what was typed in the address bar is an address or a
 * search, and SearchAddress builds a search URL from a template and the typed query.
 */
#include "pagecontrol/TypedText.h"

#include <gtest/gtest.h>

TEST(TypedText, AddressOrSearch) {
    struct Case {
        const char* typed;
        bool address;
    } cases[] = {
        // searches: blanks, or no dot in the host
        {"rock music", false},
        {"  rock music  ", false},
        {"kelvane", false},
        {"how to cook rice?", false},
        {"www.example.org/some page", false},
        {"rock:music", false},
        {"intranet/page", false},
        {"", false},
        {"   ", false},
        // addresses: a known scheme, a path, a host with a dot, localhost, a bracketed address
        {"http://127.0.0.1:8777/", true},
        {"https://example.org/a b", true},
        {"HTTP://Example.org", true},
        {"file:///home/me/My Page.html", true},
        {"about:blank", true},
        {"view-source:http://example.org/", true},
        {"nic:winfo.activate(2)", true},
        {"NICMAIN:nav.home", true},
        {"res://kv30plus.dll/gohome.htm", true},
        {"mailto:someone@example.org", true},
        {"/home/me/page.html", true},
        {"example.org", true},
        {"127.0.0.1:8777/a.html", true},
        {"localhost", true},
        {"LocalHost:8080/x?y=1", true},
        {"user@example.org", true},
        {"[::1]:8080/", true},
        {"example.org/a?q=two words", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TypedText::IsAddress(QString::fromUtf8(c.typed)), c.address) << c.typed;
}

TEST(TypedText, SearchAddressEncodesTheQuery) {
    // The query is percent-encoded, including &, # and +, and put where "%s" stands. A template
    // without "%s" gets the query added at its end, with é sent as its UTF-8 bytes.
    EXPECT_EQ(TypedText::SearchAddress("https://find.example/?q=%s", "rock music"),
              "https://find.example/?q=rock%20music");
    EXPECT_EQ(TypedText::SearchAddress("https://find.example/?q=%s&lang=en", "a&b #1 +c"),
              "https://find.example/?q=a%26b%20%231%20%2Bc&lang=en");
    EXPECT_EQ(TypedText::SearchAddress("https://find.example/?q=", "caf\u00e9"),
              "https://find.example/?q=caf%C3%A9");
    // A query holding "%s" itself stays as typed.
    EXPECT_EQ(TypedText::SearchAddress("https://find.example/?q=%s", "%s"),
              "https://find.example/?q=%25s");
}
