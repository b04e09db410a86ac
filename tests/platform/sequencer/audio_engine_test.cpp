// Behaviour of the engine through its main-thread handles, rendered offline.

#include "platform/log.h"
#include "platform/sequencer/audio_engine.h"
#include "platform/sequencer/loudness.h"
#include "tests/platform/sequencer/sequencer_test_kit.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace tamboro::platform {
namespace {

using testing::EventSamples;
using testing::SyntheticKit;

constexpr int kRate = 48000;
// 24000 frames, so a sixteenth is 6000 and a bar of four beats 96000. These are whole numbers,
// which lets the tests compare event samples exactly.
constexpr std::int64_t kBeat = kRate / 2; // frames per beat at 120 bpm

// Drives two sequencers on one clock without an audio device. Changes made through the handles are
// staged and take effect at the next render, so a test sets everything up, renders a number of
// frames, then reads the event log or the samples. After a reset the clock starts at beat -1,
// which is why the expected positions begin one kBeat late.
class EngineTest : public ::testing::Test {
protected:
    // Must stay declared before the two references, which are initialised from it.
    OfflineAudio audio{SyntheticKit(kRate), 256};
    StepSequencer& drums = *audio.Sequencer("drums");
    StepSequencer& clicks = *audio.Sequencer("quarter");

    // Fills the 16-step bar, one note per step. Each note ends two steps after its start, so
    // neighbours overlap and the last one ends at 17, past the loop. A failed ASSERT leaves only
    // this helper, not the calling test.
    void AddEverySixteenth(int key) {
        for (int step = 0; step < 16; ++step) {
            ASSERT_TRUE(drums.AddNote(key, static_cast<float>(step), step + 2.0f, 1.0f));
        }
    }
    // Keys of the events at or after the given sample, in log order.
    std::vector<int> KeysFrom(std::int64_t sample) const {
        std::vector<int> keys;
        for (const NoteEvent& event : audio.Events()) {
            if (event.sample >= sample) {
                keys.push_back(event.key);
            }
        }
        return keys;
    }
};

TEST_F(EngineTest, ResetRestartsTheBeatAtMinusOne) {
    audio.RenderFrames(10000);
    EXPECT_NEAR(audio.Clock().BeatTime(), -1.0 + 10000.0 / kBeat, 1e-12);
    audio.Clock().Reset();
    EXPECT_EQ(audio.Clock().BeatTime(), -1.0) << "reads -1 as soon as the reset is staged";
    // Rendering zero frames must leave the beat where the reset put it.
    audio.RenderFrames(0);
    EXPECT_EQ(audio.Clock().BeatTime(), -1.0);
    audio.RenderFrames(kBeat);
    EXPECT_EQ(audio.Clock().BeatTime(), 0.0);
}

TEST_F(EngineTest, NothingPlaysBeforeBeatZeroAndTheFirstNoteStartsOneBeatAfterTheReset) {
    drums.AddNote(60, 0.0f, 2.0f, 1.0f);
    drums.SetEnabled(true);
    // An odd number of frames puts the reset off any beat or sixteenth, so the expected sample,
    // 12345 + 24000 = 36345, can only come from counting from the reset. The three beats that
    // follow end before the loop repeats at beat 4.
    audio.RenderFrames(12345);
    audio.Clock().Reset();
    audio.RenderFrames(3 * kBeat);
    EXPECT_EQ(EventSamples(audio.Events()), (std::vector<std::int64_t>{12345 + kBeat}));
}

TEST_F(EngineTest, DisabledSequencerIsSilent) {
    // The drums get notes but are not enabled, so silence here shows that having notes is not
    // enough to play.
    AddEverySixteenth(60);
    clicks.SetEnabled(false);
    audio.Clock().Reset();
    audio.RenderFrames(9 * kBeat);
    EXPECT_TRUE(audio.Events().empty());
    EXPECT_TRUE(std::all_of(audio.Audio().begin(), audio.Audio().end(),
                            [](float sample) { return sample == 0.0f; }));
}

TEST_F(EngineTest, DisablingFadesRingingNotesWithinTenMilliseconds) {
    OfflineAudio longStrokes(SyntheticKit(kRate, kRate, 0.25f), 256); // one-second strokes
    StepSequencer& sequencer = *longStrokes.Sequencer("drums");
    sequencer.AddNote(60, 0.0f, 1.0f, 1.0f);
    sequencer.SetEnabled(true);
    longStrokes.Clock().Reset();
    // Stops 1000 frames into a stroke of 48000, so the note is certainly still ringing when the
    // sequencer is disabled.
    longStrokes.RenderFrames(kBeat + 1000);
    // Drops what was rendered so far, which makes tail[0] the first sample after the disable.
    longStrokes.ClearAudio();
    sequencer.SetEnabled(false);
    longStrokes.RenderFrames(kRate / 10);
    const std::vector<float>& tail = longStrokes.Audio();
    EXPECT_GT(std::fabs(tail[0]), 0.17f) << "fades, does not cut (0.25 at -3 dB, centred)";
    // The output is interleaved stereo: 10 ms are 480 frames, or 960 floats.
    const std::size_t tenMs = 2 * kRate / 100;
    EXPECT_TRUE(std::all_of(tail.begin() + static_cast<std::ptrdiff_t>(tenMs), tail.end(),
                            [](float sample) { return sample == 0.0f; }));
}

TEST_F(EngineTest, SixteenStepLoopRepeatsEveryBar) {
    AddEverySixteenth(61);
    drums.SetEnabled(true);
    audio.Clock().Reset();
    // One lead-in beat and five bars. The first note of the sixth bar would fall exactly on the
    // end of the render and is not included, which leaves 80 events.
    audio.RenderFrames(kBeat + 5 * 4 * kBeat);
    const std::vector<NoteEvent>& events = audio.Events();
    ASSERT_EQ(events.size(), 5U * 16U);
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].sample, kBeat + static_cast<std::int64_t>(i) * kBeat / 4) << i;
    }
}

