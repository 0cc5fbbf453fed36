/*
 * Checks BuiltinPages::lookup and the picture resources behind it. A parameterised suite feeds it
 * addresses that must resolve, including ones that differ in case or carry a query or fragment,
 * and checks the MIME type and that some data comes back. Other tests list addresses that must not
 * resolve, walk the page table to show each entry can be looked up from its root address, and
 * decode the custom pictures to check their pixel sizes.
 */
#include "pagecontrol/BuiltinPages.h"
#include "common/BuiltinAddresses.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

// An address and the start its served MIME type must have.
struct Found {
    QString address;
    QByteArray mimePrefix;
};

// Lets googletest print a failing parameter as its address.
void PrintTo(const Found& f, std::ostream* os) {
    *os << f.address.toStdString();
}

class BuiltinPagesFound : public ::testing::TestWithParam<Found> {};

TEST_P(BuiltinPagesFound, ServesContentOfItsType) {
    const auto content = BuiltinPages::lookup(GetParam().address);
    ASSERT_TRUE(content.has_value()) << GetParam().address.toStdString();
    EXPECT_TRUE(content->mimeType.startsWith(GetParam().mimePrefix));
    EXPECT_FALSE(content->data.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, BuiltinPagesFound,
    ::testing::Values(Found{BuiltinAddresses::BlankPage, "text/html"},
                      Found{BuiltinAddresses::DefaultHome, "text/html"},
                      Found{BuiltinAddresses::WebInfoPage, "text/html"},
                      Found{BuiltinAddresses::WebInfoPage2, "text/html"},
                      Found{BuiltinAddresses::WebInfoLogo, "image/png"},
                      Found{"res://kv30plus.dll/kelvane.css", "text/css"},
                      Found{"res://kv30plus.dll/gifs/fold.gif", "image/png"},
                      // library name and path without case, query and fragment ignored
                      Found{"RES://KV30PLUS.DLL/GoHome.HTM", "text/html"},
                      Found{"res://kv30plus.dll/blank.htm#http://example.org/", "text/html"},
                      Found{"res://kv30plus.dll/kvwinfo.htm?x=1", "text/html"}));

// Covers an unknown file, the bare root, another library, another scheme, an unknown custom
// picture, an extra path segment after a file, and the empty string.
TEST(BuiltinPages, UnknownAddressesAreNotFound) {
    for (const char* address :
         {"res://kv30plus.dll/nothing.htm", "res://kv30plus.dll/", "res://other.dll/blank.htm",
          "http://kv30plus.dll/blank.htm", "res://kv30plus.dll/custom/rid_nothing",
          "res://kv30plus.dll/blank.htm/x", ""})
        EXPECT_FALSE(BuiltinPages::lookup(QString::fromLatin1(address)).has_value()) << address;
}

TEST(BuiltinPages, EveryTableEntryHasItsResource) {
    for (const BuiltinPages::Entry& entry : BuiltinPages::table()) {
        // Every table path starts with a slash and is already all lower case.
        EXPECT_TRUE(entry.path.startsWith('/') && entry.path == entry.path.toLower());
        EXPECT_TRUE(BuiltinPages::lookup(BuiltinAddresses::Root + entry.path).has_value())
            << entry.path.toStdString();
    }
}

// A picture name, how many cells it has side by side, and each cell's side in pixels.
struct Strip {
    const char* name;
    int cells;
    int cell;
};

TEST(BuiltinPages, AnimationStripsAreRowsOfSquareCells) {
    for (const Strip& s :
         {Strip{"rid_busy", 32, 16}, Strip{"rid_download", 49, 24}, Strip{"rid_normal", 1, 24}}) {
        const QImage image = QImage::fromData(BuiltinPages::customPicture(s.name));
        ASSERT_FALSE(image.isNull()) << s.name;
        // E.g. rid_busy is 32 cells of 16 pixels, so the image must be 512 by 16.
        EXPECT_EQ(image.size(), QSize(s.cells * s.cell, s.cell)) << s.name;
    }
    EXPECT_FALSE(QImage::fromData(BuiltinPages::customPicture("rid_wilogo")).isNull());
    // An unknown picture name gives empty data rather than a null image.
    EXPECT_TRUE(BuiltinPages::customPicture("rid_nothing").isEmpty());
}

} // namespace
