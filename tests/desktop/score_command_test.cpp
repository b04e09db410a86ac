// `tamboro score` on synthetic takes: MIDI files and audio rendered with the app's own kit,
// each stroke moved by a known offset, judged against the bar as `render` plays it.
#include "platform/sequencer.h"
#include "tests/desktop/command_runner.h"
#include "tests/support/app_test_kit.h"
#include "tests/support/midi_take_writer.h"
#include "tests/support/temporary_folder.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace tamboro {
namespace {

using test_support::RunTamboro;
using test_support::TemporaryFolder;
using test_support::WriteFile;

// The central tests close a loop through the built program: `render` lists the strokes of a bar,
// the test moves them by seeded random amounts and writes them as a take, and `score` must report
// those same amounts. The flags that shape the bar go to both runs, since otherwise the two would
// describe different bars. Times are seconds from the first click, and the silence put before a
// take's first beat is passed to `--offset` in milliseconds. The remaining tests check how missed
// and extra strokes are counted, how faults are worded, and how a take rendered without any shift
// is graded.
constexpr int kRate = 48000;
// RenderedStrokes takes any key from here up as a click, while RenderedKitStrokes takes only this
// key and the next one.
constexpr int kClickKeyLow = 70;

// Carries no velocity, because the MIDI takes built from these strokes use one fixed velocity
// throughout.
struct Stroke {
    double seconds = 0.0; // from the first beat
    int key = 0;          // drum sequencer key
};

// Turns a sequencer key into a General MIDI drum note: 60 becomes 36 (bass drum), 61 becomes 38
// (snare), and any other key becomes 42 (closed hi-hat). Keys 62 and 63 therefore share a note,
// which agrees with the voice names the offset test expects.
int GmNote(int key) {
    return key == 60 ? 36 : key == 61 ? 38 : 42;
}

// The strokes `render` plays with these practice flags, from its --events; beat 0 is its
// first click.
std::vector<Stroke> RenderedStrokes(const TemporaryFolder& folder, const std::string& flags,
                                    int bars) {
    const std::string out = (folder.Path() / "bar.wav").string();
    // The click has to be on even though only drum strokes are returned, since the first click is
    // what marks beat 0. The audio goes to the file and the event list is read from the printed
    // output.
    const auto result = RunTamboro("render --variation RFV01 --pickers 0,1,0,1 --mode play " +
                                   flags + " --click on --drums on --bars " + std::to_string(bars) +
                                   " --events --out '" + out + "'");
    EXPECT_EQ(result.status, 0) << result.Describe();
    std::istringstream lines(result.output);
    long long sample = 0;
    int key = 0;
    double velocity = 0.0;
    std::vector<std::pair<long long, int>> events;
    // Reads three numbers at a time and stops at the first text that does not parse, so the
    // velocity is consumed only to reach the next event.
    while (lines >> sample >> key >> velocity) {
        events.emplace_back(sample, key);
    }
    // -1 means that no click has been seen yet; the first one in output order sets the value and
    // later ones leave it alone.
    long long firstBeat = -1;
    for (const auto& [at, k] : events) {
        if (k >= kClickKeyLow && firstBeat < 0) {
            firstBeat = at;
        }
    }
    // A fatal assertion cannot be used in a function that returns a value, so a missing click is
    // recorded as a failure and the function carries on.
    EXPECT_GE(firstBeat, 0);
    std::vector<Stroke> strokes;
    for (const auto& [at, k] : events) {
        if (k >= 60 && k <= 63) {
            // With the first click at sample 4800, a stroke at sample 52800 lies 48000 samples
            // later, which is 1.0 s.
            strokes.push_back({static_cast<double>(at - firstBeat) / kRate, k});
        }
    }
    return strokes;
}

// Draws `count` offsets in seconds between -range and +range. The fixed seed repeats the same
// offsets from run to run, so a failure can be reproduced.
std::vector<double> Offsets(std::size_t count, double range, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> offset(-range, range);
    std::vector<double> offsets;
    for (std::size_t i = 0; i < count; ++i) {
        offsets.push_back(offset(random));
    }
    return offsets;
}

nlohmann::json Score(const std::string& arguments) {
    const auto result =
        RunTamboro("score --variation RFV01 --pickers 0,1,0,1 " + arguments + " --json");
    EXPECT_EQ(result.status, 0) << result.Describe();
    // Parsing with exceptions turned off gives a discarded value for malformed output, and callers
    // detect that with is_object() before they index into it.
    return nlohmann::json::parse(result.output, nullptr, false);
}

// `flags` reaches both `render` and `score`, while `name` becomes part of the test's name and so
// has to be made of letters, digits or underscores.
struct PracticeCase {
    std::string name;
    std::string flags;
    std::string scoreFlags = ""; // besides `flags`: what only the scoring hears of
};

class MidiTakeScore : public testing::TestWithParam<PracticeCase> {};

// Each stroke played up to 60 ms off, on a take whose own tempo map differs from the bar's:
// every offset comes back within a millisecond.
TEST_P(MidiTakeScore, RecoversEachOffsetWithinAMillisecond) {
    const TemporaryFolder folder;
    const std::vector<Stroke> strokes = RenderedStrokes(folder, GetParam().flags, 4);
    // Without strokes the loops below would check nothing and the test would pass emptily.
    ASSERT_FALSE(strokes.empty());
    // Each stroke gets its own offset, even when two drums strike together, so hits that were
    // simultaneous in the bar are spread apart in the take.
    const std::vector<double> offsets = Offsets(strokes.size(), 0.060, 7);
    // It also keeps every hit after the start of the file: a stroke on the first beat played 60 ms
    // early still falls at 0.19 s. The same quarter second is given to `score` as `--offset 250`.
    const double leadIn = 0.25; // the take starts a quarter second before the first beat
    std::vector<test_support::TakeHit> hits;
    for (std::size_t i = 0; i < strokes.size(); ++i) {
        hits.push_back({leadIn + strokes[i].seconds + offsets[i], GmNote(strokes[i].key), 90});
    }
    const std::string take = (folder.Path() / "take.mid").string();
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before `score` opens it. The tempo changes partway through, so a reader that applied a
    // single tempo to the whole take would misplace the later hits.
    std::ofstream(take, std::ios::binary)
        << test_support::MidiTakeFile({{0.0, 93.0}, {3.1, 141.0}}, hits);

    const nlohmann::json score = Score(GetParam().flags + " " + GetParam().scoreFlags +
                                       " --take '" + take + "' --offset 250");
    ASSERT_TRUE(score.is_object());
    const auto& notes = score["notes"];
    ASSERT_EQ(notes.size(), strokes.size());
    // Simultaneous strokes are listed in the order the engine started them; match by time
    // and voice.
    std::map<std::pair<long long, std::string>, double> expected;
    for (std::size_t i = 0; i < strokes.size(); ++i) {
        const std::string voice = strokes[i].key == 60   ? "kick"
                                  : strokes[i].key == 61 ? "snare"
                                                         : "hihat";
        // Times are rounded to whole samples so that a value which has been through JSON still
        // finds its entry; 0.6 s becomes 28800 on both sides. The voice keeps apart drums that
        // strike on the same sample.
        expected[{std::llround(strokes[i].seconds * kRate), voice}] = offsets[i] * 1000.0;
    }
    for (const auto& note : notes) {
        const auto key = std::make_pair(std::llround(note["seconds"].get<double>() * kRate),
                                        note["voice"].get<std::string>());
        // The lookup has to be checked first, because operator[] below would add an unknown key
        // with an offset of 0 and hide the mismatch.
        ASSERT_TRUE(expected.count(key)) << note.dump();
        ASSERT_TRUE(note.contains("offsetMs")) << note.dump();
        EXPECT_NEAR(note["offsetMs"].get<double>(), expected[key], 1.0) << note.dump();
    }
    // Together with the equal note count, these two zeros mean that each hit was paired with a
    // stroke and none was left over.
    EXPECT_EQ(score["summary"]["missed"], 0);
    EXPECT_EQ(score["extras"], 0);
}

// In the gap case `--gap 1,1 --gap-drums` goes to `score` alone. The strokes come from a render
// without the gap, and the note count must still match them, so the gap may not remove strokes
// from the judgement.
INSTANTIATE_TEST_SUITE_P(PracticeTools, MidiTakeScore,
                         testing::Values(PracticeCase{"Straight", "--bpm 100"},
                                         PracticeCase{"Swing", "--bpm 90 --swing 66"},
                                         PracticeCase{"CountIn", "--bpm 110 --count-in 1"},
                                         PracticeCase{"Trainer", "--trainer 80,10,1,120"},
                                         PracticeCase{"GapMutingTheDrums", "--bpm 100",
                                                      "--gap 1,1 --gap-drums"}),
                         [](const auto& testCase) { return testCase.param.name; });

// A plain test can share this suite name because the parameterised one is registered with its
// prefix, as PracticeTools/MidiTakeScore.
TEST(MidiTakeScore, GradesMissesAndExtras) {
    const TemporaryFolder folder;
    const std::vector<Stroke> strokes = RenderedStrokes(folder, "--bpm 100", 2);
    std::vector<test_support::TakeHit> hits;
    for (std::size_t i = 1; i < strokes.size(); ++i) { // the first stroke is missed
        // Odd strokes come 5 ms early and even ones 30 ms late. The share of on-time strokes must
        // still exceed 90 percent, so both distances have to count as on time.
        hits.push_back({0.25 + strokes[i].seconds + (i % 2 == 0 ? 0.030 : -0.005),
                        GmNote(strokes[i].key), 100});
    }
    // GmNote never produces note 49, and the hit comes 0.4 s after the last stroke, so it has no
    // stroke to pair with.
    hits.push_back({0.25 + strokes.back().seconds + 0.4, 49, 100}); // a crash never asked for
    const std::string take = (folder.Path() / "take.mid").string();
    std::ofstream(take, std::ios::binary) << test_support::MidiTakeFile({{0.0, 100.0}}, hits);
    const nlohmann::json score = Score("--bpm 100 --bars 2 --offset 250 --take '" + take + "'");
    ASSERT_TRUE(score.is_object());
    // The total includes the missed stroke, which keeps its place at the head of the note list
    // instead of being dropped.
    EXPECT_EQ(score["summary"]["strokes"], strokes.size());
    EXPECT_EQ(score["summary"]["missed"], 1);
    EXPECT_EQ(score["extras"], 1);
    EXPECT_EQ(score["notes"][0]["grade"], "missed");
    EXPECT_GT(score["summary"]["onTimePercent"].get<double>(), 90.0);
    EXPECT_TRUE(score["summary"].contains("meanOffsetMs"));
}

TEST(ScoreCommand, FaultsNameTheTakeAndThePlace) {
    const TemporaryFolder folder;
    const std::string take = (folder.Path() / "broken.mid").string();
    // The literal is streamed as a C string, so writing ends at the first zero byte and the file
    // holds just the four letters, too few for a header chunk.
    std::ofstream(take, std::ios::binary) << "MThd\0\0";
    const auto result = RunTamboro("score --variation RFV01 --take '" + take + "'");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.errors, "tamboro score: " + take +
                                 ": byte 0: not a Standard MIDI File (no \"MThd\" header)\n");
    const std::string map = (folder.Path() / "map.txt").string();
    std::ofstream(map) << "36 kick\n300 snare\n";
    // Opening the file again truncates it. The take is now a valid MIDI file without hits, which
    // leaves the drum map as the only fault to report.
    std::ofstream(take, std::ios::binary) << test_support::MidiTakeFile({{0.0, 120.0}}, {});
    const auto badMap =
        RunTamboro("score --variation RFV01 --take '" + take + "' --drum-map '" + map + "'");
    EXPECT_EQ(badMap.status, 1);
    EXPECT_EQ(badMap.errors,
              "tamboro score: " + map + ":2: the note \"300\" is not a MIDI note 0..127\n");
}

