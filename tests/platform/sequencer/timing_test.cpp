// Onset timing of the step sequencers: every note must start on its exact sample,
// whatever the sample rate, block size and tempo.

#include "tests/platform/sequencer/sequencer_test_kit.h"

#include <cmath>
#include <gtest/gtest.h>
#include <tuple>

namespace tamboro::platform {
namespace {

using testing::EventSamples;
using testing::OnsetsAfterSilence;
using testing::SyntheticKit;

struct PatternNote {
    int key;
    float step;
};

// Spread over the bar, with two starts between steps.
constexpr PatternNote kPattern[] = {{60, 0.0f},  {62, 3.0f},   {61, 6.5f},
                                    {63, 10.0f}, {60, 13.25f}, {62, 15.0f}};
constexpr int kBars = 3;

void LoadPattern(StepSequencer& drums) {
    drums.Clear();
    for (const PatternNote& note : kPattern) {
        ASSERT_TRUE(drums.AddNote(note.key, note.step, note.step + 2.0f, 1.0f));
    }
    drums.SetEnabled(true);
}

/// The sample of a note at `beat` after a reset at sample 0.
std::int64_t ExpectedOnset(double beat, double tempo, int rate) {
    return std::llround((beat + 1.0) * 60.0 / tempo * rate);
}

std::vector<std::int64_t> ExpectedPatternOnsets(double tempo, int rate) {
    std::vector<std::int64_t> onsets;
    for (int bar = 0; bar < kBars; ++bar) {
        for (const PatternNote& note : kPattern) {
            onsets.push_back(ExpectedOnset(bar * 4.0 + note.step / 4.0, tempo, rate));
        }
    }
    return onsets;
}

class OnsetTimingTest : public ::testing::TestWithParam<std::tuple<int, int, double>> {
protected:
    int Rate() const { return std::get<0>(GetParam()); }
    int Block() const { return std::get<1>(GetParam()); }
    double Tempo() const { return std::get<2>(GetParam()); }
};

TEST_P(OnsetTimingTest, NotesStartOnTheSampleNearestTheirBeat) {
    OfflineAudio audio(SyntheticKit(Rate()), Block());
    LoadPattern(*audio.Sequencer("drums"));
    audio.Clock().SetTempo(Tempo());
    audio.Clock().Reset();
    // One beat of count-in, then the bars.
    audio.RenderFrames(ExpectedOnset(kBars * 4.0, Tempo(), Rate()));

    const std::vector<std::int64_t> expected = ExpectedPatternOnsets(Tempo(), Rate());
    EXPECT_EQ(EventSamples(audio.Events()), expected);
    // The strokes start at their frame 0, so the audio shows the same samples.
    EXPECT_EQ(OnsetsAfterSilence(audio.Audio()), expected);
}

TEST_P(OnsetTimingTest, TempoChangeMidBlockKeepsTheBeatAndTimesLaterNotesFromIt) {
    const double before = Tempo();
    const double after = Tempo() * 1.37;
    OfflineAudio audio(SyntheticKit(Rate()), Block());
    LoadPattern(*audio.Sequencer("drums"));
    audio.Clock().SetTempo(before);
    audio.Clock().Reset();
    // Change in the middle of the first bar, off every block boundary.
    const std::int64_t change = ExpectedOnset(1.3, before, Rate()) + 3;
    audio.RenderFrames(change);
    const double beatAtChange = -1.0 + static_cast<double>(change) * before / (60.0 * Rate());
    EXPECT_NEAR(audio.Clock().BeatTime(), beatAtChange, 1e-9);

    audio.Clock().SetTempo(after);
    audio.RenderFrames(0);
    EXPECT_NEAR(audio.Clock().BeatTime(), beatAtChange, 1e-9) << "no jump, no reset";
    const std::int64_t more = 2 * Rate();
    audio.RenderFrames(more);
    EXPECT_NEAR(audio.Clock().BeatTime(),
                beatAtChange + static_cast<double>(more) * after / (60.0 * Rate()), 1e-9);

    std::vector<std::int64_t> expected;
    for (int bar = 0; bar < kBars; ++bar) {
        for (const PatternNote& note : kPattern) {
            const double beat = bar * 4.0 + note.step / 4.0;
            const std::int64_t onset =
                beat < beatAtChange
                    ? ExpectedOnset(beat, before, Rate())
                    : change + std::llround((beat - beatAtChange) * 60.0 / after * Rate());
            if (onset < change + more) {
                expected.push_back(onset);
            }
        }
    }
    EXPECT_EQ(EventSamples(audio.Events()), expected);
    EXPECT_EQ(OnsetsAfterSilence(audio.Audio()), expected);
}

// A change staged for the bar line at beat 4 (while bar 0 plays) takes effect on the
// sample of that beat however the blocks fall: bar 1's notes are timed from there at the
// new tempo, bar 0's at the old one.
TEST_P(OnsetTimingTest, TempoChangeAtABeatLandsOnThatBeatsSample) {
    const double before = Tempo();
    const double after = Tempo() * 0.83;
    OfflineAudio audio(SyntheticKit(Rate()), Block());
    LoadPattern(*audio.Sequencer("drums"));
    audio.Clock().SetTempo(before);
    audio.Clock().Reset();
    audio.RenderFrames(ExpectedOnset(1.7, before, Rate()));
    ASSERT_TRUE(audio.Clock().SetTempoAtBeat(after, 4.0));
    audio.RenderFrames(ExpectedOnset(4.0 * kBars, after, Rate()));

    const std::int64_t change = ExpectedOnset(4.0, before, Rate());
    std::vector<std::int64_t> expected;
    for (int bar = 0; bar < kBars; ++bar) {
        for (const PatternNote& note : kPattern) {
            const double beat = bar * 4.0 + note.step / 4.0;
            expected.push_back(beat < 4.0
                                   ? ExpectedOnset(beat, before, Rate())
                                   : change + std::llround((beat - 4.0) * 60.0 / after * Rate()));
        }
    }
    std::vector<std::int64_t> heard = EventSamples(audio.Events());
    ASSERT_GE(heard.size(), expected.size());
    heard.resize(expected.size());
    ASSERT_EQ(heard.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(static_cast<double>(heard[i]), static_cast<double>(expected[i]), 1.0)
            << "note " << i;
    }
    EXPECT_EQ(heard[std::size(kPattern)], change) << "bar 1 starts on the change's sample";
}

// The gate keeps the loops before its first bar and those of the gap silent, and leaves
// every other note on its sample.
TEST_P(OnsetTimingTest, GatedBarsAreSilentAndTheOthersExact) {
    OfflineAudio audio(SyntheticKit(Rate()), Block());
    StepSequencer& drums = *audio.Sequencer("drums");
    LoadPattern(drums);
    BarGate gate;
    gate.firstBar = 1;
    gate.gapFromBar = 1;
    gate.playBars = 1;
    gate.muteBars = 1;
    drums.SetGate(gate);
    audio.Clock().SetTempo(Tempo());
    audio.Clock().Reset();
    constexpr int kGatedBars = 5;
    audio.RenderFrames(ExpectedOnset(kGatedBars * 4.0, Tempo(), Rate()));
    std::vector<std::int64_t> expected;
    for (const int bar : {1, 3}) { // 0 before the first bar, 2 and 4 in the gap
        for (const PatternNote& note : kPattern) {
            expected.push_back(ExpectedOnset(bar * 4.0 + note.step / 4.0, Tempo(), Rate()));
        }
    }
    EXPECT_EQ(EventSamples(audio.Events()), expected);
}

// The lead-in plays the notes of the first beat once in the beat from -1, then the loops
// play as the gate says; a note past the first beat is not part of it.
TEST_P(OnsetTimingTest, TheLeadInPlaysTheFirstBeatOnceBeforeBeatZero) {
    OfflineAudio audio(SyntheticKit(Rate()), Block());
    StepSequencer& drums = *audio.Sequencer("drums");
    LoadPattern(drums);
    BarGate gate;
    gate.leadIn = true;
    gate.endBar = 1;
    drums.SetGate(gate);
    audio.Clock().SetTempo(Tempo());
    audio.Clock().Reset();
    audio.RenderFrames(ExpectedOnset(8.0, Tempo(), Rate()));
    // Steps 0 and 3 of the pattern lie in its first beat.
    std::vector<std::int64_t> expected = {ExpectedOnset(-1.0, Tempo(), Rate()),
                                          ExpectedOnset(-0.25, Tempo(), Rate())};
    for (const PatternNote& note : kPattern) {
        expected.push_back(ExpectedOnset(note.step / 4.0, Tempo(), Rate()));
    }
    EXPECT_EQ(EventSamples(audio.Events()), expected);

    // Without the lead-in the beat before 0 stays silent.
    gate.leadIn = false;
    drums.SetGate(gate);
    audio.Clock().Reset();
    const std::size_t before = audio.Events().size();
    audio.RenderFrames(ExpectedOnset(-0.01, Tempo(), Rate()));
    EXPECT_EQ(audio.Events().size(), before);
}

std::string TimingCaseName(const ::testing::TestParamInfo<OnsetTimingTest::ParamType>& info) {
    const auto [rate, block, tempo] = info.param;
    return std::to_string(rate) + "Hz_" + std::to_string(block) + "frames_" +
           std::to_string(static_cast<int>(tempo * 10)) + "decibpm";
}

INSTANTIATE_TEST_SUITE_P(RatesBlocksTempos, OnsetTimingTest,
                         ::testing::Combine(::testing::Values(44100, 48000, 96000),
                                            ::testing::Values(64, 256, 1024, 257),
                                            ::testing::Values(60.0, 97.5, 160.0)),
                         TimingCaseName);

TEST(OnsetTiming, HalfSampleOnsetsRoundUp) {
    // At 160 bpm and 44100 Hz a beat lasts 16537.5 samples: beat 0 falls on a half sample.
    OfflineAudio audio(SyntheticKit(44100), 256);
    StepSequencer& drums = *audio.Sequencer("drums");
    drums.AddNote(60, 0.0f, 1.0f, 1.0f);
    drums.SetEnabled(true);
    audio.Clock().SetTempo(160.0);
    audio.Clock().Reset();
    audio.RenderFrames(20000);
    ASSERT_EQ(audio.Events().size(), 1U);
    EXPECT_EQ(audio.Events()[0].sample, 16538);
}

TEST(OnsetTiming, RenderedAudioDoesNotDependOnTheBlockSize) {
    // The shipped kit: overlapping strokes, hi-hat chokes and round robin all in play.
    const AudioKit kit = testing::ShippedKit(48000);
    std::vector<float> reference;
    std::vector<NoteEvent> referenceEvents;
    for (const int block : {256, 1, 17, 1000, 4096}) {
        OfflineAudio audio(kit, block);
        StepSequencer& drums = *audio.Sequencer("drums");
        for (int step = 0; step < 16; ++step) {
            drums.AddNote(62 + step % 2, static_cast<float>(step), step + 2.0f, 1.0f);
            if (step % 8 == 4) {
                drums.AddNote(61, static_cast<float>(step), step + 2.0f, 1.0f);
            }
            if (step % 8 == 0 || step == 10) {
                drums.AddNote(60, static_cast<float>(step), step + 2.0f, 1.0f);
            }
        }
        drums.SetEnabled(true);
        audio.Sequencer("eighth")->SetEnabled(true);
        audio.Clock().SetTempo(133.0);
        audio.Clock().Reset();
        audio.RenderFrames(250000);
        if (reference.empty()) {
            reference = audio.Audio();
            referenceEvents = audio.Events();
            ASSERT_GT(referenceEvents.size(), 40U);
            continue;
        }
        EXPECT_EQ(audio.Events(), referenceEvents) << block << " frames per block";
        EXPECT_TRUE(audio.Audio() == reference) << block << " frames per block";
    }
}

TEST(OnsetTiming, EachShippedSoundStartsOnItsScheduledSample) {
    const AudioKit kit = testing::ShippedKit(48000);
    for (const KitSound& sound : kit.map.sounds) {
        OfflineAudio audio(kit, 256);
        StepSequencer& drums = *audio.Sequencer("drums");
        drums.AddNote(sound.key, 0.0f, 1.0f, 1.0f);
        drums.AddNote(sound.key, 12.5f, 13.5f, 0.5f);
        drums.SetEnabled(true);
        // Slow enough for the sound's natural decay (the kick's 2 s, a cymbal's longer ring)
        // to end before the second stroke, 3.125 beats later.
        const double tempo = std::min(67.0, 60.0 * 3.125 / (sound.seconds + 0.3));
        audio.Clock().SetTempo(tempo);
        audio.Clock().Reset();
        audio.RenderFrames(ExpectedOnset(4.0, tempo, 48000));
        const std::vector<std::int64_t> expected = {ExpectedOnset(0.0, tempo, 48000),
                                                    ExpectedOnset(3.125, tempo, 48000)};
        EXPECT_EQ(EventSamples(audio.Events()), expected) << sound.name;
        // A threshold near -90 dBFS (the trimmed attack is far above it at frame 0), after
        // at least 100 ms of silence.
        EXPECT_EQ(OnsetsAfterSilence(audio.Audio(), 3e-5f, 4800), expected) << sound.name;
    }
}

} // namespace
} // namespace tamboro::platform
