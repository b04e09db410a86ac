// `tamboro render`: drives the real sound player through the global-logic window on the
// headless engine and writes what the audio engine renders to a WAV file.
#include "desktop/render_command.h"

#include "app/audio/sound_player.h"
#include "app/audio/speed_trainer.h"
#include "app/model/catalogue_loader.h"
#include "app/model/tempo_range.h"
#include "app/profile/settings_manager.h"
#include "app/shell/global_logic_activator.h"
#include "desktop/app_session.h"
#include "desktop/command_support.h"
#include "desktop/commands.h"
#include "desktop/option_checks.h"
#include "desktop/render_groove.h"
#include "platform/engine.h"
#include "platform/sequencer.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fmt/format.h>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tamboro::desktop {
namespace {

constexpr const char* kCommand = "tamboro render";
constexpr double kFrameSeconds = 1.0 / 60.0;
// This length is used three times and must agree: in the limit on the whole render, in the
// buffer's reserve and in the tail that is rendered.
constexpr double kMaxTailSeconds = 1.0;
constexpr double kMaxRenderSeconds = 30.0 * 60.0;

// One line on stderr and exit status 1.
int Fail(const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", kCommand, ShownLine(message).c_str());
    return 1;
}

// The sound player alone on the headless engine, rendering offline. A private in-memory
// store: rendering never touches the user's saved settings.
AppSessionOptions HeadlessSessionOptions(const RenderOptions& options) {
    AppSessionOptions session;
    session.platform = platform::RuntimePlatform::Headless;
    session.audio = AudioOutput::Offline;
    session.preferences = PreferenceChoice::Private;
    session.scenes = SessionScenes::GlobalLogic;
    session.sampleRate = options.sampleRate;
    return session;
}
} // namespace

// Returns the first picker that is out of range, naming its quarter counted from 1. Both callers
// run this before StartPlayback hands the pickers to the hub and the player.
std::optional<std::string> CheckPickers(const VariationData& variation, const PickerSettings& p) {
    const auto quarters = p.QuarterArray();
    for (std::size_t quarter = 0; quarter < quarters.size(); ++quarter) {
        // Counted from zero, quarters 0 and 2 pick from evenData and 1 and 3 from oddData, so the
        // same index can be valid in one quarter and refused in the next.
        const auto& list = quarter % 2 == 0 ? variation.evenData : variation.oddData;
        if (quarters[quarter] < 0 || static_cast<std::size_t>(quarters[quarter]) >= list.size()) {
            return "picker " + std::to_string(quarters[quarter]) + " of quarter " +
                   std::to_string(quarter + 1) + " is outside 0.." +
                   std::to_string(list.size() - 1) + " of variation \"" + variation.SKU + "\"";
        }
    }
    return std::nullopt;
}

namespace {

// Two or four integers separated by commas, or nothing when the text is not that.
std::optional<std::vector<int>> ParseIntegers(const std::string& text, std::size_t count) {
    std::vector<int> values;
    std::size_t from = 0;
    // The <= lets a trailing comma count as one more, empty piece, which is then refused; empty
    // text fails the same way. For "2,1" the pieces start at 0 and 2, and `from` ends at 4, past
    // the size of 3.
    while (from <= text.size()) {
        const std::size_t comma = std::min(text.find(',', from), text.size());
        int value = 0;
        const char* first = text.data() + from;
        const char* last = text.data() + comma;
        const auto [end, error] = std::from_chars(first, last, value);
        // The number must fill its whole piece: "2x" stops before `last`, while a leading space, a
        // plus sign or a value too big for int makes from_chars fail.
        if (error != std::errc() || end != last || first == last) {
            return std::nullopt;
        }
        values.push_back(value);
        from = comma + 1;
    }
    if (values.size() != count) {
        return std::nullopt;
    }
    return values;
}

} // namespace