// The kit's sound of one stroke of `key` at `velocity`, mono, as the drum sequencer plays it
// (the velocity picks the layer and the level), from its first sample.
std::vector<float> KitSound(int key, float velocity) {
    platform::OfflineAudio audio(test_support::ShippedAppKit<kRate>(), 256);
    // All sequencers are silenced first, and the drums are enabled again once their single note is
    // in place, so nothing else sounds in the recording.
    for (int i = 0; i < audio.System().SequencerCount(); ++i) {
        audio.System().SequencerAt(i).SetEnabled(false);
    }
    platform::StepSequencer& drums = *audio.Sequencer("drums");
    EXPECT_TRUE(drums.AddNote(key, 0.0f, 1.0f, velocity));
    drums.SetEnabled(true);
    audio.Clock().Reset();
    audio.RenderFrames(3 * kRate);
    EXPECT_FALSE(audio.Events().empty()) << "key " << key;
    // The check above does not stop the function, and front() on an empty list is undefined, so an
    // empty sound is returned instead.
    if (audio.Events().empty()) {
        return {};
    }
    const std::int64_t first = audio.Events().front().sample;
    // The audio is interleaved stereo, so half its length is the number of frames; this is the end
    // unless a later event cuts the sound short.
    std::int64_t last = static_cast<std::int64_t>(audio.Audio().size() / 2);
    for (const platform::NoteEvent& event : audio.Events()) {
        // The sequencer loops, and the cut at the next event keeps a second strike out of the
        // sound. Events on the same sample as the first are passed over.
        if (event.sample > first) { // the bar came round again
            last = event.sample;
            break;
        }
    }
    std::vector<float> mono;
    const std::vector<float>& stereo = audio.Audio();
    for (std::int64_t i = first; i < last; ++i) {
        // Frame i occupies elements 2i and 2i + 1, so frame 100 is the mean of elements 200 and
        // 201.
        const auto at = static_cast<std::size_t>(2 * i);
        mono.push_back(0.5f * (stereo[at] + stereo[at + 1]));
    }
    return mono;
}

