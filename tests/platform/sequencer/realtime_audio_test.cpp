// Real-time paths that run headless: SDL's dummy driver and the silent device.

#include "platform/log.h"
#include "platform/sequencer.h"
#include "platform/sequencer/audio_device.h"
#include "platform/sequencer/audio_engine.h"
#include "tests/platform/sequencer/sequencer_test_kit.h"
#include "tests/support/temporary_folder.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace tamboro::platform {
namespace {

using namespace std::chrono_literals;

// Leaves everything but the driver at its default, which the SDL test's description shows to be
// 48000 Hz and 256 frames.
AudioSettings HeadlessSettings(const std::string& driver) {
    AudioSettings settings;
    settings.driver = driver;
    return settings;
}

/// Polls until `done` or the deadline; true when done.
template <typename Done>
bool WaitFor(Done done, std::chrono::milliseconds limit = 5000ms) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The condition is tested before the deadline, so one that already holds passes whatever the
    // limit. The steady clock keeps the wait immune to changes of the system time.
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
    // A fatal assertion in here leaves only this helper, not the calling test.
    AudioSystem& system = audio.System();
    system.Clock().SetTempo(240.0);
    system.Clock().Reset();
    system.Sequencer("quarter")->SetEnabled(true);
    // Reset starts the clock one beat early, at -1. This is read before Flush, while the beat has
    // yet to move.
    EXPECT_EQ(system.Clock().BeatTime(), -1.0);
    system.Flush();
    // The clicks fall on beats 0 and 1, so once two have started the beat is past 0. At 240 per
    // minute a beat takes 0.25 s, which puts the second about 0.5 s in, far below the 5 s limit.
    ASSERT_TRUE(WaitFor([&] { return system.Statistics().notesStarted >= 2; }))
        << "frames rendered: " << system.Statistics().framesRendered;
    EXPECT_GT(system.Clock().BeatTime(), 0.0);