TEST_F(EngineTest, ClickSequencerLoopsOnTheSameClock) {
    clicks.SetEnabled(true);
    drums.AddNote(60, 0.0f, 2.0f, 1.0f);
    drums.SetEnabled(true);
    audio.Clock().Reset();
    // Two bars after the lead-in: a click on each of the eight beats and a kick at the start of
    // each bar, at frames 24000 and 120000. Key 70 tells the clicks from the kicks.
    audio.RenderFrames(kBeat + 8 * kBeat);
    std::vector<std::int64_t> clickSamples;
    std::vector<std::int64_t> kickSamples;
    for (const NoteEvent& event : audio.Events()) {
        (event.key == 70 ? clickSamples : kickSamples).push_back(event.sample);
    }
    ASSERT_EQ(clickSamples.size(), 8U);
    for (std::size_t i = 0; i < clickSamples.size(); ++i) {
        EXPECT_EQ(clickSamples[i], kBeat + static_cast<std::int64_t>(i) * kBeat);
    }
    EXPECT_EQ(kickSamples, (std::vector<std::int64_t>{kBeat, 5 * kBeat}))
        << "the bar's first click and kick share one sample";
}

TEST_F(EngineTest, ReplacedNotesTakeEffectAtOnceAndWhole) {
    AddEverySixteenth(60);
    drums.SetEnabled(true);
    audio.Clock().Reset();
    // 24000 + 36000 + 100 = 60100. Seven notes have started by then, so nine of this bar are left.
    const std::int64_t change = kBeat + 6 * kBeat / 4 + 100; // just after the 7th sixteenth
    audio.RenderFrames(change);
    // No render may come between the clear and the new notes: both then reach the engine together,
    // and the next sixteenth, at frame 66000, already plays key 61.
    drums.Clear();
    AddEverySixteenth(61);
    audio.RenderFrames(kBeat + 8 * kBeat - change);

    for (const NoteEvent& event : audio.Events()) {
        EXPECT_EQ(event.key, event.sample < change ? 60 : 61) << event.sample;
    }
    const std::vector<int> after = KeysFrom(change);
    EXPECT_EQ(after.size(), 16U + 9U) << "rest of the bar and the next, nothing missing";
    EXPECT_EQ(audio.Events()[7].sample, kBeat + 7 * kBeat / 4);
}