// Unlike Stroke, this keeps the velocity, because the kit's sound depends on it.
struct KitStroke {
    double seconds = 0.0; // from the first beat
    int key = 0;
    float velocity = 1.0f;
};

// The drum strokes `render` plays of the bar, from its --events; beat 0 is its first click.
std::vector<KitStroke> RenderedKitStrokes(const TemporaryFolder& folder,
                                          const std::string& barArguments, int bars) {
    const std::string out = (folder.Path() / "bar.wav").string();
    const auto result = RunTamboro(barArguments + " --mode play --click on --drums on --bars " +
                                   std::to_string(bars) + " --events --out '" + out + "'");
    EXPECT_EQ(result.status, 0) << result.Describe();
    std::istringstream lines(result.output);
    long long sample = 0;
    int key = 0;
    double velocity = 0.0;
    long long firstBeat = -1;
    std::vector<std::tuple<long long, int, double>> events;
    while (lines >> sample >> key >> velocity) {
        // Only the two click keys count here, so a drum on a higher key is not mistaken for the
        // first beat. The filter below keeps such drums for the same reason.
        if ((key == kClickKeyLow || key == kClickKeyLow + 1) && firstBeat < 0) {
            firstBeat = sample;
        }
        events.emplace_back(sample, key, velocity);
    }
    EXPECT_GE(firstBeat, 0);
    std::vector<KitStroke> strokes;
    for (const auto& [at, k, v] : events) {
        if (k >= 60 && k != kClickKeyLow && k != kClickKeyLow + 1) {
            strokes.push_back(
                {static_cast<double>(at - firstBeat) / kRate, k, static_cast<float>(v)});
        }
    }
    return strokes;
}

