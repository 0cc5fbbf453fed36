/*
 * Checks the list of recently opened locations and the open dialog's filters. Entries come newest
 * first, and an address already listed, compared without regard to case, moves to the top under
 * its latest spelling. At most 15 entries are kept, and the remembered filter index defaults to
 * the HTML entry.
 */
#include "openlocation/RecentLocations.h"

#include <gtest/gtest.h>

namespace {

TEST(RecentLocationsTest, MostRecentFirstAndEqualOnesOnceWithoutRegardToCase) {
    struct Case {
        QStringList added;
        QStringList listed;
    } cases[] = {
        {{"a.org"}, {"a.org"}},
        {{"a.org", "b.org"}, {"b.org", "a.org"}},
        {{"a.org", "b.org", "a.org"}, {"a.org", "b.org"}},
        {{"Example.ORG", "b.org", "example.org"}, {"example.org", "b.org"}},
        {{"file:///tmp/A.htm", "file:///tmp/a.htm"}, {"file:///tmp/a.htm"}},
    };
    for (const Case& c : cases) {
        RecentLocations recent;
        for (const QString& a : c.added)
            recent.add(a);
        EXPECT_EQ(recent.entries(), c.listed) << c.added.join(",").toStdString();
    }
}

TEST(RecentLocationsTest, FifteenAtMostTheOldestDropsOut) {
    RecentLocations recent;
    for (int i = 1; i <= 15; ++i)
        recent.add(QStringLiteral("site%1.org").arg(i));
    ASSERT_EQ(recent.entries().size(), 15);
    recent.add("new.org");
    EXPECT_EQ(recent.entries().size(), 15);
    EXPECT_EQ(recent.entries().first(), "new.org");
    // Sixteen adds against a cap of 15 push out site1, the oldest, so site2 is now last.
    EXPECT_EQ(recent.entries().last(), "site2.org");
    EXPECT_FALSE(recent.entries().contains("site1.org"));
    // An address already listed moves up and nothing drops out.
    recent.add("SITE2.org");
    EXPECT_EQ(recent.entries().size(), 15);
    EXPECT_EQ(recent.entries().first(), "SITE2.org");
    EXPECT_EQ(recent.entries().last(), "site3.org");
}

TEST(RecentLocationsTest, FilterIndexTwoIsTheHtmlFiles) {
    const QStringList filters = OpenLocationFilters();
    ASSERT_EQ(filters.size(), 5);
    // filterIndex counts from 1, hence 2 - 1 when indexing the zero-based list.
    EXPECT_EQ(filters[2 - 1], "HTML files (*.html *.htm)");
    EXPECT_EQ(OpenLocationMemory{}.filterIndex, 2);
}

} // namespace
