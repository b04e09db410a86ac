/*
 * Checks the easing curves, which map progress from 0 to 1 onto a value that may leave that range
 * on the way. A table of curves with their expected extremes drives the parameterised tests for
 * end points, clamping and range. The plain tests then check the shapes: mirrored pairs,
 * midpoints, and where the back and spring curves overshoot.
 */
#include "platform/tween.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace tamboro::platform {
namespace {

struct CurveCase {
    Ease ease;
    std::string name;
    float lowest;  // the curve's minimum over 0..1, to about 0.01
    float highest; // its maximum
};

// Test names show the case's name, not its bytes.
void PrintTo(const CurveCase& tested, std::ostream* out) {
    *out << tested.name;
}

// Sampled extremes of every curve: the back curves dip or overshoot by about 10 %, the
// spring overshoots by about 24 %, every other curve stays within 0..1.
const std::vector<CurveCase>& Curves() {
    static const std::vector<CurveCase> curves{
        {Ease::Linear, "Linear", 0.0f, 1.0f},         {Ease::InQuad, "InQuad", 0.0f, 1.0f},
        {Ease::OutQuad, "OutQuad", 0.0f, 1.0f},       {Ease::InOutQuad, "InOutQuad", 0.0f, 1.0f},
        {Ease::InCubic, "InCubic", 0.0f, 1.0f},       {Ease::OutCubic, "OutCubic", 0.0f, 1.0f},
        {Ease::InOutCubic, "InOutCubic", 0.0f, 1.0f}, {Ease::InBack, "InBack", -0.1f, 1.0f},
        {Ease::OutBack, "OutBack", 0.0f, 1.1f},       {Ease::InOutBack, "InOutBack", -0.1f, 1.1f},
        {Ease::Spring, "Spring", 0.0f, 1.24f},
    };
    return curves;
}

class EaseCurveTest : public ::testing::TestWithParam<CurveCase> {};

TEST_P(EaseCurveTest, EndpointsAreExactAndProgressIsClamped) {
    const Ease ease = GetParam().ease;
    EXPECT_EQ(EaseValue(ease, 0.0f), 0.0f);
    EXPECT_EQ(EaseValue(ease, 1.0f), 1.0f);
    EXPECT_EQ(EaseValue(ease, -0.5f), 0.0f);
    EXPECT_EQ(EaseValue(ease, 1.5f), 1.0f);
    // std::clamp would return NaN unchanged, so a curve needs more than a clamp to give 0 here.
    EXPECT_EQ(EaseValue(ease, std::nanf("")), 0.0f);
}

TEST_P(EaseCurveTest, StaysWithinItsDocumentedRange) {
    // Starting both extremes at 0 is sound because each curve has the value 0 at progress 0, which
    // is the first sample.
    float lowest = 0.0f;
    float highest = 0.0f;
    for (int i = 0; i <= 1000; ++i) {
        const float value = EaseValue(GetParam().ease, static_cast<float>(i) / 1000.0f);
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
    }
    // The check works both ways: a curve fails if it goes past its listed extreme and also if it
    // stays short of it by more than 0.01.
    EXPECT_NEAR(lowest, GetParam().lowest, 0.01f);
    EXPECT_NEAR(highest, GetParam().highest, 0.01f);
}

// The last argument names each test after its curve. GoogleTest requires these names to be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(AllCurves, EaseCurveTest, ::testing::ValuesIn(Curves()),
                         [](const auto& tested) { return tested.param.name; });

TEST(EaseTest, OutCurvesMirrorInCurves) {
    const std::vector<std::pair<Ease, Ease>> pairs{{Ease::InQuad, Ease::OutQuad},
                                                   {Ease::InCubic, Ease::OutCubic},
                                                   {Ease::InBack, Ease::OutBack}};
    for (const auto& [in, out] : pairs) {
        for (const float t : {0.1f, 0.25f, 0.5f, 0.8f}) {
            // The mirror rule is out(t) = 1 - in(1 - t). For a plain square at t = 0.25, in(0.75)
            // is 0.5625, so out(0.25) is 0.4375.
            EXPECT_NEAR(EaseValue(out, t), 1.0f - EaseValue(in, 1.0f - t), 1e-6f);
        }
    }
}

TEST(EaseTest, InOutCurvesPassTheMiddleAtHalfTime) {
    for (const Ease ease : {Ease::InOutQuad, Ease::InOutCubic, Ease::InOutBack}) {
        EXPECT_NEAR(EaseValue(ease, 0.5f), 0.5f, 1e-6f);
    }
}

TEST(EaseTest, InBackPullsBackBeforeItAcceleratesAndOutBackOvershootsLate) {
    EXPECT_LT(EaseValue(Ease::InBack, 0.2f), 0.0f);
    EXPECT_GT(EaseValue(Ease::InBack, 0.9f), 0.5f);
    EXPECT_GT(EaseValue(Ease::OutBack, 0.6f), 1.0f);
    EXPECT_LT(EaseValue(Ease::OutBack, 0.1f), 1.0f);
}

TEST(EaseTest, SpringOvershootsEarlyAndSettlesOntoTheEnd) {
    // A quarter of the way in, the spring is already close to its listed peak of 1.24.
    EXPECT_GT(EaseValue(Ease::Spring, 0.25f), 1.2f);
    for (const float t : {0.85f, 0.9f, 0.95f, 0.99f}) {
        EXPECT_NEAR(EaseValue(Ease::Spring, t), 1.0f, 0.01f) << "t = " << t;
    }
}

} // namespace
} // namespace tamboro::platform
