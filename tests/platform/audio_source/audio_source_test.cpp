// One-shot strokes through the sampler, and the audio-source component that plays them.

#include "platform/audio_source.h"
#include "platform/log.h"
#include "platform/sequencer.h"
#include "platform/sequencer/audio_engine.h"
#include "tests/platform/sequencer/sequencer_test_kit.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace tamboro::platform {
namespace {

using testing::OnsetsAfterSilence;
using testing::SyntheticKit;

constexpr int kRate = 48000;
// 48000 / 60 is exactly 800, so the integer division loses nothing and the audio does not drift
// from the 60 fps frame clock.
constexpr std::int64_t kFrameSamples = kRate / 60;
constexpr double kFrame = 1.0 / 60.0;

// Takes the largest absolute value over both channels together, and 0 for an empty buffer.
float Peak(const std::vector<float>& stereo) {
    float peak = 0.0f;
    for (const float sample : stereo) {
        peak = std::max(peak, std::fabs(sample));
    }
    return peak;
}

TEST(OneShot, StartsOnTheFirstSampleOfTheNextRenderWhateverTheBlockSize) {
    // The start at 777 is a multiple of none of these block sizes: with 64 it falls 9 samples
    // after the twelfth block's end at 768, and with 1000 it comes before a whole block. The
    // stroke must therefore follow the render position and not a block boundary.
    for (const int block : {64, 256, 1000}) {
        SCOPED_TRACE(block);
        OfflineAudio audio(SyntheticKit(kRate), block);
        audio.RenderFrames(777);
        ASSERT_TRUE(audio.System().PlayOneShot(61, 1.0f));
        audio.RenderFrames(2000);
        ASSERT_EQ(audio.Events().size(), 1u);
        EXPECT_EQ(audio.Events()[0], (NoteEvent{777, kOneShotSequencer, 61, 1.0f}));
        EXPECT_EQ(OnsetsAfterSilence(audio.Audio()), (std::vector<std::int64_t>{777}));
    }
}

TEST(OneShot, VolumeIsALinearGainOnTheLoudestLayer) {
    // Each call builds its own audio, so no earlier stroke can add to the peak being measured.
    const auto peakAt = [](float volume) {
        OfflineAudio audio(SyntheticKit(kRate), 256);
        audio.System().PlayOneShot(60, volume);
        audio.RenderFrames(256);
        return Peak(audio.Audio());
    };
    // The synthetic stroke's own level, master gain 1, centred (-3 dB on each channel).
    const float centred = PanFor(0.0f).left;
    EXPECT_FLOAT_EQ(peakAt(1.0f), 0.25f * centred);
    EXPECT_FLOAT_EQ(peakAt(0.5f), 0.125f * centred);
    EXPECT_FLOAT_EQ(peakAt(3.0f), 0.25f * centred) << "clamped to 1";
    EXPECT_EQ(peakAt(0.0f), 0.0f);
}

// A one-shot is a source of its own: a sequencer's hi-hat of the same choke group does not
// damp it, and disabling a sequencer does not fade it.
TEST(OneShot, NeitherChokedNorMutedBySequencers) {
    OfflineAudio audio(SyntheticKit(kRate, kRate), 256); // one-second strokes
    StepSequencer& drums = *audio.Sequencer("drums");
    drums.AddNote(62, 0.0f, 1.0f, 1.0f);
    drums.SetEnabled(true);
    audio.Clock().Reset();
    audio.System().PlayOneShot(63, 1.0f);
    // The hat starts at sample 24000, and the extra 100 samples let it sound, and so have its
    // chance to choke the one-shot, before the sequencer is disabled.
    audio.RenderFrames(kRate / 2 + 100); // the sequencer's hat starts at beat 0, 0.5 s in
    drums.SetEnabled(false);
    audio.RenderFrames(kRate / 10);
    // The one-shot's stroke falls linearly from 0.25 over one second; alone at 0.6 s.
    const std::size_t frame = static_cast<std::size_t>(kRate * 6 / 10);
    // The samples are interleaved, so 2 * frame is the left channel. At 0.6 s the stroke has 0.4
    // of its level left; a choke, a fade or a hat still sounding would move the value out of the
    // tolerance.
    EXPECT_NEAR(audio.Audio()[2 * frame], 0.25f * 0.4f * PanFor(0.0f).left, 1e-3f);
}

TEST(OneShot, RefusesUnknownKeysAndMoreThanABatchHolds) {
    OfflineAudio audio(SyntheticKit(kRate), 256);
    LogCapture log;
    EXPECT_FALSE(audio.System().PlayOneShot(99, 1.0f));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no sound for one-shot key 99"));
    // The refused key above took no place in the batch, since the full number is still accepted
    // after it.
    for (int i = 0; i < kMaxOneShotsPerBatch; ++i) {
        ASSERT_TRUE(audio.System().PlayOneShot(60, 0.1f));
    }
    EXPECT_FALSE(audio.System().PlayOneShot(60, 0.1f));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "one-shots in one frame"));
    // Rendering hands the batch to the engine and empties it. The events equal the accepted
    // strokes, so the refused one is not played late.
    audio.RenderFrames(256);
    EXPECT_EQ(audio.Events().size(), static_cast<std::size_t>(kMaxOneShotsPerBatch));
    EXPECT_TRUE(audio.System().PlayOneShot(60, 0.1f)) << "room again after the flush";
}

