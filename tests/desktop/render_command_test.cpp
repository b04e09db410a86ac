#include "app/model/catalogue_loader.h"
#include "tests/desktop/command_runner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

using tamboro::test_support::CommandResult;
using tamboro::test_support::FolderNames;
using tamboro::test_support::RunTamboro;
using tamboro::test_support::TemporaryFolder;
using tamboro::test_support::WriteFile;

// One stroke or click from an --events line. The third number on the line is read but not kept,
// since these tests compare start samples and keys.
struct Event {
    long long sample;
    int key;
};

// Reads three numbers at a time and stops at the first text that does not fit, keeping what came
// before. Output without events therefore gives an empty list, not an error, so callers check for
// emptiness themselves.
std::vector<Event> ParseEvents(const std::string& output) {
    std::vector<Event> events;
    std::istringstream lines(output);
    Event event{};
    double velocity = 0.0;
    while (lines >> event.sample >> event.key >> velocity) {
        events.push_back(event);
    }
    return events;
}

// Counts newline characters, so a message without its final newline counts as 0. The checks for
// one line thus also require the line to be ended.
long LineCount(const std::string& text) {
    return static_cast<long>(std::count(text.begin(), text.end(), '\n'));
}

// Each test renders into a folder of its own, which holds the WAV and nothing else.
class RenderCommand : public ::testing::Test {
protected:
    // Must be declared before `out`: members are initialised in order of declaration, and `out` is
    // built from this folder's path.
    const TemporaryFolder folder;
    const std::string out = (folder.Path() / "bar.wav").string();

    // Lists the whole folder instead of asking for bar.wav by name, so a leftover temporary file
    // is noticed too.
    std::vector<std::string> Written() const { return FolderNames(folder.Path()); }
};

