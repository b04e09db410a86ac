// `tamboro audio-check`: plays a bar through the real-time output for a while, as the app
// would (engine frames at 60 Hz, one flush per frame), and reports whether the device kept
// up and whether the beat time the main thread reads moved smoothly and never backwards.
#include "app/model/catalogue_loader.h"
#include "app/profile/settings_manager.h"
#include "app/shell/global_logic_activator.h"
#include "desktop/app_session.h"
#include "desktop/audio_timing.h"
#include "desktop/command_support.h"
#include "desktop/commands.h"
#include "desktop/option_checks.h"
#include "platform/engine.h"
#include "platform/sequencer.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <thread>

namespace tamboro::desktop {
namespace {

using Clock = std::chrono::steady_clock;
// Serves both as the pace of the loop and as the step given to each engine tick, so the engine
// advances by a fixed 1/60 s even when a wake-up comes late.
constexpr double kFrameSeconds = 1.0 / 60.0;

struct AudioCheckOptions {
    double seconds = 10.0;
    std::string driver;
    int blockFrames = 256;
    int sampleRate = 48000;
    std::string variation = "RFV01";
};

// Compares each beat reading with the one before it. A negative value, which is how `previous`
// starts, means there is nothing to compare, so the first frame is stored and counted but not
// judged.
struct BeatWatch {
    double previous = -1.0;
    double largestStep = 0.0;  // beats between two frames
    double largestError = 0.0; // beats off from tempo × frame time, once running
    int backwardSteps = 0;
    int frames = 0;

    void Observe(double beat, double expectedStep) { // expectedStep: from the wall time
        if (previous >= 0.0 && beat >= 0.0) {
            const double step = beat - previous;
            // A backward step leaves largestStep alone but still counts towards largestError: with
            // 0.0333 beats expected, a step of -0.01 gives an error of 0.0433.
            if (step < 0.0) {
                ++backwardSteps;
            }
            largestStep = std::max(largestStep, step);
            largestError = std::max(largestError, std::fabs(step - expectedStep));
        }
        previous = beat;
        ++frames;
    }
};

int RunAudioCheck(const AudioCheckOptions& options, const SharedOptions& shared) {
    const InfoLinesMuted muted;
    CatalogueLoadResult catalogue = LoadSharedCatalogue(shared);
    if (!catalogue.Ok()) {
        // front() relies on a failed load carrying at least one fault; only the first is printed.
        std::fprintf(stderr, "tamboro audio-check: %s\n", catalogue.faults.front().c_str());
        return 1;
    }
    {
        const platform::LogCapture quiet; // the lookup's own error line is replaced by ours
        // This lookup has to come before the session starts, because the catalogue is moved into
        // the session below.
        if (catalogue.settings->VariationForSku(options.variation) == nullptr) {
            std::fprintf(stderr, "tamboro audio-check: unknown variation \"%s\"\n",
                         options.variation.c_str());
            return 1;
        }
    }
    AppSessionOptions sessionOptions;
    sessionOptions.platform = platform::RuntimePlatform::Headless;
    sessionOptions.audio = AudioOutput::Realtime;
    sessionOptions.preferences = PreferenceChoice::Private;
    sessionOptions.scenes = SessionScenes::GlobalLogic;
    sessionOptions.sampleRate = options.sampleRate;
    sessionOptions.realtimeBlockFrames = options.blockFrames;
    sessionOptions.driver = options.driver;
    sessionOptions.deviceFallback = platform::DeviceFallback::None;
    const std::unique_ptr<AppSession> session =
        AppSession::Start(std::move(catalogue), shared, sessionOptions, "tamboro audio-check");
    if (session == nullptr) {
        return 1;
    }
    platform::RealtimeAudio& audio = *session->Realtime();
    platform::AudioSystem& system = audio.System();
    platform::Engine& engine = session->Engine();
    // One tick runs before the two instances are looked up; if either is still null after it, the
    // check stops with an error.
    engine.Tick(kFrameSeconds);
    SettingsManager* hub = SettingsManager::Instance();
    GlobalLogicActivator* logic = GlobalLogicActivator::Instance();
    if (hub == nullptr || logic == nullptr) {
        std::fprintf(stderr, "tamboro audio-check: the global-logic window did not start\n");
        return 1;
    }
    hub->UpdateCurrentVariation(options.variation);
    logic->PlayHearIt();
    system.Flush();

    // The counter may already hold frames rendered while the session started. Taking it right
    // beside the start time makes the frames and the wall time below cover the same span.
    const std::int64_t framesAtStart = system.Statistics().framesRendered;
    const auto start = Clock::now();
    auto nextFrame = start;
    BeatWatch watch;
    // The tempo is read once, after the variation is chosen, and taken as constant for the run. At
    // 120 beats per minute this is 2 beats per second, or 0.0333 per frame.
    const double beatsPerSecond = system.Clock().Tempo() / 60.0;
    const double beatsPerFrame = beatsPerSecond * kFrameSeconds;
    auto lastRead = start;
    while (Clock::now() - start < std::chrono::duration<double>(options.seconds)) {
        // Each deadline is counted from the previous deadline, not from the time of waking, so
        // late wake-ups do not add up. After a slow frame the deadline may already have passed;
        // the sleep then returns at once and the loop catches up.
        nextFrame += std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(kFrameSeconds));
        std::this_thread::sleep_until(nextFrame);
        engine.Tick(kFrameSeconds);
        system.Flush();
        const auto now = Clock::now();
        const double beat = system.Clock().BeatTime();
        // The expected step uses the time really elapsed since the last read, so a late wake-up is
        // not mistaken for a beat error: at 120 beats per minute, a 25 ms gap expects 0.05 beats
        // instead of 0.0333.
        watch.Observe(beat, beatsPerSecond * std::chrono::duration<double>(now - lastRead).count());
        lastRead = now;
    }
    // The loop overruns the requested time by part of a frame or more, so the expected frame count
    // comes from the measured time.
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    const platform::BeatSnapshot stats = system.Statistics();
    const double rendered = static_cast<double>(stats.framesRendered - framesAtStart);
    const double expected = elapsed * system.SampleRate();
    // For example, 479744 frames rendered of 480000 expected, in blocks of 256, is a drift of -1
    // block, within the two allowed. The largest step and the largest deviation are not passed in:
    // they are reported but do not affect the verdict.
    const TimingVerdict verdict = JudgeTiming({.renderedFrames = rendered,
                                               .expectedFrames = expected,
                                               .blockFrames = options.blockFrames,
                                               .backwardSteps = watch.backwardSteps,
                                               .eventsDropped = stats.eventsDropped});

