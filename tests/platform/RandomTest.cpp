/*
 * Checks that generators seeded from equal clock readings repeat the same integers, and that
 * integer, float and unit-circle draws keep to their bounds.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/Services.h"

using namespace Platform;

namespace {

std::vector<int> Draw(Random random, int n) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) out.push_back(random.Range(0, 1000));
    return out;
}

TEST(RandomTest, ClockSeededGeneratorsFollowTheClock) {
    FixedClock clock(424242);
    EXPECT_EQ(Draw(Random::SeededFromClock(clock), 8), Draw(Random::SeededFromClock(clock), 8));
    // Drawn before the clock moves, to compare with the next seed; eight values from 0 to 999 make
    // a chance match very unlikely.
    const auto first = Draw(Random::SeededFromClock(clock), 8);
    clock.Set(424243);
    EXPECT_NE(Draw(Random::SeededFromClock(clock), 8), first);
}

TEST(RandomTest, RangesStayInsideTheirBounds) {
    Random random(7);
    for (int i = 0; i < 2000; ++i) {
        const int v = random.Range(3, 6);  // half-open
        EXPECT_GE(v, 3);
        EXPECT_LT(v, 6);
        // Here the maximum itself is allowed, unlike the integer range above, where 6 must not
        // appear.
        const float f = random.Range(-1.0f, 1.0f);
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
        EXPECT_LE(glm::length(random.InsideUnitCircle()), 1.0f);
    }
    EXPECT_EQ(random.Range(5, 5), 5);  // an empty range gives its minimum
    EXPECT_EQ(random.Range(5, 2), 5);
}

}  // namespace