// Every note starts at round((beat + 1) × 60 / clock tempo × rate) after the start call, and
// the bar's kicks and backbeat fall on the sixteenth steps the catalogue says.
TEST_F(RenderCommand, NotesStartOnTheirExactSamples) {
    // clockBpm is the tempo the samples are computed from, not the --bpm argument: in the play
    // cases, 120 at rate 1 gives 120 / 2 = 60, and 150 at rate 2 gives 150 / 4 = 37.5.
    struct Case {
        std::string arguments;
        double clockBpm;
        int sampleRate;
    };
    const std::vector<Case> cases = {
        {"--mode hear", 92.0, 48000}, // RFV01's own tempo
        {"--mode hear --sample-rate 44100", 92.0, 44100},
        {"--mode play --bpm 120 --rate 1", 60.0, 48000}, // eighth clicks halve the clock
        {"--mode play --bpm 150 --rate 2 --sample-rate 44100", 37.5, 44100},
        {"--mode preview", 92.0, 48000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const CommandResult result = RunTamboro(
            "render --variation RFV01 --pickers 0,0,0,0 --events --out " + out + " " + c.arguments);
        ASSERT_EQ(result.status, 0) << result.Describe();
        const std::vector<Event> events = ParseEvents(result.output);
        ASSERT_FALSE(events.empty());
        // At 92 beats per minute and 48000 Hz this is about 31304.35, not a whole number, which is
        // why each expected start is rounded on its own rather than added up from rounded steps.
        const double samplesPerBeat = 60.0 / c.clockBpm * c.sampleRate;
        for (const Event& event : events) {
            // Every drum and click of these bars falls on a sixteenth step.
            const double steps = (static_cast<double>(event.sample) / samplesPerBeat - 1.0) * 4.0;
            // Finds the nearest step first, then recomputes its exact sample. Sample 39130 gives
            // about 0.99994, so step 1, and 1.25 × 31304.35 rounds back to 39130. A start at 39131
            // would also give step 1 and then fail the comparison.
            const long long step = std::llround(steps);
            EXPECT_EQ(event.sample, std::llround((step / 4.0 + 1.0) * samplesPerBeat))
                << "key " << event.key;
            EXPECT_GE(step, 0) << "nothing sounds before beat 0";
            EXPECT_LT(step, 32) << "two bars and no more";
        }
        // A WAV header alone takes 44 bytes, so a larger file holds at least some audio.
        EXPECT_GT(std::filesystem::file_size(out), 44u);
        EXPECT_EQ(Written(), std::vector<std::string>{"bar.wav"}) << "no temporary file left";
    }
}

// A shuffle swings its eighths to the triplet: every stroke of the swing pack, heard at its
// own tempo, sounds on the beat or two thirds into it, to the sample. Pickers 2k,2k,2k+1,2k+1
// play even and odd beats 2k and 2k+1, so half as many renders as beats hear every beat.
TEST_F(RenderCommand, TheSwingPackSoundsEveryOffBeatAtTwoThirdsOfItsBeat) {
    const tamboro::CatalogueLoadResult catalogue =
        tamboro::LoadCatalogueFile(tamboro::ShippedCataloguePath());
    ASSERT_TRUE(catalogue.Ok());
    const tamboro::PackData* swingPack = nullptr;
    for (const tamboro::PackData& pack : catalogue.settings->catalogue.availablePacks) {
        swingPack = pack.SKU == "JZP01" ? &pack : swingPack;
    }
    ASSERT_NE(swingPack, nullptr);
    constexpr int kSampleRate = 48000;
    for (const tamboro::VariationData& variation : swingPack->variations) {
        const double samplesPerBeat = 60.0 / variation.hearItBpm * kSampleRate;
        int offBeats = 0;
        for (std::size_t first = 0; first + 1 < variation.oddData.size(); first += 2) {
            const std::string pickers = std::to_string(first) + "," + std::to_string(first) + "," +
                                        std::to_string(first + 1) + "," + std::to_string(first + 1);
            SCOPED_TRACE(variation.SKU + " pickers " + pickers);
            const CommandResult result =
                RunTamboro("render --variation " + variation.SKU + " --pickers " + pickers +
                           " --mode hear --bars 1 --events --out " + out);
            ASSERT_EQ(result.status, 0) << result.Describe();
            for (const Event& event : ParseEvents(result.output)) {
                const double beats = static_cast<double>(event.sample) / samplesPerBeat - 1.0;
                const double beat = std::floor(beats + 0.01); // a sample early is still its beat
                const auto onTheBeat = std::llround((beat + 1.0) * samplesPerBeat);
                const auto offBeat = std::llround((beat + 1.0 + 2.0 / 3.0) * samplesPerBeat);
                const bool on = std::llabs(event.sample - onTheBeat) <= 1;
                const bool off = std::llabs(event.sample - offBeat) <= 1;
                EXPECT_TRUE(on || off) << "key " << event.key << " at " << beats << " beats";
                offBeats += off ? 1 : 0;
            }
        }
        EXPECT_GT(offBeats, 0) << variation.SKU << " swings no off-beat";
    }
}

// A bar of straight sixteenths on quarters 1 and 3 and triplets on 2 and 4: each triplet's
// notes sound at exactly 0, 1/3 and 2/3 of their beat (to the sample), whatever the tempo,
// rate, sample rate, count-in or swing; swing moves only the straight beats.
TEST_F(RenderCommand, TripletBeatsSoundAtThirdsOfTheirBeatBesideStraightBeats) {
    const auto catalogue = folder.Path() / "catalogue.json";
    WriteFile(catalogue, R"({"packs": [{"sku": "P", "title": "T", "variations": [
        {"sku": "TRI", "name": "t", "face": "doubleVoice", "bpm": 97, "sticking": true,
         "even": [{"hh": "xxxx", "sn": "----", "bd": "x---"}],
         "odd": [{"hh": "xxx", "sn": "x--", "bd": "--x"}]}]}]})");
    struct Case {
        std::string arguments;
        double clockBpm; // a bar's quarter is a clock beat; eighth clicks halve the clock
        int sampleRate;
        bool swung;
    };
    const std::vector<Case> cases = {
        {"--mode hear", 97.0, 48000, false},
        {"--mode preview --sample-rate 44100", 97.0, 44100, false},
        {"--mode play --bpm 133 --rate 1", 66.5, 48000, false},
        {"--mode play --bpm 71 --rate 2 --sample-rate 44100 --count-in 1", 17.75, 44100, false},
        {"--mode play --bpm 120 --swing 66 --gap 1,1", 120.0, 48000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const CommandResult result =
            RunTamboro("--catalogue " + catalogue.string() + " render --variation TRI " +
                       "--pickers 0,0,0,0 --bars 2 --events --out " + out + " " + c.arguments);
        ASSERT_EQ(result.status, 0) << result.Describe();
        const double samplesPerQuarter = 60.0 / c.clockBpm * c.sampleRate;
        const double leadIn = samplesPerQuarter; // the silent beat before the bar
        std::vector<int> triplets(3, 0);
        int straightOffBeats = 0;
        for (const Event& event : ParseEvents(result.output)) {
            if (event.key >= 70) {
                continue; // the clicks
            }
            const double quarters =
                (static_cast<double>(event.sample) - leadIn) / samplesPerQuarter;
            const double quarter = std::floor(quarters + 0.001);
            const bool triplet = static_cast<long long>(quarter) % 2 == 1;
            const std::vector<double> places = triplet ? std::vector{0.0, 1.0 / 3.0, 2.0 / 3.0}
                                                       : std::vector{0.0, 0.25, 0.5, 0.75};
            int found = -1;
            for (std::size_t i = 0; i < places.size(); ++i) {
                const auto exact = std::llround(leadIn + (quarter + places[i]) * samplesPerQuarter);
                found = std::llabs(event.sample - exact) <= 1 ? static_cast<int>(i) : found;
            }
            if (triplet) {
                ASSERT_GE(found, 0) << "key " << event.key << " at " << quarters;
                ++triplets[static_cast<std::size_t>(found)];
            } else if (c.swung) {
                straightOffBeats += found < 0 ? 1 : 0; // moved off the straight sixteenths
            } else {
                EXPECT_GE(found, 0) << "key " << event.key << " at " << quarters;
            }
        }
        // Two bars of two triplet beats: hi-hat and snare on 1, hi-hat on "trip", hi-hat and
        // kick on "let" (a gap silences only the click).
        EXPECT_EQ(triplets, (std::vector<int>{8, 4, 8}));
        EXPECT_EQ(straightOffBeats > 0, c.swung);
    }
}

