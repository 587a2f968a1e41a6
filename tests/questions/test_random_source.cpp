#include "RandomSource.h"

#include <gtest/gtest.h>

TEST(ClockRandomSource, DrawsStayInTheHalfOpenUnitInterval) {
    ClockRandomSource random;
    random.Randomize();
    int belowQuarter = 0;
    for (int i = 0; i < 100000; ++i) {
        const float r = random.Rnd();
        ASSERT_GE(r, 0.0f);
        ASSERT_LT(r, 1.0f);
        belowQuarter += r < 0.25f;
    }
    // Uniform: about a quarter of the draws fall below 0.25.
    EXPECT_NEAR(belowQuarter / 100000.0, 0.25, 0.01);
}
