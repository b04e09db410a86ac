// Real-time paths that run headless: SDL's dummy driver and the silent device.

#include "platform/log.h"
#include "platform/sequencer.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace tamboro::platform {
namespace {

using namespace std::chrono_literals;

AudioSettings HeadlessSettings(const std::string& driver) {
    AudioSettings settings;
    settings.driver = driver;
    return settings;
}

/// Polls until `done` or the deadline; true when done.
template <typename Done>
bool WaitFor(Done done, std::chrono::milliseconds limit = 5000ms) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

/// Starts the quarter clicks and checks that the device renders them and moves the clock.
void ExpectClicksPlayAndTheBeatAdvances(RealtimeAudio& audio) {
    AudioSystem& system = audio.System();
    system.Clock().SetTempo(240.0);
    system.Clock().Reset();
    system.Sequencer("quarter")->SetEnabled(true);
    EXPECT_EQ(system.Clock().BeatTime(), -1.0);
    system.Flush();
    ASSERT_TRUE(WaitFor([&] { return system.Statistics().notesStarted >= 2; }))
        << "frames rendered: " << system.Statistics().framesRendered;
    EXPECT_GT(system.Clock().BeatTime(), 0.0);

    double previous = system.Clock().BeatTime();
    for (int i = 0; i < 50; ++i) {
        std::this_thread::sleep_for(1ms);
        const double beat = system.Clock().BeatTime();
        EXPECT_GE(beat, previous);
        previous = beat;
    }
    EXPECT_EQ(system.Statistics().eventsDropped, 0U);
}

TEST(RealtimeAudio, SdlDummyDriverRendersThroughTheCallback) {
    Result<std::unique_ptr<RealtimeAudio>> audio =
        RealtimeAudio::Open(HeadlessSettings("dummy"), DeviceFallback::None);
    ASSERT_TRUE(audio) << audio.Error();
    EXPECT_FALSE(audio.Value()->IsSilent());
    EXPECT_EQ(audio.Value()->Description(), "SDL dummy, 48000 Hz, 256 frames");
    ExpectClicksPlayAndTheBeatAdvances(*audio.Value());
}

TEST(RealtimeAudio, SilentDeviceKeepsTheClockMovingInWallTime) {
    Result<std::unique_ptr<RealtimeAudio>> audio = RealtimeAudio::OpenSilent(HeadlessSettings(""));
    ASSERT_TRUE(audio) << audio.Error();
    EXPECT_TRUE(audio.Value()->IsSilent());
    ExpectClicksPlayAndTheBeatAdvances(*audio.Value());
}

// In silence the output is let go (the sound server mixes nothing) while the clock goes on;
// the next change takes the output back before it is sent, so the first stroke after the
// silence is played.
TEST(RealtimeAudio, SilenceLetsTheDeviceGoAndTheNextChangeTakesItBack) {
    AudioSettings settings = HeadlessSettings("dummy");
    settings.suspendAfterSeconds = 0.05;
    Result<std::unique_ptr<RealtimeAudio>> opened =
        RealtimeAudio::Open(settings, DeviceFallback::None);
    ASSERT_TRUE(opened) << opened.Error();
    RealtimeAudio& audio = *opened.Value();
    AudioSystem& system = audio.System();
    ASSERT_TRUE(WaitFor([&] {
        audio.Flush();
        return audio.Suspended();
    })) << "nothing sounds: the device goes";
    const std::int64_t rendered = system.Statistics().framesRendered;
    ASSERT_TRUE(WaitFor([&] { return system.Statistics().framesRendered > rendered; }))
        << "the clock goes on while the output is let go";
    EXPECT_GT(system.Statistics().blockFrames, 256) << "in longer blocks";

    const std::uint64_t started = system.Statistics().notesStarted;
    const int key = system.Sequencer("quarter")->Notes().begin()->key;
    ASSERT_TRUE(system.PlayOneShot(key, 1.0f));
    EXPECT_TRUE(audio.Flush());
    EXPECT_FALSE(audio.Suspended()) << "a change takes the device back";
    ASSERT_TRUE(WaitFor([&] { return system.Statistics().notesStarted > started; }));
    EXPECT_GT(system.Statistics().framesRendered, rendered);
    for (int i = 0; i < 5; ++i) {
        audio.Flush();
    }
    EXPECT_FALSE(audio.Suspended()) << "not while the stroke rings";

    system.Clock().SetTempo(240.0);
    system.Clock().Reset();
    system.Sequencer("quarter")->SetEnabled(true);
    audio.Flush();
    ASSERT_TRUE(WaitFor([&] { return system.Clock().BeatTime() > 2.0; }));
    std::this_thread::sleep_for(100ms);
    audio.Flush();
    EXPECT_FALSE(audio.Suspended()) << "a running sequencer keeps it";
}

// A play start (clock reset to the lead-in beat, sequencers on) staged while the output is
// let go is applied on the taken-back device's first block, not on the stand-in's long one:
// the lead-in beat starts at -1 and the clock then runs in wall time.
TEST(RealtimeAudio, PlayStartedAfterTheLetGoRunsFromTheLeadInBeat) {
    AudioSettings settings = HeadlessSettings("dummy");
    settings.suspendAfterSeconds = 0.05;
    Result<std::unique_ptr<RealtimeAudio>> opened =
        RealtimeAudio::Open(settings, DeviceFallback::None);
    ASSERT_TRUE(opened) << opened.Error();
    RealtimeAudio& audio = *opened.Value();
    AudioSystem& system = audio.System();
    ASSERT_TRUE(WaitFor([&] {
        audio.Flush();
        return audio.Suspended();
    }));
    std::this_thread::sleep_for(200ms); // the stand-in's clock runs on meanwhile

    system.Clock().SetTempo(240.0);
    system.Clock().Reset();
    system.Sequencer("quarter")->SetEnabled(true);
    ASSERT_TRUE(audio.Flush());
    EXPECT_FALSE(audio.Suspended());
    ASSERT_TRUE(WaitFor([&] { return system.Statistics().resetEpoch == 1; }));
    const BeatSnapshot first = system.Statistics();
    EXPECT_EQ(first.blockFrames, 256) << "applied on the device's block";
    EXPECT_LT(first.startBeat, 0.0) << "the lead-in beat comes first";
    ASSERT_TRUE(WaitFor([&] { return system.Clock().BeatTime() > 2.0; }));
    EXPECT_GE(system.Statistics().notesStarted, 3U);
    for (int i = 0; i < 10; ++i) {
        audio.Flush();
    }
    EXPECT_FALSE(audio.Suspended()) << "a running sequencer keeps it";
}

TEST(RealtimeAudio, NoSuspendWhenTheSettingsSayNever) {
    AudioSettings settings = HeadlessSettings("dummy");
    settings.suspendAfterSeconds = 0.0;
    Result<std::unique_ptr<RealtimeAudio>> opened =
        RealtimeAudio::Open(settings, DeviceFallback::None);
    ASSERT_TRUE(opened) << opened.Error();
    std::this_thread::sleep_for(50ms);
    opened.Value()->Flush();
    EXPECT_FALSE(opened.Value()->Suspended());
}

TEST(RealtimeAudio, MissingDeviceIsAnErrorOrFallsBackToSilence) {
    {
        const Result<std::unique_ptr<RealtimeAudio>> audio =
            RealtimeAudio::Open(HeadlessSettings("no-such-driver"), DeviceFallback::None);
        ASSERT_FALSE(audio);
        EXPECT_EQ(audio.Error().rfind("audio device: expected an audio system (SDL: ", 0), 0U)
            << audio.Error();
    }
    LogCapture log;
    Result<std::unique_ptr<RealtimeAudio>> audio =
        RealtimeAudio::Open(HeadlessSettings("no-such-driver"), DeviceFallback::Silent);
    ASSERT_TRUE(audio) << audio.Error();
    EXPECT_TRUE(audio.Value()->IsSilent());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "; running without sound"));
}

TEST(RealtimeAudio, UnreadableSoundFontIsAnErrorEvenWithFallback) {
    AudioSettings settings = HeadlessSettings("dummy");
    settings.soundFontPath = "/nonexistent/drums.sf2";
    const Result<std::unique_ptr<RealtimeAudio>> audio =
        RealtimeAudio::Open(settings, DeviceFallback::Silent);
    ASSERT_FALSE(audio);
    EXPECT_NE(audio.Error().find("/nonexistent/drums.sf2"), std::string::npos);
}

TEST(RealtimeAudio, BlockSizeOutOfRangeIsAnError) {
    AudioSettings settings = HeadlessSettings("dummy");
    settings.blockFrames = 4;
    const Result<std::unique_ptr<RealtimeAudio>> audio =
        RealtimeAudio::Open(settings, DeviceFallback::None);
    ASSERT_FALSE(audio);
    EXPECT_EQ(audio.Error(), "audio device: expected 16..8192 frames per block, got 4");
}

} // namespace
} // namespace tamboro::platform