// The speed trainer changes the tempo at bar lines: each triplet still divides its own beat
// into three equal parts, to the sample, at every tempo the trainer steps through.
TEST_F(RenderCommand, TripletsKeepThirdsOfTheirBeatWhileTheTrainerSteps) {
    const auto catalogue = folder.Path() / "catalogue.json";
    WriteFile(catalogue, R"({"packs": [{"sku": "P", "title": "T", "variations": [
        {"sku": "TRI", "name": "t", "face": "doubleVoice", "bpm": 97, "sticking": true,
         "even": [{"hh": "x---", "sn": "----", "bd": "x---"}],
         "odd": [{"hh": "xxx", "sn": "x--", "bd": "---"}]}]}]})");
    const CommandResult result =
        RunTamboro("--catalogue " + catalogue.string() +
                   " render --variation TRI --mode play --bpm 90 --count-in 1 --trainer 90,7,1,120 "
                   "--bars 4 --drums on --click off --events --out " +
                   out);
    ASSERT_EQ(result.status, 0) << result.Describe();
    std::vector<long long> hats;
    for (const Event& event : ParseEvents(result.output)) {
        if (event.key == 62 || event.key == 63) {
            hats.push_back(event.sample);
        }
    }
    // Per bar: the straight beat's hat, three triplet hats, the straight beat's, three more.
    ASSERT_EQ(hats.size(), 4U * 8U);
    std::vector<long long> beats;
    for (std::size_t bar = 0; bar < 4; ++bar) {
        for (const std::size_t beat : {std::size_t{1}, std::size_t{5}}) {
            const std::size_t first = bar * 8 + beat;
            const long long third = hats[first + 1] - hats[first];
            EXPECT_LE(std::llabs(hats[first + 2] - hats[first + 1] - third), 1) << bar;
            // The next beat starts a third after the last triplet note.
            if (first + 3 < hats.size()) {
                EXPECT_LE(std::llabs(hats[first + 3] - hats[first + 2] - third), 1) << bar;
            }
            beats.push_back(3 * third);
        }
    }
    EXPECT_GT(beats.front() - beats.back(), 100) << "the trainer played faster bars";
}

