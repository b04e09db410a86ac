/*
 * Checks the limiter's curve first at chosen inputs, then in fine steps across the knee.
 * LimitOutput rewrites the samples in place and returns how many it bent.
 */
#include "platform/sequencer/output_limiter.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace tamboro::platform {
namespace {

// The knee sits at 0.8 (-1.94 dBFS): everything up to it passes bit for bit, above it the
// curve 0.8 + 0.2 × tanh((x - 0.8) / 0.2) bends towards full scale without reaching it.
TEST(OutputLimiter, PassesUpToTheKneeAndBendsAboveIt) {
    struct Case {
        float in;
        float out;
    };
    const Case cases[] = {
        {0.0f, 0.0f},
        {0.5f, 0.5f},
        {0.79f, 0.79f},
        {-0.8f, -0.8f},
        {0.81f, 0.8f + 0.2f * std::tanh(0.05f)},
        {-0.9f, -(0.8f + 0.2f * std::tanh(0.5f))},
        {1.0f, 0.8f + 0.2f * std::tanh(1.0f)},
        {4.0f, 0.8f + 0.2f * std::tanh(16.0f)},
    };
    std::vector<float> samples;
    for (const Case& c : cases) {
        samples.push_back(c.in);
    }
    // The four are 0.81, -0.9, 1.0 and 4.0; -0.8 lies exactly on the knee and isn't counted.
    EXPECT_EQ(LimitOutput(samples), 4U) << "counts the bent samples";
    for (std::size_t i = 0; i < samples.size(); ++i) {
        EXPECT_FLOAT_EQ(samples[i], cases[i].out) << "in " << cases[i].in;
    }
    // Equality is allowed because tanh(16) rounds to 1 in float.
    EXPECT_LE(samples.back(), 1.0f) << "never above full scale";
}

TEST(OutputLimiter, StaysSmoothAndMonotonicThroughTheKnee) {
    float previous = 0.0f;
    float previousSlope = 1.0f;
    // Walks from 0.001 to 1.2 and crosses the knee at i = 800.
    for (int i = 1; i <= 1200; ++i) {
        std::vector<float> sample = {static_cast<float>(i) * 0.001f};
        LimitOutput(sample);
        EXPECT_GT(sample[0], previous) << i;
        const float slope = (sample[0] - previous) / 0.001f;
        EXPECT_LT(slope, previousSlope + 1e-2f) << "the slope only falls: " << i;
        // At its sharpest the curve loses about 0.004 of slope per step, so a drop of 0.02 would
        // mean a corner. The margins also absorb float rounding, which the division by 0.001
        // magnifies.
        EXPECT_GT(slope, previousSlope - 2e-2f) << "without a corner: " << i;
        previous = sample[0];
        previousSlope = slope;
    }
}

} // namespace
} // namespace tamboro::platform