    std::printf("output: %s, %.1f s\n", audio.Description().c_str(), elapsed);
    std::printf("frames rendered: %.0f of %.0f expected (%+.2f blocks, %+.2f %%)\n", rendered,
                expected, verdict.driftBlocks, verdict.driftPercent);
    std::printf("notes started: %llu, voices stolen: %llu, events dropped: %llu\n",
                static_cast<unsigned long long>(stats.notesStarted),
                static_cast<unsigned long long>(stats.voicesStolen),
                static_cast<unsigned long long>(stats.eventsDropped));
    // 60000 / tempo is the length of a beat in milliseconds, so at 120 beats per minute a
    // deviation of 0.01 beats prints as 5 ms.
    std::printf("beat time: %d frames read, %d backward steps, largest step %.4f beats "
                "(%.4f per frame), largest deviation from wall time %.4f beats (%.2f ms)\n",
                watch.frames, watch.backwardSteps, watch.largestStep, beatsPerFrame,
                watch.largestError, watch.largestError * 60000.0 / system.Clock().Tempo());
    for (const std::string& fault : verdict.faults) {
        std::printf("fault: %s\n", fault.c_str());
    }
    std::printf("%s\n", verdict.Ok() ? "audio-check: OK" : "audio-check: FAILED");
    // Checked after the last line is printed, so that a report that was lost gives exit code 1
    // even when the timing was good.
    if (const std::optional<std::string> fault = StandardOutputFault()) {
        std::fprintf(stderr,
                     "tamboro audio-check: cannot write the report to standard output (%s)\n",
                     fault->c_str());
        return 1;
    }
    return verdict.Ok() ? 0 : 1;
}

} // namespace

void RegisterAudioCheckCommand(CLI::App& app, const SharedOptions& shared, int& exitCode) {
    auto options = std::make_shared<AudioCheckOptions>();
    CLI::App* command = app.add_subcommand(
        "audio-check", "Play hear-it through the real-time output and check its timing");
    command->add_option("--seconds", options->seconds, "How long to play (default 10)")
        ->transform(NumberIn(1.0, 3600.0));
    command->add_option("--driver", options->driver, "SDL audio driver, e.g. dummy or disk");
    command->add_option("--block", options->blockFrames, "Frames per audio block (default 256)")
        ->transform(IntegerIn(16, 8192));
    command->add_option("--sample-rate", options->sampleRate, "Sample rate in Hz")
        ->transform(IntegerIn(platform::MIN_SAMPLE_RATE, platform::MAX_SAMPLE_RATE));
    command->add_option("--variation", options->variation, "Variation SKU (default RFV01)");
    // The lambda shares ownership of the options, which the parser fills after this function has
    // returned. `shared` and `exitCode` are held by reference and must outlive the parsing of
    // `app`.
    command->callback(
        [options, &shared, &exitCode] { exitCode = RunAudioCheck(*options, shared); });
}

} // namespace tamboro::desktop