TEST_F(EngineTest, ChangesStagedInOneFrameApplyAtOneSample) {
    AddEverySixteenth(60);
    // The render ahead of the reset moves it to frame 777, so both first events must land on
    // 24777.
    audio.RenderFrames(777);
    // What starting playback does: reset, enable drums and click together.
    audio.Clock().Reset();
    drums.SetEnabled(true);
    clicks.SetEnabled(true);
    audio.RenderFrames(2 * kBeat);
    ASSERT_GE(audio.Events().size(), 2U);
    EXPECT_EQ(audio.Events()[0].sample, 777 + kBeat);
    EXPECT_EQ(audio.Events()[1].sample, 777 + kBeat);
}

// A silent note still appears in the event log, so the log shows what was scheduled, not what can
// be heard.
TEST_F(EngineTest, ZeroVelocityIsScheduledButSilent) {
    drums.AddNote(60, 0.0f, 1.0f, 0.0f);
    drums.SetEnabled(true);
    audio.Clock().Reset();
    audio.RenderFrames(2 * kBeat);
    EXPECT_EQ(audio.Events().size(), 1U);
    EXPECT_TRUE(std::all_of(audio.Audio().begin(), audio.Audio().end(),
                            [](float sample) { return sample == 0.0f; }));
}

// Each step is worth 800.8 frames. Dropping the fraction every time would give 4800000 frames
// after 6000 steps, 4805 short of the expected total.
TEST_F(EngineTest, AdvanceSecondsCarriesFractionsSoNoDriftAccumulates) {
    for (int frame = 0; frame < 6000; ++frame) {
        audio.AdvanceSeconds(1.0 / 59.94);
    }
    EXPECT_EQ(audio.FramesRendered(), std::llround(6000.0 / 59.94 * kRate));
}

TEST_F(EngineTest, EventLogTextNamesSequencerAndKey) {
    drums.AddNote(61, 0.0f, 1.0f, 1.0f);
    drums.SetEnabled(true);
    audio.Clock().Reset();
    // The note starts on frame 24000, which is rendered only if one frame more than the beat is
    // asked for. The log line gives sample, seconds, sequencer, key and velocity.
    audio.RenderFrames(kBeat + 1);
    EXPECT_EQ(audio.EventLogText(), "24000 0.500000 drums 61 1.000\n");
}

// A kick whose three layers are flat strokes of different levels (0.1, 0.2, 0.3), so the
// output tells which layer played.
AudioKit LayeredKit() {
    AudioKit kit = SyntheticKit(kRate);
    // Edits a copy of the bank and then points the kit at it, so the bank the kit came with stays
    // unchanged.
    auto bank = std::make_shared<SoundBank>(*kit.bank);
    BankSound kick = *bank->Find(60);
    kick.layers.clear();
    for (const int velocity : {40, 80, 120}) {
        // Gives 0.1, 0.2 and 0.3 for 40, 80 and 120. The strokes are constant, so a single output
        // sample is enough to tell the layer.
        const float level = static_cast<float>(velocity) / 400.0f;
        kick.layers.push_back(SoundLayer{velocity, {SoundSample{std::vector<float>(64, level)}}});
    }
    bank->Add(kick);
    kit.bank = bank;
    return kit;
}

TEST(VelocityLayers, TheLayerNearestToTheNotesVelocityPlays) {
    struct Case {
        float velocity;
        int layer; ///< MIDI velocity of the layer expected
    };
    // Velocity × 127: 12.7, 57.2, 63.5, 60 (a tie between 40 and 80), 100 (a tie between 80
    // and 120), 101.6, 127.
    const Case cases[] = {
        {0.1f, 40},  {0.45f, 40}, {0.5f, 80}, {60.0f / 127.0f, 80}, {100.0f / 127.0f, 120},
        {0.8f, 120}, {1.0f, 120}};
    for (const Case& c : cases) {
        OfflineAudio audio(LayeredKit(), 256);
        StepSequencer& drums = *audio.Sequencer("drums");
        drums.AddNote(60, 0.0f, 1.0f, c.velocity);
        drums.SetEnabled(true);
        audio.Clock().Reset();
        audio.RenderFrames(kBeat + 1);
        // Index 2 × kBeat is the left sample of the note's first frame. Dividing by the pan and
        // velocity gains leaves the layer's own level: velocity 0.5 is 63.5, nearer to 80 than to
        // 40, and should give 0.2.
        const float played =
            audio.Audio()[2 * kBeat] / (PanFor(0.0f).left * VelocityGain(c.velocity, 2.0f));
        EXPECT_NEAR(played, static_cast<float>(c.layer) / 400.0f, 1e-5f)
            << "velocity " << c.velocity;
    }
}