// Changes only what the options ask for, apart from the count-in and the drum muting, which are
// set each time. After a fault `practice` may be partly filled, so callers must drop it.
std::optional<std::string> PracticeFromOptions(const RenderOptions& options,
                                               PracticeSettings& practice) {
    practice.countInBars = options.countIn;
    if (options.swing) {
        practice.swingPercent = *options.swing;
    }
    // A pattern wins over a chance when both are given, since only one gap mode can be stored.
    if (!options.gap.empty()) {
        const auto gap = ParseIntegers(options.gap, 2);
        if (!gap) {
            return "--gap wants two integers like 2,1, got \"" + options.gap + "\"";
        }
        practice.gapMode = static_cast<std::int32_t>(GapMode::pattern);
        practice.gapPlayBars = (*gap)[0];
        practice.gapMuteBars = (*gap)[1];
    } else if (options.gapChance) {
        practice.gapMode = static_cast<std::int32_t>(GapMode::random);
        practice.gapChancePercent = *options.gapChance;
    }
    practice.gapMutesDrums = options.gapDrums;
    if (!options.trainer.empty()) {
        const auto plan = ParseIntegers(options.trainer, 4);
        if (!plan) {
            return "--trainer wants four integers START,STEP,BARS,TARGET like 80,5,2,120, got "
                   "\"" +
                   options.trainer + "\"";
        }
        practice.trainerEnabled = true;
        practice.trainerStartTempo = (*plan)[0];
        practice.trainerStep = (*plan)[1];
        practice.trainerEveryBars = (*plan)[2];
        practice.trainerTargetTempo = (*plan)[3];
        practice.trainerStartsOver = options.trainerRestart;
    }
    return std::nullopt;
}

namespace {

// Seconds of the beat before bar 0 and the bars that follow, at the tempo of each bar.
double PlayedSeconds(const RenderOptions& options, const PracticeSettings& practice,
                     double clockTempo, int rateDivider) {
    // Count-in bars lengthen the render only in play mode; the other modes ignore the option.
    const int bars = options.bars + (options.mode == "play" ? practice.countInBars : 0);
    if (!practice.trainerEnabled || options.mode != "play") {
        // One silent beat plus four per bar at a steady tempo: 2 bars at 120 give 9 beats of 0.5
        // s, so 4.5 s.
        return (1.0 + 4.0 * bars) * 60.0 / clockTempo;
    }
    const SpeedTrainer trainer(practice);
    // Each change lands on a rounded sample, so the next bar's first note may start up to a
    // sample per change early: a millisecond less keeps it out, and no note of the last bar
    // starts that late.
    double seconds = 60.0 / clockTempo - 0.001;
    for (int bar = 0; bar < bars; ++bar) {
        // Count-in bars are timed at the tempo of the trainer's bar 0. With a count-in of 2, bars
        // 0, 1 and 2 ask for bar 0 and bar 3 asks for bar 1.
        const int tempo = trainer.TempoAtBar(std::max(0, bar - practice.countInBars));
        // The trainer's tempo counts clicks, so it is divided by the clicks per beat: at 80 with a
        // divider of 2 a bar lasts 4 * 60 * 2 / 80 = 6 s.
        seconds += 4.0 * 60.0 * rateDivider / tempo;
    }
    return seconds;
}

} // namespace

void StartPlayback(const RenderOptions& options, const VariationData& variation,
                   const PickerSettings& pickers, SettingsManager& hub,
                   GlobalLogicActivator& globalLogic) {
    // The variation and its pickers are put in the hub before LoadBeat, and the beat is loaded
    // before a mode starts to play.
    hub.UpdateCurrentVariation(variation.SKU);
    hub.UpdateSpinnerIndexes(pickers);
    globalLogic.LoadBeat(pickers);
    if (options.mode == "hear") {
        globalLogic.PlayHearIt();
    } else if (options.mode == "play") {
        // The swing, drum and click updates take no value, so each is called only when the hub's
        // state differs from the one asked for. Calling them regardless could not express which
        // state is wanted.
        if (options.swing && !hub.IsDrumSwingEnabled()) {
            hub.UpdateDrumSwing();
        }
        // Without --bpm the variation's own tempo is used with its fraction cut off, so 92.7
        // becomes 92.
        hub.UpdateMetroSpeed(
            options.bpm.value_or(static_cast<int>(std::trunc(variation.hearItBpm))));
        hub.UpdateMetroStyle(options.rate);
        if (hub.IsDrumSoundEnabled() != (options.drums == "on")) {
            hub.UpdateDrumSound();
        }
        if (hub.IsMetroClickEnabled() != (options.click == "on")) {
            hub.UpdateMetroClick();
        }
        globalLogic.PlayTamboro();
    } else {
        // Reached by "preview" and by any other mode text. The command line admits only known
        // modes, but a caller that fills RenderOptions itself must do the same.
        globalLogic.PreviewVariation(variation);
    }
}

