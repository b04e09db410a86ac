// `tamboro render --mode groove`, run as a user runs it.

#include "tests/desktop/command_runner.h"
#include "tests/support/temporary_folder.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using tamboro::test_support::RunTamboro;
using tamboro::test_support::TemporaryFolder;

// Every stroke's key by its start sample, from the --events lines "sample key volume".
std::map<long long, std::vector<int>> KeysBySample(const std::string& output) {
    // The map keeps its samples in ascending order, so begin() is the first stroke and rbegin()
    // the last; the test below relies on both.
    std::map<long long, std::vector<int>> keys;
    std::istringstream lines(output);
    long long sample = 0;
    int key = 0;
    double volume = 0.0;
    while (lines >> sample >> key >> volume) {
        // The first key at a sample creates its list and later ones join it, so strokes that start
        // together stay together.
        keys[sample].push_back(key);
    }
    return keys;
}

// Adds up over all samples and counts repeats within one sample separately, so a doubled stroke
// raises the total.
long long Count(const std::map<long long, std::vector<int>>& keys, int key) {
    long long count = 0;
    for (const auto& [sample, at] : keys) {
        count += std::count(at.begin(), at.end(), key);
    }
    return count;
}

TEST(RenderGroove, PlaysTheGrooveOnFrameClockTicks) {
    // ticks is the length of the whole render: 16 to a bar, so 32 for two bars. The expected
    // stroke counts are fractions of it.
    struct Case {
        std::string arguments;
        int sampleRate;
        int ticks;
        long long firstHiHat; // tick 2, on the frame where the clock reaches it
    };
    // 30 clock bpm: a tick every 0.125 s, 7.5 frames; 120: every 0.03125 s, 1.875 frames.
    const std::vector<Case> cases = {
        {"--bars 2", 48000, 32, 12000},
        {"--bars 1 --bpm 120 --sample-rate 44100", 44100, 16, 4 * 735},
    };
    const TemporaryFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const auto out = folder.Path() / "groove.wav";
        const auto result =
            RunTamboro("render --mode groove --events --out " + out.string() + " " + c.arguments);
        ASSERT_EQ(result.status, 0) << result.Describe();
        const auto keys = KeysBySample(result.output);
        ASSERT_FALSE(keys.empty());
        // Both rates divide evenly by 60, into 800 and 735 samples, so the remainder test below is
        // exact.
        const long long frameSamples = c.sampleRate / 60;
        for (const auto& [sample, at] : keys) {
            EXPECT_EQ(sample % frameSamples, 0) << "strokes start on frame boundaries";
            EXPECT_TRUE(std::count(at.begin(), at.end(), 62) == 1) << "every stroke with a hi-hat";
        }
        EXPECT_EQ(keys.begin()->first, c.firstHiHat);
        // For 32 ticks this is 16 hi-hats and 4 each of keys 60 and 61; for 16 ticks it is 8, 2
        // and 2.
        EXPECT_EQ(Count(keys, 62), c.ticks / 2);
        EXPECT_EQ(Count(keys, 60), c.ticks / 8);
        EXPECT_EQ(Count(keys, 61), c.ticks / 8);
        // A frame takes 4 bytes after the 44-byte header, so the file must reach beyond the sample
        // where the last stroke starts.
        EXPECT_GT(std::filesystem::file_size(out), 44u + 4u * keys.rbegin()->first)
            << "the WAV holds the last stroke";
    }
}

TEST(RenderGroove, NeedsNoVariationButTheOtherModesStillDo) {
    const TemporaryFolder folder;
    const auto out = (folder.Path() / "x.wav").string();
    const auto groove = RunTamboro("render --mode groove --bars 1 --out " + out);
    EXPECT_EQ(groove.status, 0) << groove.Describe();
    // The missing option is reported with status 1, not the usage status 2, because whether it is
    // needed depends on the mode.
    const auto missing = RunTamboro("render --mode hear --out " + out);
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.errors.find("--variation is required"), std::string::npos) << missing.errors;
}

} // namespace
