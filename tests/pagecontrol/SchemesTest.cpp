/*
 * Checks that Schemes reports exactly five command schemes.
 */
#include "pagecontrol/Schemes.h"

#include <gtest/gtest.h>

TEST(Schemes, CommandSchemesAreTheFivePrivateOnes) {
    EXPECT_EQ(Schemes::commandSchemes().size(), 5);
}
