#include "app/frontend/FrameStats.h"

#include <gtest/gtest.h>

using namespace App;

// One line per ten seconds: the busiest frame's draw calls and triangles, the mean and worst frame
// time of the frames since the last line; then it counts afresh.
TEST(FrameStats, OneLinePerIntervalWithTheBusiestFrameAndTheFrameTimes) {
    FrameStats stats;
    EXPECT_FALSE(stats.Add(0.010, {40, 9000}, 100.0));
    EXPECT_FALSE(stats.Add(0.030, {120, 5000}, 105.0));
    const auto line = stats.Add(0.020, {60, 20000}, 110.0);
    ASSERT_TRUE(line);
    EXPECT_EQ(*line,
              "stats: 3 frames, at most 120 draw calls and 20000 triangles, frame time 20.00 ms mean, 30.00 ms worst");
    EXPECT_FALSE(stats.Add(0.016, {10, 100}, 115.0));
    const auto next = stats.Add(0.016, {12, 120}, 120.0);
    ASSERT_TRUE(next);
    EXPECT_EQ(*next, "stats: 2 frames, at most 12 draw calls and 120 triangles, frame time 16.00 ms mean, 16.00 ms worst");
}
