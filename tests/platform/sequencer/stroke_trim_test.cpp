/*
 * Checks how a stroke is trimmed in place: quiet material is cut from both ends, the end is faded,
 * and silence is reported as false.
 */
#include "platform/sequencer/stroke_trim.h"

#include <gtest/gtest.h>

namespace tamboro::platform {
namespace {

TEST(TrimStroke, DropsLeadingMaterialBelowSixtyDecibelsUnderThePeak) {
    // 0, pre-ringing at -70 dB, then the attack.
    std::vector<float> stroke = {0.0f, 0.0003f, -0.0003f, 0.002f, 0.5f,
                                 1.0f, 0.5f,    0.25f,    0.1f,   0.05f};
    // The peak is 1, so the limit is 0.001: three samples go and 0.002 becomes the first of seven.
    ASSERT_TRUE(TrimStroke(stroke, 0));
    EXPECT_EQ(stroke.size(), 7U);
    EXPECT_EQ(stroke[0], 0.002f);
}

TEST(TrimStroke, CutsTheTailAndFadesToExactZero) {
    std::vector<float> mono(1000, 0.0f);
    for (int i = 0; i < 600; ++i) {
        mono[static_cast<std::size_t>(i)] = 0.8f;
    }
    mono[600] = 0.0001f; // -78 dB under the peak: below the tail threshold
    std::vector<float> stroke = mono;
    ASSERT_TRUE(TrimStroke(stroke, 100));
    ASSERT_EQ(stroke.size(), 600U);
    EXPECT_EQ(stroke[0], 0.8f) << "the attack keeps its level";
    // The fade covers the last 100 frames, 500 to 599.
    EXPECT_EQ(stroke[499], 0.8f);
    EXPECT_LT(stroke[550], 0.8f);
    EXPECT_EQ(stroke[599], 0.0f);
}

TEST(TrimStroke, SilenceIsReported) {
    // Equal samples are all at the peak, so only an absolute floor can call this silence.
    std::vector<float> stroke(100, 1e-7f);
    EXPECT_FALSE(TrimStroke(stroke, 10));
    EXPECT_TRUE(stroke.empty());
    std::vector<float> empty;
    EXPECT_FALSE(TrimStroke(empty, 10));
}

} // namespace
} // namespace tamboro::platform
