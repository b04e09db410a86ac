// `tamboro score`: judges a recorded take (MIDI from an e-kit, or audio from a microphone)
// against the bar as the sound player plays it, and prints how close each stroke was.
#include "app/listen/drum_note_map.h"
#include "app/listen/midi_take.h"
#include "app/listen/stroke_judge.h"
#include "app/model/tempo_range.h"
#include "app/profile/practice_settings.h"
#include "desktop/command_support.h"
#include "desktop/commands.h"
#include "desktop/option_checks.h"
#include "desktop/played_strokes.h"
#include "platform/log.h"
#include "platform/onset.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace tamboro::desktop {
namespace {

// After the take's last hit, a stroke this much later may still have been meant.
constexpr double kTailSeconds = 0.2;

// Filled by the option parser and then only read. `bar` goes unchanged to PlayStrokes, so tempo,
// swing, count-in and trainer shape the expected strokes. The threshold starts from the detector's
// own default, and the help text of --threshold repeats that number by hand, so change both
// together.
struct ScoreOptions {
    RenderOptions bar;
    std::string take;
    double offsetMs = 0.0;
    bool json = false;
    std::string drumMap;
    double threshold = platform::OnsetSettings{}.threshold;
    std::optional<int> bars; ///< judge this many bars; else up to the take's last hit
};

// Returns the exit status 1 so that callers can write `return Fail(...)`.
int Fail(const std::string& message) {
    std::fprintf(stderr, "tamboro score: %s\n", message.c_str());
    return 1;
}

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char can hold for bytes above 127.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// What both readers produce, so that judging need not know the source. Hit times are in seconds
// from the start of the take until Score shifts them. `microphone` tells Score that the hits carry
// no drum, which decides how the expected strokes are prepared.
struct Take {
    std::vector<PlayedHit> hits;
    double seconds = 0.0;
    bool microphone = false;
};

// The string alternative of the result is a fault text ready to print; Score tells the two apart
// with get_if. The drum map is read before the take, so a bad map is reported first.
std::variant<Take, std::string> ReadMidi(const ScoreOptions& options) {
    DrumNoteMap map = DrumNoteMap::GeneralMidi();
    if (!options.drumMap.empty()) {
        std::ifstream file(options.drumMap, std::ios::binary);
        if (!file) {
            return "cannot read the drum map \"" + options.drumMap + "\"";
        }
        const std::string text{std::istreambuf_iterator<char>(file),
                               std::istreambuf_iterator<char>()};
        auto parsed = DrumNoteMap::Parse(text, options.drumMap);
        if (!parsed.map) {
            // All faults of the map are joined into one line with "; " so the user can mend them
            // in one go.
            std::string faults;
            for (const std::string& fault : parsed.faults) {
                faults += (faults.empty() ? "" : "; ") + fault;
            }
            return faults;
        }
        map = *parsed.map;
    }
    std::ifstream file(options.take, std::ios::binary);
    if (!file) {
        return "cannot read the take \"" + options.take + "\"";
    }
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const MidiTakeResult read = ReadMidiTake(bytes);
    if (!read.take) {
        return options.take + ": " + read.fault;
    }
    Take take;
    take.seconds = read.take->endSeconds;
    for (const MidiTakeNote& note : read.take->notes) {
        // A note that the map does not know is kept under a made-up voice, for example "note-99",
        // instead of being dropped. The judge therefore still receives the hit.
        if (const auto voice = map.VoiceOf(note.note)) {
            take.hits.push_back({*voice, note.seconds, note.velocity, HitInput::midi});
        } else {
            take.hits.push_back(
                {fmt::format("note-{}", note.note), note.seconds, note.velocity, HitInput::midi});
        }
    }
    return take;
}

// Onset detection yields times only. Each hit therefore gets ANY_VOICE and a fixed velocity of
// 100, and that 100 is also what the JSON report shows for microphone takes.
std::variant<Take, std::string> ReadAudio(const ScoreOptions& options) {
    auto audio = platform::ReadAudioTake(options.take);
    if (!audio) {
        return audio.Error();
    }
    platform::OnsetSettings settings;
    settings.threshold = options.threshold;
    Take take;
    take.microphone = true;
    take.seconds = audio.Value().Seconds();
    for (const double at : platform::DetectOnsets(audio.Value(), settings)) {
        take.hits.push_back({ANY_VOICE, at, 100, HitInput::microphone});
    }
    return take;
}

// A microphone hears strokes, not drums: where strokes sound together anywhere, each time
// that sounds becomes one stroke of any drum; a bar of one drum at a time keeps its drums,
// each heard stroke playing the nearest of them.
std::vector<ExpectedStroke> AnyStrokes(const std::vector<ExpectedStroke>& strokes) {
    // Looks for two neighbours less than a millisecond apart, which finds strokes that sound
    // together only because the list is in time order.
    const auto together = std::adjacent_find(strokes.begin(), strokes.end(),
                                             [](const ExpectedStroke& a, const ExpectedStroke& b) {
                                                 return b.seconds - a.seconds < 0.001;
                                             });
    // One drum at a time: the strokes go back untouched, with their voices.
    if (together == strokes.end()) {
        return strokes;
    }
    std::vector<ExpectedStroke> merged;
    for (const ExpectedStroke& stroke : strokes) {
        // The comparison is with the last stroke kept, not with the last one seen. A kick and a
        // hi-hat at 0.000 s and a hi-hat at 0.250 s become two strokes, at 0.000 and 0.250. The
        // first stroke of a group gives its time and bar.
        if (!merged.empty() && stroke.seconds - merged.back().seconds < 0.001) {
            continue;
        }
        merged.push_back({ANY_VOICE, stroke.seconds, stroke.bar});
    }
    return merged;
}

// Long enough for the count-in and `bars` bars at the slowest tempo the bar can take.
double BarsSeconds(const RenderOptions& bar, int bars) {
    // The given tempo counts only without a trainer, since a trainer changes the tempo as it goes;
    // otherwise MIN_TEMPO is the lower bound. With a count-in of 1, 2 bars and 120 bpm this gives
    // 3 * 4 * 60 / 120 + 0.2 = 6.2 seconds. Too long does no harm, because Score drops strokes
    // beyond the wanted bars.
    const int slowest = bar.trainer.empty() && bar.bpm ? *bar.bpm : MIN_TEMPO;
    return (bar.countIn + bars) * 4.0 * 60.0 / slowest + kTailSeconds;
}

// These names appear in the JSON output, so renaming one changes what its readers see. The switch
// has no default, which lets compilers warn when a new grade is left out; the last return only
// serves values outside the enumeration.
const char* GradeName(Grade grade) {
    switch (grade) {
    case Grade::perfect:
        return "perfect";
    case Grade::good:
        return "good";
    case Grade::early:
        return "early";
    case Grade::late:
        return "late";
    case Grade::missed:
        return "missed";
    }
    return "missed";
}

// An ordered_json keeps the keys in the order of insertion, so the lines below also fix the order
// in the output. The whole take, each voice and each bar share this shape.
nlohmann::ordered_json SummaryJson(const JudgeSummary& summary) {
    nlohmann::ordered_json json;
    json["strokes"] = summary.strokes;
    json["perfect"] = summary.perfect;
    json["good"] = summary.good;
    json["early"] = summary.early;
    json["late"] = summary.late;
    json["missed"] = summary.missed;
    json["onTimePercent"] = summary.onTimePercent;
    json["meanOffsetMs"] = summary.meanOffsetMs;
    json["spreadMs"] = summary.spreadMs;
    return json;
}

// The mean is printed with its sign even when positive, as in "+3.2 ms", while the spread follows
// the ± without one.
std::string SummaryLine(const JudgeSummary& summary) {
    return fmt::format("{} strokes, on time {:.1f} % (perfect {}, good {}, early {}, late {}, "
                       "missed {}), mean {:+.1f} ms ± {:.1f} ms",
                       summary.strokes, summary.onTimePercent, summary.perfect, summary.good,
                       summary.early, summary.late, summary.missed, summary.meanOffsetMs,
                       summary.spreadMs);
}

// Voices come in the order of their first stroke, each once. They are taken from the expected
// strokes, so a voice that was only hit by the player gets no line of its own.
std::vector<std::string> VoicesOf(const StrokeJudge& judge) {
    std::vector<std::string> voices;
    for (const ExpectedStroke& stroke : judge.Strokes()) {
        if (std::find(voices.begin(), voices.end(), stroke.voice) == voices.end()) {
            voices.push_back(stroke.voice);
        }
    }
    return voices;
}

// Compares with the last bar listed only, so each bar appears once as long as the strokes come in
// bar order.
std::vector<std::int64_t> BarsOf(const StrokeJudge& judge) {
    std::vector<std::int64_t> bars;
    for (const ExpectedStroke& stroke : judge.Strokes()) {
        if (bars.empty() || bars.back() != stroke.bar) {
            bars.push_back(stroke.bar);
        }
    }
    return bars;
}

std::string JsonReport(const ScoreOptions& options, const PlayedStrokes& played,
                       const StrokeJudge& judge) {
    nlohmann::ordered_json json;
    json["variation"] = options.bar.variation;
    json["pickers"] = options.bar.pickers;
    json["tempo"] = played.startTempo;
    json["take"] = options.take;
    json["offsetMs"] = options.offsetMs;
    json["summary"] = SummaryJson(judge.Summary());
    json["extras"] = judge.Extras();
    json["bestStreak"] = judge.BestStreak();
    // Made an object explicitly, because a default json value would print as null, not {}, when
    // there are no strokes. The arrays below are made explicitly for the same reason.
    nlohmann::ordered_json voices = nlohmann::ordered_json::object();
    for (const std::string& voice : VoicesOf(judge)) {
        voices[voice] = SummaryJson(judge.VoiceSummary(voice));
    }
    json["voices"] = voices;
    nlohmann::ordered_json bars = nlohmann::ordered_json::array();
    for (const std::int64_t bar : BarsOf(judge)) {
        nlohmann::ordered_json entry = SummaryJson(judge.BarSummary(bar));
        // Bars are numbered from 0 inside and from 1 in both reports.
        entry["bar"] = bar + 1;
        bars.push_back(entry);
    }
    json["bars"] = bars;
    nlohmann::ordered_json notes = nlohmann::ordered_json::array();
    for (std::size_t i = 0; i < judge.Strokes().size(); ++i) {
        const ExpectedStroke& stroke = judge.Strokes()[i];
        // Judgements are matched to strokes by index, so the two lists must keep the same order
        // and length.
        const Judgement& judgement = judge.Judgements()[i];
        nlohmann::ordered_json note;
        note["bar"] = stroke.bar + 1;
        note["voice"] = stroke.voice;
        note["seconds"] = stroke.seconds;
        note["grade"] = GradeName(judgement.grade);
        // `hit` is an optional index into judge.Hits(). A stroke without a hit has neither an
        // offset nor a velocity in the output, so readers must expect both keys to be absent.
        if (judgement.hit) {
            note["offsetMs"] = judgement.offsetMs;
            note["velocity"] = judge.Hits()[*judgement.hit].velocity;
        }
        notes.push_back(note);
    }
    json["notes"] = notes;
    return json.dump(2) + "\n";
}

// The same figures as the JSON report but without the single notes: first the whole take, then one
// indented line per voice and one per bar.
std::string TextReport(const ScoreOptions& options, const PlayedStrokes& played,
                       const StrokeJudge& judge) {
    std::string text =
        fmt::format("{} {} at {:g} bpm: {}\n", options.bar.variation, options.bar.pickers,
                    played.startTempo, SummaryLine(judge.Summary()));
    text += fmt::format("  extra hits {}, best streak {}\n", judge.Extras(), judge.BestStreak());
    for (const std::string& voice : VoicesOf(judge)) {
        text += fmt::format("  {}: {}\n", voice, SummaryLine(judge.VoiceSummary(voice)));
    }
    for (const std::int64_t bar : BarsOf(judge)) {
        text += fmt::format("  bar {}: {}\n", bar + 1, SummaryLine(judge.BarSummary(bar)));
    }
    return text;
}

// The order matters: the take is read first, because without --bars its last hit decides how much
// of the bar has to be played for comparison.
int Score(const ScoreOptions& options, const SharedOptions& shared) {
    if (options.bar.variation.empty()) {
        return Fail("--variation is required");
    }
    const std::string extension = Lower(std::filesystem::path(options.take).extension().string());
    // Only these extensions, in upper or lower case, are read as MIDI; anything else is tried as
    // audio.
    const bool midi = extension == ".mid" || extension == ".midi" || extension == ".smf";
    auto read = midi ? ReadMidi(options) : ReadAudio(options);
    if (const auto* fault = std::get_if<std::string>(&read)) {
        return Fail(*fault);
    }
    Take& take = std::get<Take>(read);
    // Moves the hits onto the bar's time axis. With --offset 250, a hit at 1.250 s in the take is
    // judged at 1.000 s.
    const double shift = options.offsetMs / 1000.0;
    // Starts at 0, so a take with no hits, or with hits only before the first beat, still covers
    // kTailSeconds.
    double last = 0.0;
    for (PlayedHit& hit : take.hits) {
        hit.seconds -= shift;
        last = std::max(last, hit.seconds);
    }
    // Without --bars the take is judged up to its last hit: a recording's ringing end
    // holds no strokes left out.
    double covered = last + kTailSeconds;
    if (options.bars) {
        covered = BarsSeconds(options.bar, *options.bars);
    }
    auto playedOrFault = PlayStrokes(options.bar, shared, covered);
    if (const auto* fault = std::get_if<std::string>(&playedOrFault)) {
        return Fail(*fault);
    }
    const PlayedStrokes& played = std::get<PlayedStrokes>(playedOrFault);

    StrokeJudge judge;
    // Merging applies to microphone takes only. The conditional yields a temporary vector in
    // either case, which the range-for keeps alive for the whole loop.
    for (const ExpectedStroke& stroke :
         take.microphone ? AnyStrokes(played.strokes) : played.strokes) {
        // BarsSeconds reckons with the slowest tempo, so more bars than asked for may have been
        // played. Bars count from 0: --bars 2 keeps bars 0 and 1.
        if (!options.bars || stroke.bar < *options.bars) {
            judge.AddStroke(stroke);
        }
    }
    // The judge is fed in time order. A stable sort leaves hits at the same instant in the order
    // the reader gave them.
    std::stable_sort(take.hits.begin(), take.hits.end(),
                     [](const PlayedHit& a, const PlayedHit& b) { return a.seconds < b.seconds; });
    for (const PlayedHit& hit : take.hits) {
        judge.AddHit(hit);
    }
    // Comes after the last hit and before either report reads the results.
    judge.Finish();
    const std::string report =
        options.json ? JsonReport(options, played, judge) : TextReport(options, played, judge);
    std::fputs(report.c_str(), stdout);
    // Checked after the report is written, so that output that could not be delivered ends with
    // status 1 and not as a success.
    if (const auto fault = StandardOutputFault()) {
        return Fail("cannot write to standard output (" + *fault + ")");
    }
    return 0;
}

} // namespace

