// The frame-time report of --frame-stats: its figures from the frame times given.
#include <gtest/gtest.h>

#include "engine/core/FrameStats.h"

namespace {

using engine::FrameStats;

TEST(FrameStatsTest, MedianMeanPercentileAndMaximumOfTheFramesGiven) {
    struct Case {
        const char* what;
        std::vector<double> times;
        double median, mean, percentile99, maximum;
        // Counted from 1, as the frame numbers passed to Add are.
        long long maximumFrame;
    };
    std::vector<double> hundred;
    for (int i = 1; i <= 100; ++i) hundred.push_back(i);
    std::vector<double> spike(1000, 1.0);
    // Index 600 is frame 601. The mean becomes (999 + 50) / 1000 = 1.049, while the 990th smallest
    // time, which is the 99th percentile, is still 1.
    spike[600] = 50;
    const Case cases[] = {
        {"one frame", {3}, 3, 3, 3, 3, 1},
        {"an even count takes the middle pair's mean", {4, 1, 3, 2}, 2.5, 2.5, 4, 4, 1},
        {"the 99th of 100 is the 99th smallest", hundred, 50.5, 50.5, 99, 100, 100},
        {"one long frame in a thousand is the maximum, not the 99th; the mean has it", spike, 1, 1.049, 1, 50, 601},
        {"a tie keeps the first frame of the maximum", {2, 5, 5, 1}, 3.5, 3.25, 5, 5, 2},
    };
    for (const Case& c : cases) {
        FrameStats stats;
        // The scene is "Peak" for the expected longest frame and "Other" elsewhere, so the check
        // on maximumScene fails if the scene is taken from another frame. In the tie, frame 2 is
        // "Peak" and the equally long frame 3 is not.
        for (std::size_t i = 0; i < c.times.size(); ++i)
            stats.Add(static_cast<long long>(i) + 1, c.times[i], i + 1 == static_cast<std::size_t>(c.maximumFrame) ? "Peak" : "Other");
        const FrameStats::Summary summary = stats.Summarize();
        EXPECT_EQ(summary.frames, static_cast<long long>(c.times.size())) << c.what;
        EXPECT_DOUBLE_EQ(summary.median, c.median) << c.what;
        EXPECT_DOUBLE_EQ(summary.mean, c.mean) << c.what;
        EXPECT_DOUBLE_EQ(summary.percentile99, c.percentile99) << c.what;
        EXPECT_DOUBLE_EQ(summary.maximum, c.maximum) << c.what;
        EXPECT_EQ(summary.maximumFrame, c.maximumFrame) << c.what;
        EXPECT_EQ(summary.maximumScene, "Peak") << c.what;
    }
    // Summarizing no frames at all must work too, and gives its own line instead of figures.
    EXPECT_EQ(FrameStats::Format(FrameStats().Summarize()), "frame stats: no frame ran\n");
}

}  // namespace
