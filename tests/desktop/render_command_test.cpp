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
using tamboro::test_support::RunTamboro;
using tamboro::test_support::TemporaryFolder;

struct Event {
    long long sample;
    int key;
};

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

// Every note starts at round((beat + 1) × 60 / clock tempo × rate) after the start call, and
// the bar's kicks and backbeat fall on the sixteenth steps the catalogue says.
TEST(RenderCommand, NotesStartOnTheirExactSamples) {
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
    const TemporaryFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const auto out = folder.Path() / "timing.wav";
        const CommandResult result =
            RunTamboro("render --variation RFV01 --pickers 0,0,0,0 --events --out " + out.string() +
                       " " + c.arguments);
        ASSERT_EQ(result.status, 0) << result.Describe();
        const std::vector<Event> events = ParseEvents(result.output);
        ASSERT_FALSE(events.empty());
        const double samplesPerBeat = 60.0 / c.clockBpm * c.sampleRate;
        for (const Event& event : events) {
            // Every drum and click of these bars falls on a sixteenth step.
            const double steps = (static_cast<double>(event.sample) / samplesPerBeat - 1.0) * 4.0;
            const long long step = std::llround(steps);
            EXPECT_EQ(event.sample, std::llround((step / 4.0 + 1.0) * samplesPerBeat))
                << "key " << event.key;
            EXPECT_GE(step, 0) << "nothing sounds before beat 0";
            EXPECT_LT(step, 32) << "two bars and no more";
        }
        EXPECT_TRUE(std::filesystem::file_size(out) > 44u);
    }
}

TEST(RenderCommand, PlayAlongHonoursDrumsAndClickSwitches) {
    const TemporaryFolder folder;
    const auto out = folder.Path() / "switches.wav";
    const auto keysOf = [&](const std::string& arguments) {
        const CommandResult result =
            RunTamboro("render --variation RFV01 --mode play --events --bars 1 --out " +
                       out.string() + " " + arguments);
        EXPECT_EQ(result.status, 0) << result.Describe();
        std::vector<int> keys;
        for (const Event& event : ParseEvents(result.output)) {
            keys.push_back(event.key);
        }
        return keys;
    };
    const auto isClick = [](int key) { return key >= 70; };
    const std::vector<int> clickOnly = keysOf("--drums off");
    ASSERT_EQ(clickOnly.size(), 4u) << "four quarter clicks in one bar";
    EXPECT_TRUE(std::all_of(clickOnly.begin(), clickOnly.end(), isClick));
    const std::vector<int> drumsOnly = keysOf("--click off");
    EXPECT_FALSE(drumsOnly.empty());
    EXPECT_TRUE(std::none_of(drumsOnly.begin(), drumsOnly.end(), isClick));
}

TEST(RenderCommand, BadInputGivesOneLineAndStatusOne) {
    const TemporaryFolder folder;
    const auto out = (folder.Path() / "bad.wav").string();
    for (const std::string& arguments :
         {"render --variation NOPE --out " + out,
          "render --variation RFV01 --pickers 0,8,0,0 --out " + out,
          "render --variation RFV01 --pickers 1,2 --out " + out,
          "--soundfont /nonexistent.sf2 render --variation RFV01 --out " + out}) {
        SCOPED_TRACE(arguments);
        const CommandResult result = RunTamboro(arguments);
        EXPECT_EQ(result.status, 1) << result.Describe();
        EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), 1) << result.errors;
        EXPECT_FALSE(std::filesystem::exists(out));
    }
    const CommandResult usage = RunTamboro("render --variation RFV01 --mode dance --out " + out);
    EXPECT_EQ(usage.status, 2) << "an unknown option value is a usage error\n" << usage.Describe();
}

TEST(CheckCatalogueCommand, ShippedCatalogueIsValid) {
    const CommandResult result =
        RunTamboro("check-catalogue " + tamboro::ShippedCataloguePath().string());
    EXPECT_EQ(result.status, 0) << result.Describe();
}

} // namespace