// `even` and `odd` are JSON beat patterns placed into a one-variation catalogue, and an empty
// `even` selects the shipped variation instead. A `level` of 0.5 halves the amplitude, which is
// about 6 dB down.
struct KitTakeCase {
    std::string name;
    std::string even; // one beat, as the catalogue writes it; empty: RFV01 as shipped
    std::string odd;
    int bpm = 96;
    float level = 1.0f; // of the kit's sound in the take (1: as `render` plays it)
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as the
// type.
void PrintTo(const KitTakeCase& kit, std::ostream* out) {
    *out << kit.name;
}

class AudioTakeOfTheKit : public testing::TestWithParam<KitTakeCase> {};

// A microphone take rendered with the app's kit, every time slot moved by its own offset
// up to 30 ms, over white noise at -50 dBFS: at the default threshold at least 98 % of the
// strokes are found, at most 1 % of hits are extra, and each offset comes back within 3 ms,
// whichever drum sounds alone in a slot.
TEST_P(AudioTakeOfTheKit, FindsEachStrokeAndItsOffsetOverNoise) {
    const TemporaryFolder folder;
    const KitTakeCase& kit = GetParam();
    const int bars = 8;
    std::string catalogue;
    std::string bar = " --variation RFV01 --pickers 0,1,0,1 --bpm " + std::to_string(kit.bpm);
    if (!kit.even.empty()) {
        WriteFile(folder.Path() / "kit.json",
                  R"({"packs": [{"sku": "KIT", "title": "Kit", "variations": [{"sku": "KIT1",
            "name": "One drum at a time", "face": "singleVoice", "bpm": 90, "sticking": false,
            "even": [)" +
                      kit.even + R"(], "odd": [)" + kit.odd + R"(]}]}]})");
        // The catalogue option stands before the command word, so it is kept apart from `bar` and
        // put in front of both `render` and `score`.
        catalogue = "--catalogue '" + (folder.Path() / "kit.json").string() + "' ";
        bar = " --variation KIT1 --pickers 0,0,0,0 --bpm " + std::to_string(kit.bpm);
    }
    const std::string render = catalogue + "render" + bar;
    const std::string score = catalogue + "score" + bar;
    const std::vector<KitStroke> strokes = RenderedKitStrokes(folder, render, bars);
    ASSERT_FALSE(strokes.empty());
    std::vector<double> slots;
    for (const KitStroke& stroke : strokes) {
        // Strokes within a millisecond of a slot's first stroke join that slot, so drums struck
        // together count once. This relies on the strokes being in time order.
        if (slots.empty() || stroke.seconds - slots.back() > 0.001) {
            slots.push_back(stroke.seconds);
        }
    }
    // One offset per slot moves simultaneous drums together, unlike in the MIDI takes.
    const std::vector<double> offsets = Offsets(slots.size(), 0.030, 11);
    // Caches each sound by key and velocity, so repeated strokes do not render the kit again.
    std::map<std::pair<int, float>, std::vector<float>> sounds;
    const double leadIn = 0.5;
    // Two seconds are left after the last slot for its sound to ring: a last slot at 19.0 s gives
    // 21.5 s, or 1032000 samples.
    std::vector<float> take(static_cast<std::size_t>((slots.back() + leadIn + 2.0) * kRate));
    std::mt19937 random(3);
    // The standard deviation is the noise's RMS level: 10^(-50/20) is about 0.0032 of full scale.
    std::normal_distribution<float> noise(0.0f, std::pow(10.0f, -50.0f / 20.0f));
    for (float& sample : take) {
        sample = noise(random);
    }
    std::size_t slot = 0;
    for (const KitStroke& stroke : strokes) {
        // The slot index only moves forward, using the same millisecond tolerance that built the
        // slots, and it stops at the last one.
        while (slot + 1 < slots.size() && slots[slot] < stroke.seconds - 0.001) {
            ++slot;
        }
        const auto start =
            static_cast<std::size_t>(std::llround((leadIn + slots[slot] + offsets[slot]) * kRate));
        auto& sound = sounds[{stroke.key, stroke.velocity}];
        if (sound.empty()) {
            sound = KitSound(stroke.key, stroke.velocity);
        }
        for (std::size_t i = 0; i < sound.size() && start + i < take.size(); ++i) {
            // Sounds are added, not written over, so the noise and the tails of earlier strokes
            // remain beneath the new one.
            take[start + i] += kit.level * sound[i];
        }
    }
    const std::string path = (folder.Path() / "take.wav").string();
    // Float samples can hold sums above full scale, which an integer format would clip.
    ASSERT_TRUE(platform::WriteWav(path, take, 1, kRate, platform::WavFormat::Float32));

    const auto scored = RunTamboro(score + " --bars " + std::to_string(bars) + " --take '" + path +
                                   "' --offset 500 --json");
    ASSERT_EQ(scored.status, 0) << scored.Describe();
    const nlohmann::json result = nlohmann::json::parse(scored.output, nullptr, false);
    ASSERT_TRUE(result.is_object()) << scored.output;
    const auto& notes = result["notes"];
    // An audio take is judged by slot, so drums struck together give one note, where the MIDI test
    // expects one note per stroke.
    ASSERT_EQ(notes.size(), slots.size());
    std::size_t detected = 0;
    double worst = 0.0;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        // A note without an offset was not heard. It lowers the detected count but has no error to
        // measure.
        if (!notes[i].contains("offsetMs")) {
            continue;
        }
        ++detected;
        const double error = std::fabs(notes[i]["offsetMs"].get<double>() - offsets[i] * 1000.0);
        worst = std::max(worst, error);
        EXPECT_LE(error, 3.0) << "stroke " << i << " at " << slots[i] << " s heard "
                              << notes[i]["offsetMs"] << " ms off, played " << offsets[i] * 1000.0;
    }
    RecordProperty("worst_offset_error_ms", std::to_string(worst));
    RecordProperty("strokes_found",
                   std::to_string(detected) + " of " + std::to_string(slots.size()));
    // With 64 slots the limits are 62.72 and 0.64, so at least 63 must be found and no extra hit
    // is allowed. With 128 slots, 126 must be found and one extra is allowed.
    EXPECT_GE(static_cast<double>(detected), 0.98 * static_cast<double>(slots.size()));
    EXPECT_LE(result["extras"].get<double>(), 0.01 * static_cast<double>(slots.size()));
}