    double previous = system.Clock().BeatTime();
    for (int i = 0; i < 50; ++i) {
        std::this_thread::sleep_for(1ms);
        const double beat = system.Clock().BeatTime();
        // Equal readings are allowed, but the beat must never step back. A block of 256 frames
        // lasts about 5.3 ms, so reads 1 ms apart fall both within blocks and across their
        // borders.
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
    settings.letGo = OutputLetGo::Always; // SDL's output is closed and opened again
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
    settings.letGo = OutputLetGo::Always; // SDL's output is closed and opened again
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

// An output whose blocks the test asks for, one call at a time, and keeps: taken back after
// a let-go, it asks for nothing until the test pumps, as a sound server's stream can come
// back late.
class PumpedDevice final : public AudioDevice {
public:
    PumpedDevice(int sampleRate, int blockFrames)
        : sampleRate_(sampleRate), blockFrames_(blockFrames),
          buffer_(2 * static_cast<std::size_t>(blockFrames)) {}

    int SampleRate() const override { return sampleRate_; }
    int BlockFrames() const override { return blockFrames_; }
    int OutputLatencyFrames() const override { return 2 * blockFrames_; }
    void Start(AudioEngine& engine) override { engine_ = &engine; }
    void Suspend() override { suspended_ = true; }
    bool Resume() override {
        suspended_ = false;
        return true;
    }
    bool Suspended() const override { return suspended_; }
    std::string Description() const override { return "pumped"; }

    /// Renders `blocks` blocks as the device's callbacks would, each stamped with the time
    /// it is asked for, and appends them to Output().
    void Pump(int blocks) {
        for (int i = 0; i < blocks; ++i) {
            const auto now = std::chrono::steady_clock::now().time_since_epoch();
            engine_->Process(buffer_,
                             std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
            output_.insert(output_.end(), buffer_.begin(), buffer_.end());
        }
    }
    const std::vector<float>& Output() const { return output_; }
    std::int64_t FramesOut() const { return static_cast<std::int64_t>(output_.size() / 2); }

private:
    int sampleRate_;
    int blockFrames_;
    std::vector<float> buffer_;
    std::vector<float> output_;
    AudioEngine* engine_ = nullptr;
    bool suspended_ = false;
};

// Play started while the output is let go, and the output's first block comes long after
// the tap: the clock starts at that block, not at the tap, so the first notes keep their
// samples from the clock's start, and the beat shown meanwhile does not run ahead of what
// is heard. Twice over, since every play after a silence goes through it.
TEST(RealtimeAudio, PlayAfterTheLetGoTimesItsNotesFromTheFirstBlockOfTheTakenBackOutput) {
    constexpr int kRate = 48000;
    constexpr double kTempo = 120.0;
    for (const int block : {64, 256, 1000}) {
        SCOPED_TRACE(fmt::format("{} frames a block", block));
        auto owned = std::make_unique<PumpedDevice>(kRate, block);
        PumpedDevice& device = *owned;
        RealtimeAudio audio(std::move(owned), testing::SyntheticKit(kRate), 8, false, 0.02,
                            OutputLetGo::Always);
        AudioSystem& system = audio.System();
        StepSequencer& quarter = *system.Sequencer("quarter");
        for (int play = 0; play < 2; ++play) {
            SCOPED_TRACE(fmt::format("play {}", play + 1));
            ASSERT_TRUE(WaitFor([&] {
                device.Pump(1);
                audio.Flush();
                return audio.Suspended();
            })) << "silence lets the output go";

            system.Clock().SetTempo(kTempo);
            system.Clock().Reset();
            quarter.SetEnabled(true);
            ASSERT_TRUE(audio.Flush());
            EXPECT_FALSE(audio.Suspended()) << "the tap takes the output back";
            std::this_thread::sleep_for(150ms); // the output's first block comes late
            EXPECT_EQ(system.Clock().BeatTime(), -1.0) << "the clock waits for the output";

            const std::int64_t start = device.FramesOut();
            device.Pump(1);
            EXPECT_LT(system.Clock().BeatTime(), -0.9)
                << "the beat counts from the first block, not from the tap";
            const auto onset = [&](double beat) {
                return start + std::llround((beat + 1.0) * 60.0 / kTempo * kRate);
            };
            device.Pump(static_cast<int>((onset(2.5) - start) / block));
            const std::vector<float> played(device.Output().begin() + 2 * start,
                                            device.Output().end());
            std::vector<std::int64_t> onsets = testing::OnsetsAfterSilence(played);
            for (std::int64_t& frame : onsets) {
                frame += start;
            }
            EXPECT_EQ(onsets, (std::vector<std::int64_t>{onset(0.0), onset(1.0), onset(2.0)}));

            quarter.SetEnabled(false);
            audio.Flush();
        }
    }
}

// Kept in silence: when the settings say never, and by default an output that would be
// closed and opened again (its next sound could start late).
TEST(RealtimeAudio, NoSuspendWhenTheSettingsSayNeverOrTheOutputCannotResumeAtOnce) {
    for (const double seconds : {0.0, 0.02}) {
        SCOPED_TRACE(fmt::format("let go after {} s", seconds));
        AudioSettings settings = HeadlessSettings("dummy");
        settings.suspendAfterSeconds = seconds;
        Result<std::unique_ptr<RealtimeAudio>> opened =
            RealtimeAudio::Open(settings, DeviceFallback::None);
        ASSERT_TRUE(opened) << opened.Error();
        std::this_thread::sleep_for(50ms);
        opened.Value()->Flush();
        std::this_thread::sleep_for(50ms);
        opened.Value()->Flush();
        EXPECT_FALSE(opened.Value()->Suspended());
    }
}

// A PulseAudio server of this test alone, playing into a null sink, its socket and state
// in a temporary folder; stopped with the test.
class PulseServer {
public:
    PulseServer() {
        const std::string home = folder_.Path().string();
        socket_ = home + "/pulse.sock";
        std::vector<std::string> words = {"pulseaudio",
                                          "-n",
                                          "--daemonize=no",
                                          "--exit-idle-time=-1",
                                          "--use-pid-file=no",
                                          "--disallow-exit",
                                          "-L",
                                          "module-null-sink sink_name=test",
                                          "-L",
                                          "module-native-protocol-unix socket=" + socket_ +
                                              " auth-anonymous=1"};
        std::vector<std::string> variables = {"HOME=" + home, "XDG_RUNTIME_DIR=" + home,
                                              "XDG_CONFIG_HOME=" + home, "XDG_STATE_HOME=" + home,
                                              "PATH=/usr/bin:/bin"};
        std::vector<char*> argv;
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (std::string& variable : variables) {
            envp.push_back(variable.data());
        }
        envp.push_back(nullptr);
        posix_spawn_file_actions_t quiet; // the server's warnings about running as root
        ::posix_spawn_file_actions_init(&quiet);
        ::posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
        if (::posix_spawnp(&pid_, "pulseaudio", &quiet, nullptr, argv.data(), envp.data()) != 0) {
            pid_ = -1;
        }
        ::posix_spawn_file_actions_destroy(&quiet);
        ::setenv("PULSE_SERVER", ("unix:" + socket_).c_str(), 1);
    }
    ~PulseServer() {
        ::unsetenv("PULSE_SERVER");
        Stop();
    }
    void Stop() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            ::waitpid(pid_, &status, 0);
            pid_ = -1;
        }
    }
    PulseServer(const PulseServer&) = delete;
    PulseServer& operator=(const PulseServer&) = delete;

    /// The output on this server once it answers; an error when it never does.
    Result<std::unique_ptr<RealtimeAudio>> Open(const AudioSettings& settings) {
        for (int attempt = 0;; ++attempt) {
            Result<std::unique_ptr<RealtimeAudio>> audio =
                RealtimeAudio::Open(settings, DeviceFallback::None);
            int status = 0;
            const bool ended = pid_ <= 0 || ::waitpid(pid_, &status, WNOHANG) == pid_;
            if ((audio && audio.Value()->Description().starts_with("PulseAudio")) || ended ||
                attempt == 50) {
                return audio;
            }
            std::this_thread::sleep_for(100ms);
        }
    }

private:
    test_support::TemporaryFolder folder_;
    std::string socket_;
    pid_t pid_ = -1;
};

// PulseAudio's own stream: it plays, and let go in silence it is corked, not closed, so the
// next play sounds at once. A stream opened anew on an idle null sink waits for the sink's
// next wakeup, up to two seconds, and renders only its first queue meanwhile.
TEST(RealtimeAudio, PulseAudioStreamIsLetGoInSilenceAndPlaysAgainAtOnce) {
    PulseServer server;
    AudioSettings settings = HeadlessSettings("pulseaudio");
    settings.suspendAfterSeconds = 0.05;
    Result<std::unique_ptr<RealtimeAudio>> opened = server.Open(settings);
    if (!opened || !opened.Value()->Description().starts_with("PulseAudio")) {
        GTEST_SKIP() << "no PulseAudio server starts here (install pulseaudio): "
                     << (opened ? opened.Value()->Description() : opened.Error());
    }
    RealtimeAudio& audio = *opened.Value();
    AudioSystem& system = audio.System();
    EXPECT_EQ(audio.Description(), "PulseAudio, 48000 Hz, 256 frames");
    ExpectClicksPlayAndTheBeatAdvances(audio);

    for (int play = 0; play < 2; ++play) {
        SCOPED_TRACE(fmt::format("play {}", play + 1));
        system.Sequencer("quarter")->SetEnabled(false);
        ASSERT_TRUE(WaitFor([&] {
            audio.Flush();
            return audio.Suspended();
        })) << "silence lets the output go";
        const std::int64_t rendered = system.Statistics().framesRendered;
        ASSERT_TRUE(WaitFor([&] { return system.Statistics().framesRendered > rendered; }))
            << "the clock goes on while the output is let go";

        system.Clock().Reset();
        system.Sequencer("quarter")->SetEnabled(true);
        const auto tapped = std::chrono::steady_clock::now();
        ASSERT_TRUE(audio.Flush());
        EXPECT_FALSE(audio.Suspended());
        ASSERT_TRUE(WaitFor([&] {
            return system.Statistics().resetEpoch == static_cast<std::uint64_t>(play) + 2;
        }));
        const std::int64_t started = system.Statistics().framesRendered;
        std::this_thread::sleep_until(tapped + 400ms);
        const std::int64_t frames = system.Statistics().framesRendered - started;
        EXPECT_GT(frames, 48000 / 4) << "a quarter second of the 0.4 s after the tap is played";
        EXPECT_EQ(system.Statistics().blockFrames, 256) << "on the stream's own blocks";
    }

    // The server goes away while the clicks play: the clock goes on without it, so a
    // screen that follows the beat does not stand still, and changes are still taken.
    server.Stop();
    std::this_thread::sleep_for(300ms);
    const double before = system.Clock().BeatTime();
    std::this_thread::sleep_for(300ms);
    EXPECT_GT(system.Clock().BeatTime(), before + 0.6) << "240 bpm: 1.2 beats in 0.3 s";
    system.Clock().Reset();
    EXPECT_TRUE(audio.Flush());
    ASSERT_TRUE(WaitFor([&] { return system.Statistics().resetEpoch == 4; }));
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
