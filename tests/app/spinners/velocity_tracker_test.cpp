/*
 * Feeds strokes of timed positions to a velocity tracker and compares the speed it reports. The
 * table test starts each stroke with Reset, passes the later samples to Add in time order and
 * reads Speed at the end; a second test restarts a tracker that has already measured. Speeds are
 * unsigned, in position units per second, and depend on the end of the stroke rather than its
 * whole length.
 */
#include "app/spinners/velocity_tracker.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace tamboro {
namespace {

struct Sample {
    double time;
    float y;
};

struct TrackerCase {
    std::string name;
    // Needs at least one entry, as the test reads the first without a check.
    std::vector<Sample> samples; // the first starts the stroke
    float speed;
};

void PrintTo(const TrackerCase& c, std::ostream* out) {
    *out << c.name;
}

class VelocityTrackerTest : public ::testing::TestWithParam<TrackerCase> {};

TEST_P(VelocityTrackerTest, MeasuresTheSpeedOfTheStrokesEnd) {
    const TrackerCase& c = GetParam();
    VelocityTracker tracker;
    tracker.Reset(c.samples[0].time, c.samples[0].y);
    for (std::size_t i = 1; i < c.samples.size(); ++i) {
        tracker.Add(c.samples[i].time, c.samples[i].y);
    }
    // Infinity minus infinity is NaN, which is within no tolerance, so EXPECT_NEAR would fail even
    // on the right answer.
    if (std::isinf(c.speed)) {
        EXPECT_TRUE(std::isinf(tracker.Speed()));
    } else {
        EXPECT_NEAR(tracker.Speed(), c.speed, 1e-3f);
    }
}

constexpr float kInfinite = std::numeric_limits<float>::infinity();

// For "slow then fast" the window reaches from 1.0 s to 1.08 s: 100 - 20 = 80 units in 0.08 s give
// 1000.
INSTANTIATE_TEST_SUITE_P(
    Strokes, VelocityTrackerTest,
    ::testing::Values(
        TrackerCase{"one sample", {{1.0, 50.0f}}, 0.0f},
        TrackerCase{"two samples", {{1.0, 0.0f}, {1.05, 100.0f}}, 2000.0f},
        TrackerCase{"downward counts as speed", {{1.0, 0.0f}, {1.05, -100.0f}}, 2000.0f},
        // Slow for a second, then fast: only the last 80 ms count.
        TrackerCase{"slow then fast",
                    {{0.0, 0.0f}, {0.5, 10.0f}, {1.0, 20.0f}, {1.04, 60.0f}, {1.08, 100.0f}},
                    1000.0f},
        // Fast, then still for the last 80 ms: no speed left.
        TrackerCase{"fast then still",
                    {{0.0, 0.0f}, {0.02, 200.0f}, {0.06, 200.0f}, {0.1, 200.0f}, {0.14, 200.0f}},
                    0.0f},
        // The last two samples lie 0.2 s apart: measured across that gap.
        TrackerCase{"a gap before the release", {{0.0, 0.0f}, {0.1, 10.0f}, {0.3, 50.0f}}, 200.0f},
        TrackerCase{"movement in no time", {{2.0, 0.0f}, {2.0, 30.0f}}, kInfinite},
        TrackerCase{"no movement in no time", {{2.0, 5.0f}, {2.0, 5.0f}}, 0.0f}));

TEST(VelocityTrackerReset, ARestartForgetsTheEarlierStroke) {
    VelocityTracker tracker;
    tracker.Reset(0.0, 0.0f);
    tracker.Add(0.02, 300.0f);
    tracker.Reset(0.04, 300.0f);
    EXPECT_EQ(tracker.Speed(), 0.0f);
    tracker.Add(0.06, 290.0f);
    // Only the new stroke counts: 10 units in 0.02 s are 500, positive although the movement is
    // downward.
    EXPECT_NEAR(tracker.Speed(), 500.0f, 1e-3f);
}

} // namespace
} // namespace tamboro
