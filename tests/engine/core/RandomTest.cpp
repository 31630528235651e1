/*
 * Draws from generators with constant seeds and checks repeatability, range ends and unit shapes,
 * so that even the statistical check gives a repeatable result.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"

using namespace engine;

TEST(Random, SameSeedGivesTheSameSequence) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const uint32_t x = a.nextU32();
        EXPECT_EQ(x, b.nextU32());
        // One differing draw in 100 is enough, as two sequences may agree by chance at single
        // positions.
        differs |= x != c.nextU32();
    }
    EXPECT_TRUE(differs);
}

TEST(Random, IntegerRangesExcludeTheMaximumAndFloatRangesIncludeBoth) {
    Random r(7);
    int histogram[3] = {0, 0, 0};
    for (int i = 0; i < 3000; ++i) {
        const int v = r.range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        ++histogram[v];
        const float f = r.range(2.0f, 3.0f);
        ASSERT_GE(f, 2.0f);
        ASSERT_LE(f, 3.0f);
    }
    // 3000 draws over 3 values average 1000 each, so 800 leaves ample room for chance yet catches
    // a value that is rarely drawn.
    for (int count : histogram) EXPECT_GT(count, 800);
    // An empty or reversed range yields its first bound.
    EXPECT_EQ(r.range(5, 5), 5);
    EXPECT_EQ(r.range(5, 2), 5);
}

TEST(Random, UnitShapesStayInside) {
    Random r(3);
    for (int i = 0; i < 500; ++i) {
        EXPECT_LE(glm::length(r.insideUnitCircle()), 1.0f);
        EXPECT_LE(glm::length(r.insideUnitSphere()), 1.0f);
        EXPECT_NEAR(glm::length(r.onUnitSphere()), 1.0f, 1e-5f);
    }
}
