#include "app/export/drum_performance.h"
#include "app/export/midi_file.h"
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
    // Plain strokes play at 0.8 of the full velocities.
    const std::vector<DrumStroke> expected = {
        {0, 1, 42, 80},   {0, 1, 36, 102},   {1, 2, 42, 56},   {4, 5, 38, 96},   {4, 5, 36, 102},
        {16, 17, 42, 72}, {16, 17, 36, 102}, {17, 18, 42, 56}, {20, 21, 38, 96}, {20, 21, 36, 102},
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
    EXPECT_EQ(PlayedStrokes(bar, 1, kickOnly), (std::vector<DrumStroke>{{0, 1, 36, 102}}));
}

// Every drum beyond the three plays its own General MIDI note, an accent at full velocity
// and a ghost well below a normal stroke.
TEST(PlayedStrokes, EveryDrumAndArticulationHasItsNoteAndVelocity) {
    Bar bar;
    const auto strike = [&bar](Drum drum, std::size_t slot, Hit hit) {
        bar.hits[DrumIndex(drum)][slot] = hit;
    };
    strike(Drum::hihatOpen, 0, Hit::accent);
    strike(Drum::hihatFoot, 1, Hit::normal);
    strike(Drum::crossStick, 2, Hit::normal);
    strike(Drum::ride, 3, Hit::normal);
    strike(Drum::rideBell, 4, Hit::accent);
    strike(Drum::crash, 5, Hit::accent);
    strike(Drum::highTom, 6, Hit::ghost);
    strike(Drum::midTom, 7, Hit::normal);
    strike(Drum::floorTom, 8, Hit::normal);
    strike(Drum::snare, 9, Hit::ghost);
    const std::vector<DrumVoice> kit = {
        {64, 46, {100}}, {65, 44, {100}}, {66, 37, {100}}, {67, 51, {100}}, {68, 53, {100}},
        {69, 49, {100}}, {72, 50, {100}}, {73, 47, {100}}, {74, 43, {100}}, {61, 38, {100}}};
    const std::vector<DrumStroke> strokes = PlayedStrokes(bar, 1, kit);
    const std::vector<DrumStroke> expected = {
        {0, 1, 46, 100}, {1, 2, 44, 80}, {2, 3, 37, 80}, {3, 4, 51, 80}, {4, 5, 53, 100},
        {5, 6, 49, 100}, {6, 7, 50, 35}, {7, 8, 47, 80}, {8, 9, 43, 80}, {9, 10, 38, 35},
    };
    EXPECT_EQ(strokes, expected);
}

// A triplet beat beside a straight one: its notes at exactly 0, 1/3 and 2/3 of its beat, each
// lasting to the next, never swung, while the straight beat swings; in the MIDI file the
// thirds fall on whole ticks (480 per quarter: 160 a triplet eighth).
TEST(PlayedStrokes, TripletBeatsKeepTheirThirdsBesideSwungBeats) {
    const Bar bar = BarFromOnsets({"x-x-", "xxx", "----", "----"}, {"----", "---", "----", "----"},
                                  {"----", "---", "----", "----"});
    const std::vector<DrumVoice> hats = {{62, 42, {100}}, {63, 42, {100}}};
    const std::vector<DrumStroke> strokes = PlayedStrokes(bar, 2, hats, 2.0 / 3.0);
    const std::vector<std::pair<float, float>> expected = {
        {0.0f, 8.0f / 3.0f / 2.0f},
        {8.0f / 3.0f, 10.0f / 3.0f}, // swung eighths
        {4.0f, 16.0f / 3.0f},
        {16.0f / 3.0f, 20.0f / 3.0f},
        {20.0f / 3.0f, 8.0f},
        {16.0f, 16.0f + 4.0f / 3.0f},
        {16.0f + 8.0f / 3.0f, 16.0f + 10.0f / 3.0f},
        {20.0f, 20.0f + 4.0f / 3.0f},
        {20.0f + 4.0f / 3.0f, 20.0f + 8.0f / 3.0f},
        {20.0f + 8.0f / 3.0f, 24.0f},
    };
    ASSERT_EQ(strokes.size(), expected.size());
    for (std::size_t i = 0; i < strokes.size(); ++i) {
        EXPECT_NEAR(strokes[i].start, expected[i].first, 1e-5) << i;
        EXPECT_NEAR(strokes[i].end, expected[i].second, 1e-5) << i;
    }
    std::vector<std::uint32_t> onTicks;
    const std::string file = DrumMidiFile(strokes, {"Triplets", 100.0, 2});
    // The drum track: after "MTrk" and its length, delta-time events; note-ons are 0x99.
    const std::size_t track = file.find("MTrk", file.find("MTrk") + 4) + 8;
    std::uint32_t tick = 0;
    for (std::size_t at = track; at < file.size();) {
        std::uint32_t delta = 0;
        std::uint8_t byte = 0;
        do {
            byte = static_cast<std::uint8_t>(file[at++]);
            delta = (delta << 7U) | (byte & 0x7FU);
        } while ((byte & 0x80U) != 0);
        tick += delta;
        const auto status = static_cast<std::uint8_t>(file[at]);
        if (status == 0xFF) {
            at += 3 + static_cast<std::uint8_t>(file[at + 2]);
            continue;
        }
        if (status == 0x99) {
            onTicks.push_back(tick);
        }
        at += 3;
    }
    EXPECT_EQ(onTicks,
              (std::vector<std::uint32_t>{0, 320, 480, 640, 800, 1920, 2240, 2400, 2560, 2720}));
}

} // namespace
} // namespace tamboro
