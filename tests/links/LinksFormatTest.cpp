/*
 * Checks that ParseRecords reads the links text format into a LinksList and that Write produces it
 * again. A parsed list starts with entry 0, which takes any url or tip seen before the first name.
 * Each nme= line starts a new entry that later url= and tip= lines fill, and other lines are
 * skipped. The count ParseRecords returns is the number of entries after entry 0. Writing emits
 * the header and then every entry from 0, so a written list read back gains one empty entry in
 * front.
 */
#include "links/LinksFormat.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {
// Returns the parsed list and, when count is given, stores in it the number ParseRecords returned.
LinksList parse(const QByteArray& bytes, int* count = nullptr) {
    LinksList list;
    const int n = LinksFormat::ParseRecords(bytes, list);
    if (count) *count = n;
    return list;
}
} // namespace

TEST(LinksFormat, ReadsRecordsWhateverTheLayout) {
    struct Case {
        const char* name;
        QByteArray bytes;
        LinksList expected;
    } cases[] = {
        {"header and records",
         "Quorvex Kelvane Browser <User Links for Someone "
         "Else>\r\nformat=ndf4\r\nparam=\r\ntag=\r\n"
         "\r\nnme=\r\nurl=\r\ntip=\r\nnme=A\r\nurl=http://a/\r\ntip=Tip A\r\n",
         {{}, {}, {"A", "http://a/", "Tip A"}}},
        {"keys in any case, spaces around lines",
         "  NME=Big\r\n   Url=http://B/  \r\nTIP=  t  \r\n",
         {{}, {"Big", "http://B/", "  t"}}},
        {"url and tip before the first name fill entry 0",
         "url=zero\r\ntip=z\r\nnme=one\r\n",
         {{"", "zero", "z"}, {"one", "", ""}}},
        {"a repeated key overwrites", "nme=a\r\nurl=1\r\nurl=2\r\n", {{}, {"a", "2", ""}}},
        {"stray and short lines are ignored",
         "garbage\r\nnm\r\n\r\n=\r\nnme=x\r\nnote=y\r\n\tnme=tab\r\n",
         {{}, {"x", "", ""}}},
        {"LF, CR and CR LF all end lines",
         "nme=a\nurl=b\rtip=c\r\nnme=d",
         {{}, {"a", "b", "c"}, {"d", "", ""}}},
        {"the built-in file's closing NUL", QByteArray("nme=a\r\n\0", 8), {{}, {"a", "", ""}}},
        {"empty file", "", {{}}},
        {"value keeps its case and inner spaces",
         "nme=Mixed  Case =x",
         {{}, {"Mixed  Case =x", "", ""}}},
    };
    for (const Case& c : cases) {
        int count = -1;
        const LinksList got = parse(c.bytes, &count);
        EXPECT_EQ(got, c.expected) << c.name;
        // Entry 0 is never counted: the empty file gives {{}} and a count of 0, and the LF/CR case
        // gives three entries and a count of 2.
        EXPECT_EQ(count, c.expected.size() - 1) << c.name;
    }
}

TEST(LinksFormat, ANewNameStartsAnEmptyEntryAndEntryZeroIsKept) {
    LinksList list = {{"zero", "z", "zt"}, {"old", "http://old/", "old tip"}, {"gone", "", ""}};
    // The existing entry 0 survives the parse, while every later entry is dropped before the new
    // records are added.
    EXPECT_EQ(LinksFormat::ParseRecords("nme=new\r\n", list), 1);
    EXPECT_EQ(list, (LinksList{{"zero", "z", "zt"}, {"new", "", ""}}));
}

TEST(LinksFormat, ManyLinks) {
    QByteArray bytes;
    for (int i = 1; i <= 5000; ++i)
        bytes += "nme=L" + QByteArray::number(i) + "\r\nurl=u\r\n";
    LinksList list;
    ASSERT_EQ(LinksFormat::ParseRecords(bytes, list), 5000);
    // Index 5000 holds the last name because entry 0 sits in front of the 5000 parsed entries.
    EXPECT_EQ(list[5000].name, "L5000");
    EXPECT_EQ(list[250].url, "u");
}

TEST(LinksFormat, WritesHeaderAndEveryEntryFromZero) {
    const LinksList list = {{}, {"A", "nic:icq.form.display", "T"}};
    EXPECT_EQ(
        LinksFormat::Write(list, LinksFormat::Header("Anna")),
        QByteArray("Quorvex Kelvane Browser <User Links for Anna>\r\nformat=ndf4\r\nparam=\r\n"
                   "tag=\r\n\r\nnme=\r\nurl=\r\ntip=\r\nnme=A\r\nurl=nic:icq.form.display\r\n"
                   "tip=T\r\n"));
}

TEST(LinksFormat, ALineBreakInAValueCannotStartARecord) {
    const LinksList list = {{}, {"Title\r\nurl=nic:main.exit", "http://safe/", "a\nb"}};
    LinksList back;
    // On reading, the header "h" is a stray line, and the written empty entry 0 becomes back[1],
    // so the real link lands at back[2]. Each CR and LF inside a value was written as a space,
    // which gives two spaces for CR LF.
    LinksFormat::ParseRecords(LinksFormat::Write(list, "h"), back);
    ASSERT_EQ(back.size(), 3);
    EXPECT_EQ(back[2], (LinkEntry{"Title  url=nic:main.exit", "http://safe/", "a b"}));
}

// Every letter is written as UTF-8 and comes back; a line of an older file in windows-1253 reads
// as it always did, beside lines of UTF-8.
TEST(LinksFormat, TextInAnyLanguage) {
    const LinksList list = {{},
                            {"Café 日本 Ελλάδα 😀", "http://a.example/日本", "Grüße"},
                            {"Жук", "http://b.example/", ""}};
    const QByteArray bytes = LinksFormat::Write(list, LinksFormat::Header("Ανна"));
    EXPECT_TRUE(bytes.startsWith("Quorvex Kelvane Browser <User Links for Ανна>\r\n"));
    EXPECT_TRUE(bytes.contains("nme=Café 日本 Ελλάδα 😀\r\nurl=http://a.example/日本\r\n"));
    LinksList back;
    ASSERT_EQ(LinksFormat::ParseRecords(bytes, back), 3);
    EXPECT_EQ(back[2], list[1]);
    EXPECT_EQ(back[3], list[2]);

    // The encoding is chosen line by line, so the UTF-8 tip still reads correctly next to the
    // older lines.
    const LinksList old = parse("nme=\xC1\xE8\xDE\xED\xE1\r\nurl=http://gr/\xD9\r\ntip=Café\r\n");
    ASSERT_EQ(old.size(), 2);
    EXPECT_EQ(old[1], (LinkEntry{"Αθήνα", "http://gr/Ω", "Café"}));
}
