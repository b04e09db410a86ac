#include "app/export/drum_performance.h"
#include "tests/app/export/export_fixtures.h"

#include <gtest/gtest.h>

namespace tamboro {
namespace {

using test_support::BarFromOnsets;

// Kick 36, snare 38, hi-hat 42 on both keys; the even hi-hat alternates 100 and 90, the odd
// one is softer, as in a kit map with stroke variants.
const std::vector<DrumVoice> kVoices = {
    {60, 36, {127}}, {61, 38, {120}}, {62, 42, {100, 90}}, {63, 42, {70}}};

TEST(PlayedStrokes, FollowTheSoundPlayersOrderKeysAndVelocities) {
    const Bar bar =
        BarFromOnsets({"xx--", "----", "----", "----"}, {"----", "x---", "----", "----"},
                      {"x---", "x---", "----", "----"});
    const std::vector<DrumStroke> strokes = PlayedStrokes(bar, 2, kVoices);
    // Hi-hat before kick within a step and snare before kick; an odd step plays the odd
    // hi-hat key; the next bar goes on with the even key's second variant.
    const std::vector<DrumStroke> expected = {
        {0, 1, 42, 100},  {0, 1, 36, 127},   {1, 2, 42, 70},   {4, 5, 38, 120},   {4, 5, 36, 127},
        {16, 17, 42, 90}, {16, 17, 36, 127}, {17, 18, 42, 70}, {20, 21, 38, 120}, {20, 21, 36, 127},
    };
    EXPECT_EQ(strokes, expected);
}

// Swung as the sound player swings them: at the triplet the off-beat sixteenths move to the
// middle of their halves, the beats stay.
TEST(PlayedStrokes, SwingMovesTheOffBeatsAsPlayed) {
    const Bar bar =
        BarFromOnsets({"xxxx", "----", "----", "----"}, {"----", "----", "----", "----"},
                      {"----", "----", "----", "----"});
    const std::vector<DrumVoice> even = {{62, 42, {100}}, {63, 42, {70}}};
    const std::vector<DrumStroke> strokes = PlayedStrokes(bar, 1, even, 2.0 / 3.0);
    ASSERT_EQ(strokes.size(), 4u);
    const float expected[] = {0.0f, 4.0f / 3.0f, 8.0f / 3.0f, 10.0f / 3.0f, 4.0f};
    for (std::size_t i = 0; i < strokes.size(); ++i) {
        EXPECT_NEAR(strokes[i].start, expected[i], 1e-5) << "stroke " << i;
        EXPECT_NEAR(strokes[i].end, expected[i + 1], 1e-5) << "stroke " << i;
    }
}

TEST(PlayedStrokes, KeysWithoutAVoiceAreLeftOut) {
    const Bar bar =
        BarFromOnsets({"x---", "----", "----", "----"}, {"x---", "----", "----", "----"},
                      {"x---", "----", "----", "----"});
    const std::vector<DrumVoice> kickOnly = {{60, 36, {127}}, {61, 38, {}}};
    EXPECT_EQ(PlayedStrokes(bar, 1, kickOnly), (std::vector<DrumStroke>{{0, 1, 36, 127}}));
}

} // namespace
} // namespace tamboro
