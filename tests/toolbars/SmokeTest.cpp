/*
 * Checks that a toolbar built from only a name starts with no buttons.
 */
#include "toolbars/cToolbar.h"
#include <gtest/gtest.h>
TEST(Smoke, Builds) { cToolbar bar("x"); EXPECT_EQ(bar.ButtonCount(), 0); }