TEST(OneShot, SoundSecondsIsTheLongestStroke) {
    const AudioKit kit = SyntheticKit(kRate, 4800);
    AudioSystem system(kit.map, kit.bank, EngineOptions{}, BeatReadout::Exact);
    // 4800 samples at 48000 per second are 0.1 s, and a key without a sound gives 0 instead of an
    // error.
    EXPECT_DOUBLE_EQ(system.SoundSeconds(60), 0.1);
    EXPECT_EQ(system.SoundSeconds(99), 0.0);
}

// The component, stepped with the frame clock in lockstep with the offline audio.
class AudioSourceTest : public ::testing::Test {
protected:
    OfflineAudio audio{SyntheticKit(kRate, 4400), 256}; // strokes of 5.5 frames at 60 fps
    Engine engine;
    // The reference points into engine, which must therefore be declared first.
    AudioSource& source = engine.CreateObject("sound").AddComponent<AudioSource>();

    // The audio is rendered before the tick, so the component sees the time at the end of its
    // frame, and a Play made between two calls sounds on the first sample of the next 800.
    void Frame() {
        audio.RenderFrames(kFrameSamples);
        engine.Tick(kFrame);
    }
};

TEST_F(AudioSourceTest, PlaysOnTheSampleOfItsFrameAndReadsPlayingUntilTheStrokeEnds) {
    source.output = &audio.System();
    source.clip = AudioClip{61};
    source.volume = 0.5f;
    for (int i = 0; i < 3; ++i) {
        Frame();
    }
    EXPECT_FALSE(source.IsPlaying());
    source.Play();
    // Play comes after three frames, at sample 2400, and the stroke ends at 6800. The ticks at
    // 3200, 4000, 4800, 5600 and 6400 find it sounding and the one at 7200 does not, which makes
    // five.
    int playingFrames = 0;
    for (int i = 0; i < 20; ++i) {
        Frame();
        playingFrames += source.IsPlaying() ? 1 : 0;
    }
    ASSERT_EQ(audio.Events().size(), 1u);
    EXPECT_EQ(audio.Events()[0], (NoteEvent{3 * kFrameSamples, kOneShotSequencer, 61, 0.5f}));
    EXPECT_EQ(playingFrames, 5) << "the five frames after Play that end inside the stroke";
}

TEST_F(AudioSourceTest, WithoutOutputOrSoundItLogsAndStaysSilent) {
    LogCapture log;
    source.clip = AudioClip{61};
    source.Play();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "AudioSource on 'sound' has no output"));
    source.output = &audio.System();
    // A default clip has key -1. The output is set first, so that this Play gets past the
    // missing-output error and reaches the refusal of the key.
    source.clip = AudioClip{};
    source.Play();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no sound for one-shot key -1"));
    // One frame gives a wrongly accepted stroke the chance to show up as an event or as playing.
    Frame();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(audio.Events().empty());
}

} // namespace
} // namespace tamboro::platform