// Loudness of each key of the shipped kit against its velocity: every stroke has the same
// loudness, so the level follows the kit map's curve across the layer changes.
TEST(VelocityCurve, ASofterNoteIsAlwaysQuieterByTheCurve) {
    const AudioKit kit = testing::ShippedKit(kRate);
    for (const KitSound& sound : kit.map.sounds) {
        // Lets the first, softest velocity pass the comparison, as it has nothing before it.
        double previous = -INFINITY;
        double loudest = 0.0;
        // Velocities from 0.1 to 1.0 in steps of 0.05, fine enough to compare levels on both sides
        // of a layer change.
        for (int step = 2; step <= 20; ++step) {
            const float velocity = static_cast<float>(step) / 20.0f;
            // A new engine for each velocity keeps the tail of the previous stroke out of the
            // measurement.
            OfflineAudio audio(kit, 256);
            StepSequencer& drums = *audio.Sequencer("drums");
            drums.AddNote(sound.key, 0.0f, 1.0f, velocity);
            drums.SetEnabled(true);
            audio.Clock().Reset();
            audio.RenderFrames(kBeat + static_cast<std::int64_t>(0.4 * kRate));
            const std::vector<float>& out = audio.Audio();
            // Skips the silent lead-in beat and measures the 0.4 seconds from the start of the
            // stroke, which ends long before the loop repeats.
            const double loudness =
                StereoLoudness(std::span<const float>(out).subspan(2 * kBeat), kRate);
            EXPECT_GT(loudness, previous) << sound.name << " at velocity " << velocity;
            previous = loudness;
            if (step == 20) {
                loudest = loudness;
            }
        }
        // Back down the scale: at half velocity the square law is 12 dB down.
        OfflineAudio audio(kit, 256);
        StepSequencer& drums = *audio.Sequencer("drums");
        drums.AddNote(sound.key, 0.0f, 1.0f, 0.5f);
        drums.SetEnabled(true);
        audio.Clock().Reset();
        audio.RenderFrames(kBeat + static_cast<std::int64_t>(0.4 * kRate));
        const double half =
            StereoLoudness(std::span<const float>(audio.Audio()).subspan(2 * kBeat), kRate);
        // The same as 20 × log10(2) × exponent: 12.04 dB for an exponent of 2, 6.02 for 1.
        EXPECT_NEAR(loudest - half, 40.0 * std::log10(2.0) * sound.velocityExponent / 2.0, 0.05)
            << sound.name;
    }
}

TEST(AudioSystemQueue, FullQueueKeepsChangesStagedAndMergesThem) {
    const AudioKit kit = SyntheticKit(kRate);
    // Two flushes without processing fill this queue. The third tempo then stays staged and the
    // fourth overwrites it, so once there is room a single change to 140 is sent and 130 is
    // dropped.
    AudioSystem system(kit.map, kit.bank, EngineOptions{.queueCapacity = 2}, BeatReadout::Exact);
    LogCapture log;
    system.Clock().SetTempo(100.0);
    EXPECT_TRUE(system.Flush());
    system.Clock().SetTempo(110.0);
    EXPECT_TRUE(system.Flush());
    system.Clock().SetTempo(130.0);
    EXPECT_FALSE(system.Flush());
    system.Clock().SetTempo(140.0);
    EXPECT_FALSE(system.Flush());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1U) << "one warning per stall";
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "command queue is full"));

    std::vector<float> block(512);
    // Processing empties the queue. The engine ends up at 110, the last tempo that was queued,
    // because the later ones were still staged.
    system.Engine().Process(block, 0);
    EXPECT_EQ(system.Statistics().tempo, 110.0);
    EXPECT_TRUE(system.Flush());
    system.Engine().Process(block, 0);
    EXPECT_EQ(system.Statistics().tempo, 140.0);
}