TEST_F(RenderCommand, PlayAlongHonoursDrumsAndClickSwitches) {
    // The status is checked with EXPECT because ASSERT returns without a value, which does not
    // compile in a lambda that returns a vector.
    const auto keysOf = [&](const std::string& arguments) {
        const CommandResult result =
            RunTamboro("render --variation RFV01 --mode play --events --bars 1 --out " + out + " " +
                       arguments);
        EXPECT_EQ(result.status, 0) << result.Describe();
        std::vector<int> keys;
        for (const Event& event : ParseEvents(result.output)) {
            keys.push_back(event.key);
        }
        return keys;
    };
    // Splits the keys in two for this test: 70 and above are clicks, the rest are drums.
    const auto isClick = [](int key) { return key >= 70; };
    const std::vector<int> clickOnly = keysOf("--drums off");
    // The size comes first because all_of is true for an empty list. The drums below need their
    // own check for emptiness for the same reason.
    ASSERT_EQ(clickOnly.size(), 4u) << "four quarter clicks in one bar";
    EXPECT_TRUE(std::all_of(clickOnly.begin(), clickOnly.end(), isClick));
    const std::vector<int> drumsOnly = keysOf("--click off");
    EXPECT_FALSE(drumsOnly.empty());
    EXPECT_TRUE(std::none_of(drumsOnly.begin(), drumsOnly.end(), isClick));
}

// The WAV holds the whole render however many bars it has: it is written block by block.
TEST_F(RenderCommand, TheFileHoldsEveryBarAndTheRingingTail) {
    const CommandResult result =
        RunTamboro("render --variation RFV01 --mode hear --bars 12 --events --out " + out);
    ASSERT_EQ(result.status, 0) << result.Describe();
    ASSERT_FALSE(ParseEvents(result.output).empty());
    // Takes off the 44 header bytes and divides by the 4 bytes of one frame.
    const auto frames = static_cast<long long>((std::filesystem::file_size(out) - 44) / 4);
    // 49 beats are 1 + 12 × 4, about 1533913 frames at 48000 Hz. The tail allowed below, 48000
    // frames, is one second at that rate.
    const double bars = 49.0 * 60.0 / 92.0 * 48000.0; // the count-in beat and 12 bars
    EXPECT_GT(frames, std::llround(bars)) << "the last strokes ring on";
    EXPECT_LE(frames, std::llround(bars) + 48000) << "at most a second of tail";
}

TEST_F(RenderCommand, BadInputGivesOneLineAndStatusOne) {
    // The last entry is wrapped in std::string because the elements of a braced list must share
    // one type; the others become strings by adding a path.
    for (const std::string& arguments :
         {"render --variation NOPE --out " + out,
          "render --variation RFV01 --pickers 0,8,0,0 --out " + out,
          "render --variation RFV01 --pickers 1,2 --out " + out,
          "--soundfont /nonexistent.sf2 render --variation RFV01 --out " + out,
          "render --variation RFV01 --out " + folder.Path().string(),
          std::string("render --variation RFV01 --out /nonexistent/folder/bar.wav")}) {
        SCOPED_TRACE(arguments);
        const CommandResult result = RunTamboro(arguments);
        EXPECT_EQ(result.status, 1) << result.Describe();
        EXPECT_EQ(LineCount(result.errors), 1) << result.errors;
        EXPECT_TRUE(Written().empty()) << "nothing written";
    }
    // Status 2 is for a command line that cannot be understood, status 1 for a well-formed one
    // whose content or files fail.
    const CommandResult usage = RunTamboro("render --variation RFV01 --mode dance --out " + out);
    EXPECT_EQ(usage.status, 2) << "an unknown option value is a usage error\n" << usage.Describe();
}

