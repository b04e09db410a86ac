/*
 * Table-driven tests for the helpers behind the desktop command line: silence trimming, strict
 * number and picker parsing, error-line escaping, option validators and the audio timing verdict.
 * The plain helpers are called directly on literal inputs. The option validators are run through a
 * real CLI11 parse, so refusal and conversion are tested together. Timing cases are test
 * parameters instead, so they run and fail under their own names. Cases share no mutable state and
 * can be added or reordered freely.
 */
#include "desktop/audio_timing.h"
#include "desktop/command_support.h"
#include "desktop/option_checks.h"

#include <CLI/CLI.hpp>
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace tamboro::desktop {
namespace {

// Trimming keeps every frame up to and including the last one with an audible sample in
// either channel, and nothing after it.
TEST(CommandSupport, AudibleFramesEndWithTheLastAudibleFrame) {
    struct Case {
        const char* name;
        std::vector<float> stereo; // left, right, left, right ...
        // Counted in frames, not samples: a last audible sample at index 3 lies in frame 3 / 2 =
        // 1, so two frames are kept.
        std::size_t frames;
    };
    // -80 dBFS is an amplitude of 10^(-80/20) = 1.0e-4, so 5.0e-5 (about -86 dBFS) counts as
    // silence whatever its sign.
    const Case cases[] = {
        {"empty", {}, 0},
        {"all silent", {0.0f, 0.0f, 0.0f, 0.0f}, 0},
        {"below -80 dBFS is silent", {5.0e-5f, -5.0e-5f, 0.0f, 0.0f}, 0},
        {"a left sample in the first frame", {0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f}, 1},
        {"a right sample in the second frame", {0.0f, 0.0f, 0.0f, -0.5f, 0.0f, 0.0f}, 2},
        {"the last frame audible on the left", {0.5f, 0.0f, 0.0f, 0.0f, 0.2f, 0.0f}, 3},
        {"the last frame audible on the right", {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.2f}, 3},
        {"silence after sound", {0.5f, 0.5f, 0.5f, 0.5f, 0.0f, 0.0f, 0.0f, 0.0f}, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AudibleFrames(c.stereo), c.frames) << c.name;
    }
}

TEST(CommandSupport, OnlyPlainDecimalIntegersAreRead) {
    // An empty optional means refused. The whole text must be the number, so spaces on either side
    // fail. A leading zero does not mean octal ("010" is 10, not 8), and one past the largest
    // 32-bit int is refused rather than wrapped.
    const std::vector<std::pair<std::string, std::optional<int>>> cases = {
        {"0", 0},
        {"16", 16},
        {"-1", -1},
        {"010", 10},
        {"0x10", {}},
        {"1e3", {}},
        {" 5", {}},
        {"5 ", {}},
        {"+5", {}},
        {"", {}},
        {"-", {}},
        {"--1", {}},
        {"2147483647", 2147483647},
        {"2147483648", {}},
        {"1.0", {}},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(ParseDecimalInteger(text), expected) << '"' << text << '"';
    }
}

// Input echoed in an error line never acts on the terminal and never makes a huge line.
TEST(CommandSupport, ErrorLinesEscapeControlBytesAndCutLongWords) {
    // The input holds real ESC and BEL bytes, a sequence that sets a terminal's title; the
    // expected text holds a backslash, 'x' and two digits in their place. Quotes pass unchanged.
    EXPECT_EQ(ShownLine("unknown variation \"\x1b]0;title\x07\""),
              "unknown variation \"\\x1b]0;title\\x07\"");
    const std::string word(MOST_SHOWN_WORD_BYTES, 'w');
    EXPECT_EQ(ShownLine("got " + word + " here"), "got " + word + " here") << "whole";
    // The limit applies per word, so " here" survives the cut. The count is the word's full
    // length: 256 + 3 = 259.
    EXPECT_EQ(ShownLine("got " + word + "xyz here"), "got " + word + "... (259 bytes) here");
    // "é" is two bytes, the 256th and 257th: the cut comes after it.
    const std::string accented = std::string(MOST_SHOWN_WORD_BYTES - 1, 'w') + "\xc3\xa9z";
    // 255 + 2 + 1 = 258 bytes in all; 257 are kept, one over the limit, because cutting at 256
    // would split the UTF-8 character.
    EXPECT_EQ(ShownLine(accented),
              accented.substr(0, MOST_SHOWN_WORD_BYTES + 1) + "... (258 bytes)");
    EXPECT_EQ(ShownLine(std::string(8 << 20, '7')).size(),
              MOST_SHOWN_WORD_BYTES + std::string("... (8388608 bytes)").size());
}

TEST(CommandSupport, PickersAreExactlyFourDecimalIntegers) {
    EXPECT_EQ(ParsePickers("0,1,2,3")->QuarterArray(), (std::array<std::int32_t, 4>{0, 1, 2, 3}));
    // -1 and 9 pass because parsing checks the form alone; no variation's picker range is involved
    // here.
    EXPECT_EQ(ParsePickers("-1,0,0,9")->QuarterArray(), (std::array<std::int32_t, 4>{-1, 0, 0, 9}));
    for (const std::string text : {"0,0,0,0,", ",0,0,0,0", "0,,0,0", "0,0,0", "0,0,0,0,0",
                                   "0,0,0,0x1", "0, 0,0,0", "", ",,,"}) {
        EXPECT_FALSE(ParsePickers(text).has_value()) << '"' << text << '"';
    }
}

// The option checks, as a command line meets them.
struct OptionCase {
    std::string value;
    bool accepted;
};

TEST(CommandSupport, IntegerOptionsTakeDecimalsInTheirRangeOnly) {
    const std::vector<OptionCase> cases = {
        {"1", true},     {"400", true},  {"010", true},  {"0", false},    {"401", false},
        {"0x10", false}, {"1e2", false}, {"nan", false}, {"16.0", false}, {"", false},
    };
    for (const OptionCase& c : cases) {
        CLI::App app;
        int bpm = 0;
        // A transform sees the text before CLI11 converts it to int, so it can rewrite the value
        // as well as refuse it.
        app.add_option("--bpm", bpm)->transform(IntegerIn(1, 400));
        bool accepted = true;
        // Validation and conversion failures both derive from CLI::ParseError; any other exception
        // escapes and fails the test.
        try {
            std::vector<std::string> arguments = {c.value, "--bpm"}; // CLI11 takes them last first
            app.parse(arguments);
        } catch (const CLI::ParseError&) {
            accepted = false;
        }
        EXPECT_EQ(accepted, c.accepted) << '"' << c.value << '"';
        // Refused texts must not get here: std::stoi throws on "nan" and "". It reads base 10 by
        // default, so "010" has to arrive as 10.
        if (c.accepted) {
            EXPECT_EQ(bpm, std::stoi(c.value)) << "read in decimal: " << c.value;
        }
    }
}

TEST(CommandSupport, NumberOptionsTakeFiniteDecimalsInTheirRangeOnly) {
    // "36e2" is 3600, so the upper bound is inclusive. "0x1p3" would be 8, in range, and is
    // refused for its form. NaN needs its own refusal, since comparing it with either bound is
    // false.
    const std::vector<OptionCase> cases = {
        {"1", true},      {"2.5", true},    {"36e2", true}, {"0.5", false},
        {"3601", false},  {"nan", false},   {"inf", false}, {"-inf", false},
        {"0x1p3", false}, {"1e999", false}, {"", false},
    };
    for (const OptionCase& c : cases) {
        CLI::App app;
        double seconds = 0.0;
        app.add_option("--seconds", seconds)->transform(NumberIn(1.0, 3600.0));
        bool accepted = true;
        try {
            std::vector<std::string> arguments = {c.value, "--seconds"};
            app.parse(arguments);
        } catch (const CLI::ParseError&) {
            accepted = false;
        }
        EXPECT_EQ(accepted, c.accepted) << '"' << c.value << '"';
    }
}

struct TimingCase {
    std::string name;
    // Filled by position: frames rendered, frames of wall time, frames per block, frames on which
    // the beat went back, events dropped.
    TimingMeasures measures;
    std::vector<std::string> faults; // a fragment of each expected fault, in order
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// TimingCase; otherwise failures print the struct as raw bytes.
void PrintTo(const TimingCase& timingCase, std::ostream* out) {
    *out << timingCase.name;
}

class AudioTiming : public ::testing::TestWithParam<TimingCase> {};

TEST_P(AudioTiming, DriftEitherWayBeyondTwoBlocksFails) {
    const TimingVerdict verdict = JudgeTiming(GetParam().measures);
    // Must be an ASSERT: the loop below indexes the expected faults by the verdict's count.
    ASSERT_EQ(verdict.faults.size(), GetParam().faults.size())
        << ::testing::PrintToString(verdict.faults);
    for (std::size_t i = 0; i < verdict.faults.size(); ++i) {
        EXPECT_NE(verdict.faults[i].find(GetParam().faults[i]), std::string::npos)
            << verdict.faults[i];
    }
    EXPECT_EQ(verdict.Ok(), GetParam().faults.empty());
}

constexpr double kTenSeconds = 480000.0; // at 48 kHz

// Drift is (rendered - wall) / block: -768 / 256 gives 3.00 blocks behind, and 120000 / 256 gives
// 468.75 ahead, 25 % of 480000. Exactly two blocks (512 frames) still passes. A NaN measure must
// yield a fault of its own, although no drift comparison with it can be true. Case names become
// test names, so they must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Runs, AudioTiming,
    ::testing::Values(
        TimingCase{"OnTime", {kTenSeconds, kTenSeconds, 256, 0, 0}, {}},
        TimingCase{"OneBlockInFlight", {kTenSeconds - 256, kTenSeconds, 256, 0, 0}, {}},
        TimingCase{"TwoBlocksAhead", {kTenSeconds + 512, kTenSeconds, 256, 0, 0}, {}},
        TimingCase{"ThreeBlocksBehind",
                   {kTenSeconds - 768, kTenSeconds, 256, 0, 0},
                   {"behind wall time by 3.00 blocks"}},
        TimingCase{"QuarterFast",
                   {kTenSeconds * 1.25, kTenSeconds, 256, 0, 0},
                   {"ahead of wall time by 468.75 blocks (25.00 %)"}},
        TimingCase{"NothingRendered", {0.0, kTenSeconds, 256, 0, 0}, {"behind"}},
        TimingCase{"NotMeasured", {std::nan(""), kTenSeconds, 256, 0, 0}, {"ran"}},
        TimingCase{
            "BeatWentBack", {kTenSeconds, kTenSeconds, 256, 2, 0}, {"went back on 2 frames"}},
        TimingCase{"EventsDropped",
                   {kTenSeconds * 0.5, kTenSeconds, 256, 0, 3},
                   {"behind", "3 events were dropped"}}),
    [](const ::testing::TestParamInfo<TimingCase>& param) { return param.param.name; });

} // namespace
} // namespace tamboro::desktop
