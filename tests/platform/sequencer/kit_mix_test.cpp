// The shipped kit as it sounds in the mix: measured on renders of the real sequencers
// (kit map, default SoundFont, synthesised clicks).

#include "platform/sequencer/loudness.h"
#include "tests/platform/sequencer/sequencer_test_kit.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <span>

namespace tamboro::platform {
namespace {

using testing::PanDb;
using testing::PeakDbfs;

constexpr int kRate = 48000;

const AudioKit& Kit() {
    static const AudioKit kit = testing::ShippedKit(kRate);
    return kit;
}

/// Renders `beats` clock beats after a reset at `tempo` with the named sequencers enabled.
std::unique_ptr<OfflineAudio> Render(std::initializer_list<const char*> sequencers, double tempo,
                                     double beats,
                                     const std::function<void(StepSequencer&)>& drums = {}) {
    auto audio = std::make_unique<OfflineAudio>(Kit(), 256);
    if (drums) {
        drums(*audio->Sequencer("drums"));
    }
    for (const char* name : sequencers) {
        audio->Sequencer(name)->SetEnabled(true);
    }
    audio->Clock().SetTempo(tempo);
    audio->Clock().Reset();
    audio->RenderFrames(std::llround((1.0 + beats) * 60.0 / tempo * kRate));
    return audio;
}

/// The stereo output from the start of `event` for `seconds`.
std::vector<float> StrokeAt(const OfflineAudio& audio, const NoteEvent& event, double seconds) {
    const auto from = static_cast<std::size_t>(2 * event.sample);
    const auto count = std::min(static_cast<std::size_t>(2 * std::llround(seconds * kRate)),
                                audio.Audio().size() - from);
    return std::vector<float>(audio.Audio().begin() + static_cast<std::ptrdiff_t>(from),
                              audio.Audio().begin() + static_cast<std::ptrdiff_t>(from + count));
}

double RmsDb(const std::vector<float>& stereo) {
    double energy = 0.0;
    for (const float sample : stereo) {
        energy += static_cast<double>(sample) * sample;
    }
    return 10.0 * std::log10(energy / static_cast<double>(stereo.size()));
}

/// Zero crossings per second of the left channel: the pitch a click is heard at.
double CrossingRate(const std::vector<float>& stereo) {
    int crossings = 0;
    for (std::size_t i = 2; i < stereo.size(); i += 2) {
        crossings += (stereo[i - 2] < 0.0f) != (stereo[i] < 0.0f) ? 1 : 0;
    }
    return crossings / (static_cast<double>(stereo.size() / 2) / kRate) / 2.0;
}

// One bar of quarter clicks at 60 per minute: the first is the accent.
TEST(KitMix, TheAccentIsAtLeastSixDecibelsLouderAndHigherThanTheBeatClicks) {
    const auto audio = Render({"quarter"}, 60.0, 4.0);
    ASSERT_EQ(audio->Events().size(), 4U);
    const std::vector<float> accent = StrokeAt(*audio, audio->Events()[0], 0.05);
    for (std::size_t i = 1; i < 4; ++i) {
        const std::vector<float> beat = StrokeAt(*audio, audio->Events()[i], 0.05);
        EXPECT_GE(PeakDbfs(accent) - PeakDbfs(beat), 6.0) << "peak, click " << i;
        EXPECT_GE(RmsDb(accent) - RmsDb(beat), 6.0) << "50 ms RMS, click " << i;
        EXPECT_GT(CrossingRate(accent), 1.3 * CrossingRate(beat)) << "pitch, click " << i;
    }
}

TEST(KitMix, SubdivisionClicksAreSofterThanTheBeats) {
    for (const char* sequencer : {"eighth", "sixteenth"}) {
        const auto audio = Render({sequencer}, 60.0, 4.0);
        const int perBeat = audio->Sequencer(sequencer)->StepsPerBeat();
        double softestBeat = 0.0;
        double loudestSubdivision = -200.0;
        for (std::size_t i = 1; i < audio->Events().size(); ++i) { // the accent aside
            const double peak = PeakDbfs(StrokeAt(*audio, audio->Events()[i], 0.05));
            if (i % static_cast<std::size_t>(perBeat) == 0) {
                softestBeat = std::min(softestBeat, peak);
            } else {
                loudestSubdivision = std::max(loudestSubdivision, peak);
            }
        }
        EXPECT_LE(loudestSubdivision, softestBeat - 2.0) << sequencer;
    }
}

TEST(KitMix, TheClickIsCentred) {
    const auto audio = Render({"sixteenth"}, 100.0, 8.0);
    EXPECT_NEAR(PanDb(audio->Audio()), 0.0, 0.01);
}

// As the drummer sits: kick in the middle, snare a little and hi-hat further to the left.
TEST(KitMix, TheKitIsPlacedAsTheDrummerHearsIt) {
    const auto panOf = [](int key) {
        const auto audio = Render({}, 60.0, 2.0, [key](StepSequencer& drums) {
            drums.AddNote(key, 0.0f, 1.0f, 1.0f);
            drums.SetEnabled(true);
        });
        return PanDb(audio->Audio());
    };
    EXPECT_NEAR(panOf(60), 0.0, 0.01) << "kick";
    const double snare = panOf(61);
    const double hat = panOf(62);
    EXPECT_LT(snare, 0.0);
    EXPECT_GT(snare, -3.0);
    EXPECT_LT(hat, snare);
    EXPECT_GT(hat, -6.0) << "not in one ear";
    EXPECT_NEAR(panOf(63), hat, 0.01) << "both hi-hat keys are one hi-hat";
}

// Sixteen hi-hats as the sound player writes them: key 62 on the even steps, 63 on the odd.
TEST(KitMix, OddHiHatsAreSofterThanEvenOnes) {
    const auto audio = Render({}, 90.0, 8.0, [](StepSequencer& drums) {
        for (int step = 0; step < 16; ++step) {
            drums.AddNote(62 + step % 2, static_cast<float>(step), step + 2.0f, 1.0f);
        }
        drums.SetEnabled(true);
    });
    ASSERT_EQ(audio->Events().size(), 32U);
    double even = 0.0;
    double odd = 0.0;
    for (const NoteEvent& event : audio->Events()) {
        const std::vector<float> stroke = StrokeAt(*audio, event, 60.0 / 90.0 / 4.0);
        (event.key == 62 ? even : odd) += StereoLoudness(stroke, kRate) / 16.0;
        EXPECT_LT(PeakDbfs(stroke), PeakDbfs(StrokeAt(*audio, audio->Events()[0], 0.1)) +
                                        (event.key == 62 ? 0.5 : -1.0))
            << "step at " << event.sample;
    }
    EXPECT_LE(odd, even - 2.0);
    EXPECT_GE(odd, even - 6.0) << "still a hi-hat pattern, not an accent and a ghost";
}

// The loudest bar the catalogue's patterns make (the busiest beats of its swing groove,
// every beat): kick and snare together on the beat and on the sixteenth before it, a
// hi-hat on every sixteenth and the sixteenth clicks, so two kicks and two snares ring
// into the accent. Its peak sits near -3 dBFS, a decibel below the limiter's knee.
TEST(KitMix, ABusyBarPeaksNearMinusThreeDecibelsWithoutTheLimiter) {
    const auto busyBar = [](StepSequencer& drums) {
        for (int step = 0; step < 16; ++step) {
            const auto at = static_cast<float>(step);
            drums.AddNote(62 + step % 2, at, at + 2.0f, 1.0f);
            if (step % 4 == 0 || step % 4 == 3) {
                drums.AddNote(60, at, at + 2.0f, 1.0f);
                drums.AddNote(61, at, at + 2.0f, 1.0f);
            }
        }
        drums.SetEnabled(true);
    };
    for (const double tempo : {126.0, 100.0, 60.0}) {
        const auto audio = Render({"sixteenth"}, tempo, 8.0, busyBar);
        const double peak = PeakDbfs(audio->Audio());
        EXPECT_GT(peak, -4.0) << tempo;
        EXPECT_LT(peak, -2.5) << tempo;
        EXPECT_EQ(audio->System().Statistics().limitedSamples, 0U) << tempo;
    }
}

} // namespace
} // namespace tamboro::platform
