/*
 * Plays one variation through the offline audio engine and turns the engine's note log into a list
 * of expected strokes, timed in seconds from the first click. Options are checked and the practice
 * settings built before an engine exists; the hub then gets those settings, the lead-in is
 * silenced and playback starts, in that order. Audio and engine advance in lockstep, one frame at
 * a time, until the asked span after the first quarter click has been rendered. Only then is the
 * log read, once for the bar starts and once for the drum notes. A failure comes back as text in
 * the variant's second alternative.
 */
#include "desktop/played_strokes.h"

#include "app/listen/drum_note_map.h"
#include "app/profile/settings_manager.h"
#include "app/scenes/global_logic_scene.h"
#include "app/shell/global_logic_activator.h"
#include "desktop/command_support.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/sequencer.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <memory>

namespace tamboro::desktop {
namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr int kBeatsPerBar = 4;
constexpr int kSampleRate = 48000;
constexpr double kMaxSeconds = 30.0 * 60.0;

} // namespace

std::variant<PlayedStrokes, std::string> PlayStrokes(const RenderOptions& asked,
                                                     const SharedOptions& shared, double seconds) {
    // Written as a negated comparison so that NaN is refused along with zero and negative lengths:
    // `seconds <= 0.0` would let it through.
    if (!(seconds > 0.0) || seconds > kMaxSeconds) {
        return fmt::format("a take of {:.1f} s is outside 0..{:.0f} minutes", seconds,
                           kMaxSeconds / 60.0);
    }
    const CatalogueLoadResult catalogue = LoadSharedCatalogue(shared);
    if (!catalogue.Ok()) {
        return fmt::format("the catalogue does not load: {}",
                           catalogue.faults.empty() ? "" : catalogue.faults.front());
    }
    const VariationData* variation = nullptr;
    {
        const platform::LogCapture quiet;
        variation = catalogue.settings->VariationForSku(asked.variation);
    }
    if (variation == nullptr) {
        return "unknown variation \"" + asked.variation + "\"";
    }
    const std::optional<PickerSettings> pickers = ParsePickers(asked.pickers);
    if (!pickers) {
        return "--pickers wants four integers like 0,1,0,1, got \"" + asked.pickers + "\"";
    }
    if (const auto fault = CheckPickers(*variation, *pickers)) {
        return *fault;
    }
    // Judging needs every stroke and the click on each beat: the drums and the quarter click
    // sound, and no gap silences them (a gap changes no stroke's time).
    RenderOptions options = asked;
    options.mode = "play";
    options.drums = "on";
    options.click = "on";
    options.rate = 0;
    // With both gap options emptied, PracticeFromOptions leaves the gap mode at its default and
    // does not parse the caller's gap text, so a malformed one is no fault here.
    options.gap.clear();
    options.gapChance.reset();
    options.gapDrums = false;
    PracticeSettings practice;
    if (const auto fault = PracticeFromOptions(options, practice)) {
        return *fault;
    }

    platform::AudioSettings settings;
    settings.sampleRate = kSampleRate;
    settings.blockFrames = 1024;
    if (!shared.soundfontPath.empty()) {
        settings.soundFontPath = shared.soundfontPath;
    }
    auto created = platform::OfflineAudio::Create(settings);
    if (!created) {
        return created.Error();
    }
    platform::OfflineAudio& audio = *created.Value();
    audio.KeepAudio(false);
    platform::Engine::Options engineOptions;
    engineOptions.preferences = std::make_unique<platform::MemoryPreferenceStore>();
    platform::Engine engine(std::move(engineOptions));
    // The context holds raw pointers to the settings and the audio system. Both owners are
    // declared before `engine`, so they are destroyed after it.
    RegisterGlobalLogicScene(engine, AppContext{catalogue.settings.get(), &audio.System()});
    engine.LoadSceneNow("GlobalLogic");
    engine.Tick(kFrameSeconds);
    SettingsManager* hub = SettingsManager::Instance();
    GlobalLogicActivator* globalLogic = GlobalLogicActivator::Instance();
    const platform::StepSequencer* drums = audio.Sequencer("drums");
    const platform::StepSequencer* quarter = audio.Sequencer("quarter");
    if (hub == nullptr || globalLogic == nullptr || globalLogic->soundPlayer == nullptr ||
        drums == nullptr || quarter == nullptr) {
        return "the global-logic window did not start";
    }
    hub->UpdatePractice(practice);
    // As render plays it: the take's first beat is the first click of its first bar.
    globalLogic->soundPlayer->leadInBeat = SoundPlayer::LeadIn::silent;
    StartPlayback(options, *variation, *pickers, *hub, *globalLogic);
    PlayedStrokes played;
    played.startTempo = globalLogic->soundPlayer->ModifiedBpm();

    // Played frame by frame with the engine, as `render` plays, until the take is covered.
    const auto perFrame = static_cast<std::int64_t>(std::llround(kFrameSeconds * kSampleRate));
    // Rounded up so that a span ending inside a sample is still covered: 1.5 s gives 72000
    // samples, reached in steps of 800 (48000 / 60).
    const auto wanted = static_cast<std::int64_t>(std::ceil(seconds * kSampleRate));
    std::optional<std::int64_t> firstBeat;
    // Runs until the first click is found, then until more than `wanted` samples lie behind it, so
    // a stroke exactly `seconds` after the beat is still in the log.
    while (!firstBeat || audio.FramesRendered() - *firstBeat <= wanted) {
        audio.RenderFrames(perFrame);
        engine.Tick(kFrameSeconds);
        if (!firstBeat) {
            for (const platform::NoteEvent& event : audio.Events()) {
                if (event.sequencer == quarter->Index()) {
                    firstBeat = event.sample;
                    break;
                }
            }
            // Without this limit a quarter click that stays silent would keep the loop running for
            // good; 10 s is 480000 samples.
            if (!firstBeat && audio.FramesRendered() > 10 * kSampleRate) {
                return "the click of the first beat never sounded";
            }
        }
    }
    std::vector<std::int64_t> barStarts;
    int clicks = 0;
    for (const platform::NoteEvent& event : audio.Events()) {
        // The counter moves only for quarter clicks, because && skips it for other notes. Clicks
        // 0, 4, 8 and so on therefore open a bar, count-in bars included.
        if (event.sequencer == quarter->Index() && clicks++ % kBeatsPerBar == 0) {
            barStarts.push_back(event.sample);
        }
    }
    for (const platform::NoteEvent& event : audio.Events()) {
        const std::optional<std::string> voice = VoiceOfDrumKey(event.key);
        if (event.sequencer != drums->Index() || !voice) {
            continue;
        }
        const double at = static_cast<double>(event.sample - *firstBeat) / kSampleRate;
        // Leaving the loop here counts on the log being in time order, as does the binary search
        // below.
        if (at > seconds) {
            break;
        }
        // The last bar start at or before the stroke gives its bar, and the count-in is taken off
        // so that the first bar with drums is 0. With starts 0, 96000, 192000 and one count-in
        // bar, a stroke at 100000 finds index 2, then 2 - 1 - 1 = 0. A stroke exactly on a bar
        // start belongs to that bar.
        const auto bar = std::upper_bound(barStarts.begin(), barStarts.end(), event.sample) -
                         barStarts.begin() - 1 - practice.countInBars;
        played.strokes.push_back({*voice, at, static_cast<std::int64_t>(bar)});
    }
    return played;
}

} // namespace tamboro::desktop