TEST(StepSequencerChecks, InvalidNotesAreLoggedAndIgnored) {
    struct Case {
        int key;
        float step;
        float end;
        float velocity;
        const char* logged;
    };
    // The start step must be below 16, with 16 itself refused, while the end step only has to be
    // finite. The NaN rows matter because NaN fails every ordering comparison, so a check written
    // as below 0 or at least 16 would let it through.
    const Case cases[] = {
        {128, 0.0f, 1.0f, 1.0f, "key [128] is outside 0..127"},
        {-1, 0.0f, 1.0f, 1.0f, "key [-1] is outside 0..127"},
        {60, 16.0f, 17.0f, 1.0f, "start step [16] is outside 0..16"},
        {60, -0.5f, 1.0f, 1.0f, "start step [-0.5] is outside"},
        {60, NAN, 1.0f, 1.0f, "start step [nan]"},
        {60, 1.0f, INFINITY, 1.0f, "end step [inf] is not a number"},
        {60, 1.0f, 2.0f, NAN, "velocity is not a number"},
    };
    const AudioKit kit = SyntheticKit(kRate);
    // Built directly, without an audio system; the bit set marks the keys that have a sound, here
    // only 60.
    StepSequencer drums(0, kit.map.sequencers[0], std::bitset<128>().set(60));
    for (const Case& c : cases) {
        // A new capture for each case, so a message from an earlier row cannot satisfy this one.
        LogCapture log;
        EXPECT_FALSE(drums.AddNote(c.key, c.step, c.end, c.velocity)) << c.logged;
        EXPECT_TRUE(log.Contains(LogLevel::Warning, c.logged)) << c.logged;
    }
    EXPECT_TRUE(drums.Notes().Empty());
}

TEST(StepSequencerChecks, VelocityIsClampedAndUnmappedKeysWarn) {
    const AudioKit kit = SyntheticKit(kRate);
    StepSequencer drums(0, kit.map.sequencers[0], std::bitset<128>().set(60));
    LogCapture log;
    // A velocity of 3 is lowered to 1 and an end past the loop is accepted, both without a
    // warning. The unmapped key 99 further down is also accepted, but logged.
    EXPECT_TRUE(drums.AddNote(60, 15.5f, 17.5f, 3.0f));
    EXPECT_EQ(drums.Notes()[0].velocity, 1.0f);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_TRUE(drums.AddNote(99, 1.0f, 2.0f, 1.0f));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "key [99] has no sound in the kit map"));
}

TEST(StepSequencerChecks, AFullSequencerRefusesTheNextNote) {
    const AudioKit kit = SyntheticKit(kRate);
    StepSequencer drums(0, kit.map.sequencers[0], std::bitset<128>().set(60));
    for (int i = 0; i < kMaxNotesPerSequencer; ++i) {
        // Wrapping at 16 puts several identical notes on each step, so duplicates count towards
        // the limit. An end step before the start is accepted too.
        ASSERT_TRUE(drums.AddNote(60, static_cast<float>(i % 16), 1.0f, 1.0f));
    }
    LogCapture log;
    EXPECT_FALSE(drums.AddNote(60, 0.0f, 1.0f, 1.0f));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "holds at most 64 notes"));
}

TEST(TempoClockChecks, OutOfRangeTemposAreIgnored) {
    const AudioKit kit = SyntheticKit(kRate);
    AudioSystem system(kit.map, kit.bank, EngineOptions{}, BeatReadout::Exact);
    // The bounds 5 and 400 are themselves valid, as the second loop shows. This loop has to run
    // first, since it expects the initial 120 to survive each refusal. The cast makes NAN a double
    // like the rest of the list, which the deduced list type requires.
    for (const double bpm : {0.0, -10.0, 4.99, 400.01, static_cast<double>(NAN)}) {
        LogCapture log;
        EXPECT_FALSE(system.Clock().SetTempo(bpm)) << bpm;
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "tempo clock: tempo [")) << bpm;
        EXPECT_EQ(system.Clock().Tempo(), 120.0);
    }
    for (const double bpm : {5.0, 400.0}) {
        EXPECT_TRUE(system.Clock().SetTempo(bpm)) << bpm;
        EXPECT_EQ(system.Clock().Tempo(), bpm);
    }
}

} // namespace
} // namespace tamboro::platform