namespace {

// Renders in lockstep with the engine's frame clock until `frames` have been rendered or
// the output has failed.
void RenderFor(platform::OfflineAudio& audio, platform::Engine& engine, std::int64_t frames,
               const platform::Result<void>& output) {
    // The target is relative to what has been rendered already, so calls follow on from each
    // other. The last step is shortened to land on it exactly: at 44100 Hz, 1000 frames are
    // rendered as 735 and 265. `output` is a reference that the block sink updates, which is how a
    // failed write ends the loop.
    const std::int64_t end = audio.FramesRendered() + frames;
    const auto perFrame =
        static_cast<std::int64_t>(std::llround(kFrameSeconds * audio.SampleRate()));
    while (audio.FramesRendered() < end && output) {
        audio.RenderFrames(std::min(perFrame, end - audio.FramesRendered()));
        engine.Tick(kFrameSeconds);
    }
}

// Stops new notes without cutting the ones that ring, so the tail is a natural release.
void StopNewNotes(platform::OfflineAudio& audio) {
    for (int i = 0; i < audio.System().SequencerCount(); ++i) {
        audio.System().SequencerAt(i).Clear();
    }
}

// True when some enabled sequencer holds notes: the render was asked to sound.
bool NotesRequested(platform::OfflineAudio& audio) {
    // Has to be asked before StopNewNotes, which empties the sequencers. With drums and click both
    // off a silent file is what was asked for, and this is what tells it from a failed render.
    for (int i = 0; i < audio.System().SequencerCount(); ++i) {
        const platform::StepSequencer& sequencer = audio.System().SequencerAt(i);
        if (sequencer.IsEnabled() && !sequencer.Notes().Empty()) {
            return true;
        }
    }
    return false;
}

// The note starts before the tail, one line each; the OS reason when standard output
// lost any of them.
std::optional<std::string> PrintEvents(const std::vector<platform::NoteEvent>& events,
                                       std::int64_t playedFrames) {
    for (const platform::NoteEvent& event : events) {
        if (event.sample < playedFrames) {
            std::printf("%lld %d %.3f\n", static_cast<long long>(event.sample), event.key,
                        static_cast<double>(event.velocity));
        }
    }
    return StandardOutputFault();
}

// Notes that start in the tail do not count, so the bars themselves must have sounded.
std::int64_t CountNotes(const std::vector<platform::NoteEvent>& events, std::int64_t playedFrames) {
    return std::count_if(events.begin(), events.end(),
                         [playedFrames](const auto& event) { return event.sample < playedFrames; });
}

// Works from the cheap checks to the costly steps: options and catalogue, session, playback, tempo
// and length, and only then the output file. The bars are streamed to the file, the tail is
// trimmed in memory, and Commit comes after the last check, so each earlier failure returns with
// the file uncommitted.
int RenderToFile(const RenderOptions& options, const SharedOptions& shared) {
    // Handled first because groove needs no variation and shares none of the checks below.
    if (options.mode == "groove") {
        return RunGrooveRender(
            {options.bars, options.bpm, options.sampleRate, options.events, options.out}, shared);
    }
    if (options.variation.empty()) {
        return Fail("--variation is required for --mode " + options.mode);
    }
    // The command line already limits this to 1..64; the test covers callers that fill
    // RenderOptions themselves.
    if (options.bars < 1) {
        return Fail("--bars must be at least 1");
    }
    CatalogueLoadResult catalogue = LoadSharedCatalogue(shared);
    if (!catalogue.Ok()) {
        PrintFaults(catalogue);
        return 1;
    }
    const VariationData* variation = nullptr;
    {
        const platform::LogCapture quiet; // the lookup's own error line is replaced by ours
        variation = catalogue.settings->VariationForSku(options.variation);
    }
    if (variation == nullptr) {
        return Fail("unknown variation \"" + options.variation + "\"");
    }
    const std::optional<PickerSettings> pickers = ParsePickers(options.pickers);
    if (!pickers) {
        return Fail("--pickers wants four integers like 0,1,0,1, got \"" + options.pickers + "\"");
    }
    if (const auto fault = CheckPickers(*variation, *pickers)) {
        return Fail(*fault);
    }
    PracticeSettings practice;
    if (const auto fault = PracticeFromOptions(options, practice)) {
        return Fail(*fault);
    }

    // `catalogue` must not be used after this move, though `variation` still is. The settings are
    // held through a pointer, so the move passes that pointer on without relocating them.
    const std::unique_ptr<AppSession> session =
        AppSession::Start(std::move(catalogue), shared, HeadlessSessionOptions(options), kCommand);
    if (session == nullptr) {
        return 1;
    }
    platform::OfflineAudio& audio = *session->Offline();
    // The samples leave through the block sinks set below. Keeping them too would cost about 691
    // MB for 30 minutes of stereo floats at 48000 Hz.
    audio.KeepAudio(false);
    platform::Engine& engine = session->Engine();
    engine.Tick(kFrameSeconds); // the sound player's first activation
    SettingsManager* hub = SettingsManager::Instance();
    GlobalLogicActivator* globalLogic = GlobalLogicActivator::Instance();
    if (hub == nullptr || globalLogic == nullptr || globalLogic->soundPlayer == nullptr) {
        return Fail("the global-logic window did not start");
    }

    // The hub must hold the practice settings before playback starts, since the count-in and the
    // trainer shape the first bars.
    hub->UpdatePractice(practice);
    // A file starts with its bar (or its --count-in bars); the beat before them stays silent.
    globalLogic->soundPlayer->leadInBeat = SoundPlayer::LeadIn::silent;
    StartPlayback(options, *variation, *pickers, *hub, *globalLogic);
    const double tempo = globalLogic->soundPlayer->ModifiedBpm();
    // The clock is compared with the player's tempo because the length below is computed from it.
    // The tolerance is relative, 1.2e-7 at 120, and the negated test refuses NaN as well as zero.
    if (!(tempo > 0.0) || std::fabs(audio.Clock().Tempo() - tempo) > 1e-9 * tempo) {
        return Fail(fmt::format("the clock refused the tempo of {} beats per minute, so the bar "
                                "would not sound as asked",
                                tempo));
    }
    // Measured with the settings read back from the hub, not the local copy, so that the length
    // follows what the hub holds.
    const double seconds =
        PlayedSeconds(options, hub->Practice(), tempo,
                      SoundPlayer::ValueForRate(globalLogic->soundPlayer->CurrentRate()));
    if (seconds + kMaxTailSeconds > kMaxRenderSeconds) {
        return Fail(fmt::format("{} bars at {} beats per minute last {:.1f} minutes; a render "
                                "holds at most {:.0f} minutes of audio",
                                options.bars, tempo, seconds / 60.0, kMaxRenderSeconds / 60.0));
    }
    const bool notesRequested = NotesRequested(audio);

    // Opened only after the options, tempo and length have been accepted, so a refused render does
    // not touch the path in `out`.
    auto wav = platform::WavStream::Open(options.out, 2, audio.SampleRate(),
                                         platform::WavFormat::Pcm16, options.existing);
    if (!wav) {
        return Fail(wav.Error());
    }
    platform::WavStream& file = *wav.Value();
    platform::Result<void> output = platform::Success();
    // Once a write has failed, later blocks are skipped, so `output` keeps the first error for the
    // message at the end.
    audio.SetBlockSink([&](std::span<const float> block) {
        if (output) {
            output = file.Write(block);
        }
    });
    RenderFor(audio, engine, std::llround(seconds * audio.SampleRate()), output);
    // The border between bars and tail: notes that start at or after this sample are neither
    // printed nor counted.
    const std::int64_t playedFrames = audio.FramesRendered();

    // The tail is held back (at most a second), so its trailing silence can be dropped.
    std::vector<float> tail;
    // Two floats per frame for the tail and one engine frame to spare: 97600 floats at 48000 Hz.
    tail.reserve(
        static_cast<std::size_t>(2 * (kMaxTailSeconds + kFrameSeconds) * audio.SampleRate()));
    audio.SetBlockSink([&tail](std::span<const float> block) {
        tail.insert(tail.end(), block.begin(), block.end());
    });
    // Cleared only after the bars are complete and the tail's sink is in place, so the ringing
    // notes go to `tail` and not straight to the file.
    StopNewNotes(audio);
    RenderFor(audio, engine, std::llround(kMaxTailSeconds * audio.SampleRate()), output);
    // The sink refers to the local `tail`, and the audio engine outlives it, so the sink has to be
    // taken off before this function returns.
    audio.SetBlockSink({});
    if (output) {
        // AudibleFrames counts frames while the span counts floats, hence the factor 2 for stereo:
        // 12000 frames are 24000 floats.
        output = file.Write(std::span<const float>(tail).first(2 * AudibleFrames(tail)));
    }
    if (!output) {
        return Fail(output.Error());
    }

    if (notesRequested && CountNotes(audio.Events(), playedFrames) == 0) {
        return Fail("no note sounded in the rendered bars");
    }
    if (options.events) {
        // Printed before Commit, so that a lost event line makes the command fail with the file
        // uncommitted.
        if (const std::optional<std::string> fault = PrintEvents(audio.Events(), playedFrames)) {
            return Fail("cannot write to standard output (" + *fault + ")");
        }
    }
    if (platform::Result<void> committed = file.Commit(); !committed) {
        return Fail(committed.Error());
    }
    // Goes to stderr so that standard output carries nothing but the event lines. The length shown
    // includes the part of the tail that was kept.
    std::fprintf(stderr, "tamboro render: wrote %s (%.3f s at %d Hz, clock %.2f bpm)\n",
                 options.out.c_str(), static_cast<double>(file.Frames()) / audio.SampleRate(),
                 audio.SampleRate(), tempo);
    return 0;
}

} // namespace