// The four characters of a pattern divide one beat. In the sixteenths case at 90 BPM the strokes
// are about 167 ms apart, so offsets of up to 30 ms each leave at least 107 ms between neighbours.
INSTANTIATE_TEST_SUITE_P(
    Drums, AudioTakeOfTheKit,
    testing::Values(
        KitTakeCase{"DrumsTogetherRFV01", "", "", 96},
        KitTakeCase{"DrumsTogetherRFV01SixDecibelsDown", "", "", 96, 0.5f},
        KitTakeCase{"KickAlone", R"({"hh": "----", "sn": "----", "bd": "x-x-"})",
                    R"({"hh": "----", "sn": "----", "bd": "x-x-"})", 100},
        KitTakeCase{"SnareAlone", R"({"hh": "----", "sn": "x-x-", "bd": "----"})",
                    R"({"hh": "----", "sn": "x-x-", "bd": "----"})", 100},
        KitTakeCase{"HihatAloneSixteenths", R"({"hh": "xxxx", "sn": "----", "bd": "----"})",
                    R"({"hh": "xxxx", "sn": "----", "bd": "----"})", 90},
        KitTakeCase{"KickHihatSnareHihat", R"({"hh": "--x-", "sn": "----", "bd": "x---"})",
                    R"({"hh": "--x-", "sn": "x---", "bd": "----"})", 90},
        KitTakeCase{"Toms",
                    R"({"hh": "----", "sn": "----", "bd": "----", "t1": "x---", "t2": "--x-"})",
                    R"({"hh": "----", "sn": "----", "bd": "----", "t3": "x-x-"})", 100},
        KitTakeCase{"GhostSnareBetweenKickAndSnare",
                    R"({"hh": "----", "sn": "--g-", "bd": "x---"})",
                    R"({"hh": "----", "sn": "x-g-", "bd": "----"})", 100}),
    [](const auto& testCase) { return testCase.param.name; });

