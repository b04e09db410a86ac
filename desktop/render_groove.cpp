// `tamboro render --mode groove`: the beat clock, the sound bank and the fixed groove of
// the "Groove" scene, on the headless engine stepped in lockstep with the offline audio.
#include "desktop/render_groove.h"

#include "app/audio/bpm_clock.h"
#include "app/audio/play_sounds.h"
#include "app/audio/sound_manager.h"
#include "app/scenes/groove_scene.h"
#include "desktop/app_session.h"
#include "desktop/command_support.h"
#include "platform/engine.h"
#include "platform/sequencer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <span>
#include <string>

namespace tamboro::desktop {
namespace {

// Engine time moves by this fixed step per frame and does not follow the wall clock, so a slow
// machine gets the same frame times as a fast one.
constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr double kMaxTailSeconds = 1.0;
constexpr std::int32_t kTicksPerBar = 16; // sixteenth-of-a-beat ticks in one clock beat

int Fail(const std::string& message) {
    std::fprintf(stderr, "tamboro render: %s\n", ShownLine(message).c_str());
    return 1;
}

// One engine frame: the frame's audio first (what the last frame staged starts on its
// first sample), then the frame itself.
void StepFrame(platform::OfflineAudio& audio, platform::Engine& engine,
               std::int64_t framesPerTick) {
    audio.RenderFrames(framesPerTick);
    engine.Tick(kFrameSeconds);
}

// Searches the scene's root objects in order and returns the first match. Null means that the
// scene was not found or that no root holds such a component. The pointer is borrowed, so callers
// must not delete it.
template <typename T>
T* FindInScene(platform::Engine& engine) {
    platform::Scene* scene = engine.FindScene(std::string(GROOVE_SCENE_NAME));
    if (scene == nullptr) {
        return nullptr;
    }
    for (platform::SceneObject* root : scene->RootObjects()) {
        if (T* found = root->GetComponentInChildren<T>()) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

int RunGrooveRender(const GrooveRenderOptions& options, const SharedOptions& shared) {
    const InfoLinesMuted muted;
    if (options.bars < 1) {
        return Fail("--bars must be at least 1");
    }
    AppSessionOptions sessionOptions;
    sessionOptions.platform = platform::RuntimePlatform::Headless;
    sessionOptions.audio = AudioOutput::Offline;
    sessionOptions.preferences = PreferenceChoice::Private;
    sessionOptions.scenes = SessionScenes::Groove;
    sessionOptions.sampleRate = options.sampleRate;
    if (options.bpm) {
        sessionOptions.groove.bpm = static_cast<float>(*options.bpm);
    }
    // Bound after the tempo option is applied, so the closing line prints the tempo in use,
    // whether given or the default.
    const GrooveSettings& groove = sessionOptions.groove;
    const std::unique_ptr<AppSession> session =
        AppSession::Start(CatalogueLoadResult{}, shared, sessionOptions, "tamboro render");
    if (session == nullptr) {
        return 1;
    }
    // The dereference relies on AudioOutput::Offline having been chosen in the session options
    // above.
    platform::OfflineAudio& audio = *session->Offline();
    platform::Engine& engine = session->Engine();
    auto* player = FindInScene<PlaySounds>(engine);
    auto* bank = FindInScene<SoundManager>(engine);
    if (player == nullptr || bank == nullptr) {
        return Fail("the groove scene did not start");
    }

    // Audio frames per engine frame, rounded to a whole number: 800 at 48000 Hz, 735 at 44100 Hz.
    const auto framesPerTick =
        static_cast<std::int64_t>(std::llround(kFrameSeconds * audio.SampleRate()));
    const std::int32_t ticks = kTicksPerBar * options.bars;
    // The beat count is the only exit from this loop, so it has to advance while StepFrame runs.
    // Two bars mean 16 * 2 = 32 ticks.
    while (BpmClock::beatCountD16 < ticks) {
        StepFrame(audio, engine, framesPerTick);
    }
    // The strokes of the last tick start in the next frame's audio; then nothing new.
    player->SetEnabled(false);
    // This extra frame is counted into playedFrames below, so the strokes it starts belong to the
    // played part and not to the tail.
    StepFrame(audio, engine, framesPerTick);
    const std::int64_t playedFrames = audio.FramesRendered();
    const auto tailFrames = std::llround(kMaxTailSeconds * audio.SampleRate());
    // The tail grows by whole engine frames, so it may run slightly past one second when the rate
    // does not divide evenly by 60.
    while (audio.FramesRendered() < playedFrames + tailFrames) {
        StepFrame(audio, engine, framesPerTick);
    }

    // Everything played, and of the tail what still sounds.
    const std::span<const float> all(audio.Audio());
    const auto played = static_cast<std::size_t>(playedFrames);
    // Samples are interleaved stereo, so frame counts are doubled to index the span. Only the tail
    // is passed for trimming: the played part stays at full length even where the groove ends in
    // silence.
    const std::size_t keep = played + AudibleFrames(all.subspan(played * 2));
    const std::span<const float> kept = all.first(keep * 2);
    const platform::Result<void> written =
        platform::WriteWav(options.out, kept, 2, audio.SampleRate(), platform::WavFormat::Pcm16);
    if (!written) {
        return Fail(written.Error());
    }
    // Events are printed only after the WAV was written, and on stdout. The summary goes to
    // stderr, so a script can read stdout as pure event lines.
    if (options.events) {
        for (const platform::NoteEvent& event : audio.Events()) {
            std::printf("%lld %d %.3f\n", static_cast<long long>(event.sample), event.key,
                        static_cast<double>(event.velocity));
        }
    }
    std::fprintf(stderr,
                 "tamboro render: wrote %s (%.3f s at %d Hz, groove of %d ticks at %g clock "
                 "bpm, %zu audio sources)\n",
                 options.out.c_str(), static_cast<double>(keep) / audio.SampleRate(),
                 audio.SampleRate(), ticks, static_cast<double>(groove.bpm),
                 bank->soundClips.size());
    return 0;
}

} // namespace tamboro::desktop