// Every way out of the command ends with its one line, unexpected failures included. The
// app's warnings are held back: a failure says only its line, a success shows them after.
int RunRender(const RenderOptions& options, const SharedOptions& shared) {
    const platform::LogCapture appLog;
    int status = 1;
    try {
        status = RenderToFile(options, shared);
    } catch (const std::bad_alloc&) {
        // Has to stand before the std::exception handler, which would otherwise catch it, since
        // bad_alloc derives from that type.
        status = Fail("out of memory");
    } catch (const std::exception& error) {
        status = Fail(std::string("unexpected failure: ") + error.what());
    } catch (...) {
        status = Fail("unexpected failure");
    }
    if (status == 0) {
        for (const platform::LogLine& line : appLog.Lines()) {
            if (line.level != platform::LogLevel::Info) {
                std::fprintf(stderr, "[%s] %s\n", platform::LogLevelName(line.level).data(),
                             line.message.c_str());
            }
        }
    }
    return status;
}

void RegisterRenderCommand(CLI::App& app, const SharedOptions& shared, int& exitCode) {
    // Shared ownership, because the parser writes into these fields and the callback reads them
    // after this function has returned. The callback's copy of the pointer keeps them alive.
    auto options = std::make_shared<RenderOptions>();
    CLI::App* render =
        app.add_subcommand("render", "Render a bar of the sound player to a WAV file");
    render->add_option("--variation", options->variation, "Variation SKU (not for groove)");
    render->add_option("--pickers", options->pickers, "Four picker indexes, e.g. 0,1,0,1");
    render
        ->add_option("--mode", options->mode,
                     "hear, play, preview, or groove (the frame-clock groove of the sound bank)")
        ->check(CLI::IsMember({"hear", "play", "preview", "groove"}));
    // Stays unset when the flag is absent, which lets each mode choose its own default tempo.
    render
        ->add_option("--bpm", options->bpm,
                     "Play-along click tempo (default: the variation's); groove: clock beats "
                     "per minute, one bar each (default 30)")
        ->transform(IntegerIn(MIN_TEMPO, MAX_TEMPO));
    render
        ->add_option("--rate", options->rate, "Click subdivision: 0 quarter, 1 eighth, 2 sixteenth")
        ->transform(IntegerIn(0, 2));
    render->add_option("--drums", options->drums, "Drum sounds in play mode: on or off")
        ->check(CLI::IsMember({"on", "off"}));
    render->add_option("--click", options->click, "Click in play mode: on or off")
        ->check(CLI::IsMember({"on", "off"}));
    render->add_option("--bars", options->bars, "Bars after beat 0 (default 2)")
        ->transform(IntegerIn(1, 64));
    render->add_option("--sample-rate", options->sampleRate, "Sample rate in Hz")
        ->transform(IntegerIn(platform::MIN_SAMPLE_RATE, platform::MAX_SAMPLE_RATE));
    render->add_option("--count-in", options->countIn, "Bars of clicks before the drums (play)")
        ->transform(IntegerIn(0, PracticeSettings::MAX_COUNT_IN_BARS));
    render
        ->add_option("--swing", options->swing,
                     "Swing the eighths: the off-beat at PCT of the beat, 50..75 (66: triplet)")
        ->transform(IntegerIn(PracticeSettings::STRAIGHT_SWING, PracticeSettings::DOTTED_SWING));
    // Kept as text here, as is --trainer. PracticeFromOptions splits them later, so a malformed
    // list ends in the command's own failure line and not in a parser error.
    render->add_option("--gap", options->gap, "Gap click: N bars played, M muted, e.g. 2,1");
    render->add_option("--gap-chance", options->gapChance, "Gap click: mute bars at random, %")
        ->transform(IntegerIn(10, 90));
    render->add_flag("--gap-drums", options->gapDrums, "The gap mutes the drums too");
    render->add_option("--trainer", options->trainer,
                       "Speed trainer START,STEP,BARS,TARGET, e.g. 80,5,2,120");
    render->add_flag("--trainer-restart", options->trainerRestart,
                     "The trainer starts over at the target instead of holding");
    render->add_flag("--events", options->events, "Print each note start: sample key velocity");
    render->add_option("--out", options->out, "Output WAV file")->required();
    render->callback([options, &shared, &exitCode] { exitCode = RunRender(*options, shared); });
}

} // namespace tamboro::desktop