// 64 bars of sixteenth clicks at 20 per minute (a clock at 5 beats per minute) would be
// 51 minutes of audio.
TEST_F(RenderCommand, ARenderLongerThanHalfAnHourIsRefused) {
    const CommandResult result =
        RunTamboro("render --variation RFV01 --mode play --bpm 20 --rate 2 --bars 64 --out " + out);
    EXPECT_EQ(result.status, 1) << result.Describe();
    // 64 bars are 256 beats, and the count-in adds one. 257 beats of 12 seconds are 3084 seconds,
    // or 51.4 minutes; without the count-in the text would say 51.2.
    EXPECT_EQ(result.errors, "tamboro render: 64 bars at 5 beats per minute last 51.4 minutes; a "
                             "render holds at most 30 minutes of audio\n");
    EXPECT_TRUE(Written().empty());
}

// A tempo nothing can play would leave the file silent: the render fails instead.
TEST_F(RenderCommand, ATempoOutOfRangeFailsTheRender) {
    const auto catalogue = folder.Path() / "catalogue.json";
    WriteFile(catalogue, R"({"packs": [{"sku": "P", "title": "T", "variations": [
        {"sku": "FAST", "name": "f", "face": "singleVoice", "bpm": 3000, "sticking": true,
         "even": [{"hh": "x-x-", "sn": "----", "bd": "x---"}],
         "odd": [{"hh": "x-x-", "sn": "x---", "bd": "----"}]}]}]})");
    const CommandResult result = RunTamboro("--catalogue " + catalogue.string() +
                                            " render --variation FAST --mode hear --out " + out);
    // The catalogue shares the folder with the output, so it has to go before Written can be
    // expected to be empty.
    std::filesystem::remove(catalogue);
    EXPECT_EQ(result.status, 1) << result.Describe();
    EXPECT_EQ(LineCount(result.errors), 1) << result.errors;
    EXPECT_TRUE(Written().empty()) << result.errors;
}

TEST_F(RenderCommand, StandardOutputThatCannotBeWrittenFailsTheRender) {
    // The redirection rides along with the arguments and is carried out by the shell. /dev/full
    // refuses each write with "No space left on device".
    const CommandResult result =
        RunTamboro("render --variation RFV01 --events --out " + out + " >/dev/full");
    EXPECT_EQ(result.status, 1) << result.Describe();
    EXPECT_NE(result.errors.find("standard output (No space left on device)"), std::string::npos)
        << result.errors;
    EXPECT_EQ(LineCount(result.errors), 1) << result.errors;
    EXPECT_TRUE(Written().empty()) << "no WAV without its events";
}

// A file size limit stands in for a full disk: the write fails part way through.
TEST_F(RenderCommand, AWriteCutShortLeavesNoFileBehind) {
    // 64 blocks of 1024 bytes; with the signal ignored, writes past it fail with EFBIG.
    const CommandResult result =
        RunTamboro("render --variation RFV01 --bars 8 --out " + out, "ulimit -f 64; trap '' XFSZ");
    EXPECT_EQ(result.status, 1) << result.Describe();
    EXPECT_EQ(LineCount(result.errors), 1) << result.errors;
    EXPECT_NE(result.errors.find("expected to write"), std::string::npos) << result.errors;
    EXPECT_TRUE(Written().empty()) << "neither the WAV nor its temporary file";
}

// Checks the catalogue data itself, so a faulty edit to the shipped content fails here.
TEST(CheckCatalogueCommand, ShippedCatalogueIsValid) {
    const CommandResult result =
        RunTamboro("check-catalogue " + tamboro::ShippedCataloguePath().string());
    EXPECT_EQ(result.status, 0) << result.Describe();
}

} // namespace