// A take of a bar that plays one drum at a time is judged drum by drum: each stroke heard
// plays the nearest note of whichever drum.
TEST(AudioTakeScore, ABarOfOneDrumAtATimeIsJudgedOnEachDrum) {
    const TemporaryFolder folder;
    const std::string catalogue = (folder.Path() / "alone.json").string();
    WriteFile(folder.Path() / "alone.json", R"({"packs": [{"sku": "ALONE", "title": "Alone",
        "variations": [{"sku": "ALONE1", "name": "One at a time", "face": "singleVoice",
        "bpm": 90, "sticking": false,
        "even": [{"hh": "--x-", "sn": "----", "bd": "x---"}],
        "odd": [{"hh": "--x-", "sn": "x---", "bd": "----"}]}]}]})");
    const std::string take = (folder.Path() / "take.wav").string();
    // The click is off so that the take contains only drums, and the rendered file is scored as it
    // is, without noise or shifts.
    const auto rendered = RunTamboro("--catalogue '" + catalogue +
                                     "' render --variation ALONE1 --pickers 0,0,0,0 --mode play "
                                     "--click off --bars 4 --out '" +
                                     take + "'");
    ASSERT_EQ(rendered.status, 0) << rendered.Describe();
    // The offset is one beat at the catalogue's 90 BPM, 60000 / 90 ms, and tells `score` where the
    // first beat lies in the take.
    const auto scored = RunTamboro("--catalogue '" + catalogue +
                                   "' score --variation ALONE1 --bars 4 --json --offset 666.667 "
                                   "--take '" +
                                   take + "'");
    ASSERT_EQ(scored.status, 0) << scored.Describe();
    const nlohmann::json score = nlohmann::json::parse(scored.output);
    const auto& notes = score["notes"];
    // Four bars of four beats with two strokes each make 32 notes.
    ASSERT_EQ(notes.size(), 32u);
    // An even beat gives kick then hi-hat and an odd beat snare then hi-hat, so the voices repeat
    // every four notes; note 6 is at index 2, a snare.
    const std::vector<std::string> drums = {"kick", "hihat", "snare", "hihat"};
    for (std::size_t i = 0; i < notes.size(); ++i) {
        EXPECT_EQ(notes[i]["voice"], drums[i % 4]) << "note " << i;
        EXPECT_EQ(notes[i]["grade"], "perfect") << "note " << i;
    }
}

} // namespace
} // namespace tamboro
