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
    const std::vector<DrumStroke> expected = {
        {0, 42, 100}, {0, 36, 127},  // hi-hat before kick within a step
        {1, 42, 70},                 // an odd step plays the odd hi-hat key
        {4, 38, 120}, {4, 36, 127},  // snare before kick
        {16, 42, 90}, {16, 36, 127}, // the next bar goes on with the even key's second variant
        {17, 42, 70}, {20, 38, 120}, {20, 36, 127},
    };
    EXPECT_EQ(strokes, expected);
}

TEST(PlayedStrokes, KeysWithoutAVoiceAreLeftOut) {
    const Bar bar =
        BarFromOnsets({"x---", "----", "----", "----"}, {"x---", "----", "----", "----"},
                      {"x---", "----", "----", "----"});
    const std::vector<DrumVoice> kickOnly = {{60, 36, {127}}, {61, 38, {}}};
    EXPECT_EQ(PlayedStrokes(bar, 1, kickOnly), (std::vector<DrumStroke>{{0, 36, 127}}));
}

} // namespace
} // namespace tamboro