// CLI11 fills the options and runs the callback after this function has returned. The options are
// therefore held by a shared_ptr that the callback copies, while `shared` and `exitCode` are
// captured by reference and must outlive the parsing.
void RegisterScoreCommand(CLI::App& app, const SharedOptions& shared, int& exitCode) {
    auto options = std::make_shared<ScoreOptions>();
    CLI::App* score = app.add_subcommand(
        "score", "Judge a recorded take (MIDI or WAV) against a bar as the sound player plays it");
    score->add_option("--variation", options->bar.variation, "Variation SKU")->required();
    score->add_option("--pickers", options->bar.pickers, "Four picker indexes, e.g. 0,1,0,1");
    score->add_option("--bpm", options->bar.bpm, "Tempo (default: the variation's)")
        ->transform(IntegerIn(MIN_TEMPO, MAX_TEMPO));
    score->add_option("--count-in", options->bar.countIn, "Bars of clicks before the drums")
        ->transform(IntegerIn(0, PracticeSettings::MAX_COUNT_IN_BARS));
    score
        ->add_option("--swing", options->bar.swing,
                     "Swing the eighths: the off-beat at PCT of the beat, 50..75 (66: triplet)")
        ->transform(IntegerIn(PracticeSettings::STRAIGHT_SWING, PracticeSettings::DOTTED_SWING));
    score->add_option("--gap", options->bar.gap,
                      "Gap click N,M (moves no stroke: silent bars are judged too)");
    score->add_option("--gap-chance", options->bar.gapChance, "Gap click at random, %")
        ->transform(IntegerIn(10, 90));
    score->add_flag("--gap-drums", options->bar.gapDrums, "The gap mutes the drums too");
    score->add_option("--trainer", options->bar.trainer,
                      "Speed trainer START,STEP,BARS,TARGET, e.g. 80,5,2,120");
    score->add_flag("--trainer-restart", options->bar.trainerRestart,
                    "The trainer starts over at the target instead of holding");
    score
        ->add_option("--take", options->take,
                     "The take: a MIDI file (.mid) or audio (.wav); time 0 is the first beat of "
                     "the first bar (the count-in's, when there is one)")
        ->required();
    score->add_option("--offset", options->offsetMs,
                      "Where the first beat lies in the take, in milliseconds (default 0)");
    score->add_option("--drum-map", options->drumMap,
                      "MIDI notes to voices, one \"NOTE VOICE\" a line (default: General MIDI)");
    score
        ->add_option("--threshold", options->threshold,
                     "Audio takes: onset threshold, higher hears fewer strokes (default 0.3)")
        ->check(CLI::Range(0.01, 2.0));
    score
        ->add_option("--bars", options->bars,
                     "Judge this many bars after any count-in (default: up to the last hit)")
        ->transform(IntegerIn(1, 1000));
    score->add_flag("--json", options->json, "Print the result as JSON");
    score->callback([options, &shared, &exitCode] {
        const platform::LogCapture appLog;
        // Exceptions from reading, playing or reporting end here as one line on stderr and status
        // 1, and do not travel through the option parser.
        try {
            exitCode = Score(*options, shared);
        } catch (const std::exception& error) {
            exitCode = Fail(std::string("unexpected failure: ") + error.what());
        }
    });
}

} // namespace tamboro::desktop
