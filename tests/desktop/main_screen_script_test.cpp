// The main screen end to end through `tamboro script`: the whole app headless, driven by
// taps and drags at the places the main screen shows its controls, checked through the saved
// player record, the note events, the log and the shots.
#include "app/model/bar.h"
#include "app/model/catalogue_loader.h"
#include "platform/render/image.h"
#include "tests/desktop/command_runner.h"
#include "tests/desktop/drawn_contrast.h"
#include "tests/desktop/returning_player.h"
#include "tests/support/layout_fractions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fmt/format.h>
#include <glm/glm.hpp>
#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace tamboro {
namespace {

using test_support::CommandResult;
using test_support::ReadFile;
using test_support::RunTamboro;
using test_support::TemporaryFolder;
using test_support::WriteFile;

constexpr int kSampleRate = 48000;
constexpr double kFrame = 1.0 / 60.0;

// Where the main screen shows its controls, as fractions of the screen from its top-left
// corner (the reference layout is 1080 × 1920).
constexpr double kColumnX[] = {test_support::FractionX(layout::ColumnCentreX(0)),
                               test_support::FractionX(layout::ColumnCentreX(1)),
                               test_support::FractionX(layout::ColumnCentreX(2)),
                               test_support::FractionX(layout::ColumnCentreX(3))};
constexpr double kLockY = test_support::FractionY(layout::LOCK_ROW.Centre());
constexpr double kDrumY = test_support::FractionY(layout::SPINNER_BAND.Centre());
constexpr double kRangeY = test_support::FractionY(layout::RANGE_ROW.Centre());
constexpr double kMinDrumY = test_support::FractionY(layout::RANGE_MIN_DRUM.Centre());
constexpr double kSpinItY = test_support::FractionY(layout::SPIN_IT_ROW.Centre());
constexpr double kLeftPillX = test_support::FractionX(test_support::SecondaryCentreX(0));
constexpr double kRightPillX = test_support::FractionX(test_support::SecondaryCentreX(1));
constexpr double kActionY = test_support::FractionY(layout::ACTION_ROW.Centre());
constexpr double kPlayAlongY = test_support::FractionY(layout::PACK_ROW.Centre());
/// Pixels of one spinner column and of the spinner band, at 1080 × 1920.
constexpr int kColumnLeft[] = {48, 300, 552, 804};
constexpr int kColumnWidth = 228;
constexpr int kBandTop = 336;
constexpr int kBandBottom = 1176;
/// Start-up to the main screen, with time to spare.
constexpr double kStartUp = 2.5;

std::string Tap(double x, double y) {
    return fmt::format("tap {:.4f} {:.4f}\n", x, y);
}
std::string Flick(double x, double fromY, double toY) {
    return fmt::format("drag {0:.4f} {1:.4f} {0:.4f} {2:.4f} 0.05\n", x, fromY, toY);
}
std::string Wait(double seconds) {
    return fmt::format("wait {}\n", seconds);
}

class MainScreenScriptTest : public ::testing::Test {
protected:
    /// Runs `script` with a preference file of its own; the run must succeed. The player has
    /// been here before: the first-run tour would stand over the controls pressed here.
    void Run(const std::string& script, const std::string& size = "1080x1920") {
        WriteFile(folder.Path() / "steps.txt", script);
        test_support::WriteReturningPlayer(Prefs());
        const CommandResult result =
            RunTamboro("script " + (folder.Path() / "steps.txt").string() + " --out " +
                       Out().string() + " --prefs " + Prefs().string() + " --size " + size);
        ASSERT_EQ(result.status, 0) << result.Describe();
    }
    std::filesystem::path Out() const { return folder.Path() / "out"; }
    std::filesystem::path Prefs() const { return folder.Path() / "prefs.json"; }

    /// The picker indexes of the saved player record.
    std::vector<int> SavedPickers() const {
        const auto prefs = nlohmann::json::parse(ReadFile(Prefs()));
        const auto record =
            nlohmann::json::parse(prefs.at("tamboro-player-data").get<std::string>());
        return record.at("currentPickerSettings").get<std::vector<int>>();
    }

    platform::Image Shot(const std::string& name) const {
        platform::Result<platform::Image> read =
            platform::Image::ReadPng((Out() / (name + ".png")).string());
        EXPECT_TRUE(read.HasValue()) << read.Error();
        return read.HasValue() ? std::move(read.Value()) : platform::Image::Create(1, 1).Value();
    }

    const TemporaryFolder folder;
};

/// Pixels that differ clearly between two shots within the rectangle. Antialiased edges may
/// change by a few levels when something elsewhere moves (the renderer unites shapes of one
/// colour in drawing order); what moves changes them by far more.
int Differing(const platform::Image& a, const platform::Image& b, int left, int top, int width,
              int height) {
    int count = 0;
    for (int y = top; y < top + height; ++y) {
        for (int x = left; x < left + width; ++x) {
            const glm::vec4 d = glm::abs(a.Pixel(x, y) - b.Pixel(x, y));
            count += std::max({d.r, d.g, d.b, d.a}) > 0.25f ? 1 : 0;
        }
    }
    return count;
}
int ColumnChanges(const platform::Image& a, const platform::Image& b, int column) {
    return Differing(a, b, kColumnLeft[column], kBandTop, kColumnWidth, kBandBottom - kBandTop);
}

// The drum voices of an event's key: kick, snare, or the hi-hat's two keys.
enum class Voice { Kick, Snare, HiHat };
std::optional<Voice> VoiceOfKey(int key) {
    switch (key) {
    case 60:
        return Voice::Kick;
    case 61:
        return Voice::Snare;
    case 62:
    case 63:
        return Voice::HiHat;
    default:
        return std::nullopt;
    }
}

/// The (slot, voice) onsets of a bar.
std::set<std::pair<int, Voice>> Onsets(const Bar& bar) {
    std::set<std::pair<int, Voice>> onsets;
    for (int slot = 0; slot < static_cast<int>(SLOTS_PER_BAR); ++slot) {
        const auto at = static_cast<std::size_t>(slot);
        if (bar.kick[at] != NoteLength::zero) {
            onsets.insert({slot, Voice::Kick});
        }
        if (bar.snare[at] != NoteLength::zero) {
            onsets.insert({slot, Voice::Snare});
        }
        if (bar.hihats[at] != NoteLength::zero) {
            onsets.insert({slot, Voice::HiHat});
        }
    }
    return onsets;
}

TEST_F(MainScreenScriptTest, AFlickOnSpinnerThreeIsSavedAndHearItPlaysTheNewBar) {
    Run(Wait(kStartUp) + Flick(kColumnX[2], kDrumY + 0.03, kDrumY - 0.03) + Wait(1.0) +
        Tap(kLeftPillX, kActionY) + Wait(4.0) + Tap(kLeftPillX, kActionY) + Wait(0.5));
    const std::vector<int> saved = SavedPickers();
    ASSERT_EQ(saved, (std::vector<int>{0, 0, 1, 0})) << "spinner three moved on to its second beat";

    const CatalogueLoadResult catalogue = LoadCatalogueFile(ShippedCataloguePath());
    const VariationData& variation = *catalogue.settings->VariationForSku("RFV01");
    const std::optional<Bar> bar = BuildBar(variation, PickerSettings(0, 0, 1, 0));
    const std::optional<Bar> before = BuildBar(variation, PickerSettings(0, 0, 0, 0));
    ASSERT_TRUE(bar && before);
    const auto expected = Onsets(*bar);
    ASSERT_NE(expected, Onsets(*before)) << "the test needs a bar that sounds different";

    // Drum starts, as steps of the variation's tempo from the first one.
    std::istringstream lines(ReadFile(Out() / "events.txt"));
    long long sample = 0;
    int key = 0;
    double velocity = 0.0;
    std::vector<std::pair<long long, Voice>> drums;
    while (lines >> sample >> key >> velocity) {
        if (const std::optional<Voice> voice = VoiceOfKey(key)) {
            drums.push_back({sample, *voice});
        }
    }
    ASSERT_FALSE(drums.empty()) << "hear it played no drums";
    const double samplesPerStep = 60.0 / variation.hearItBpm / 4.0 * kSampleRate;
    const int firstStep = expected.begin()->first;
    std::set<std::pair<int, Voice>> firstBar;
    for (const auto& [at, voice] : drums) {
        const double steps = static_cast<double>(at - drums.front().first) / samplesPerStep;
        const long long step = std::llround(steps) + firstStep;
        EXPECT_NEAR(steps, std::round(steps), 1e-3) << "every drum starts on a sixteenth";
        if (step < static_cast<long long>(SLOTS_PER_BAR)) {
            firstBar.insert({static_cast<int>(step), voice});
        }
    }
    EXPECT_EQ(firstBar, expected) << "quarters 1 and 3 from the even list, 2 and 4 from the odd";
}

TEST_F(MainScreenScriptTest, SpinItWithSpinnerTwoLockedSpinsTheOthersATenthApart) {
    const double pressedAt = kStartUp + 2 * kFrame + kFrame; // after the lock's tap, on release
    Run(Wait(kStartUp) + Tap(kColumnX[1], kLockY) + "shot before\n" + Tap(0.5, kSpinItY) +
        Wait(0.03) + "shot at0\n" + Wait(0.1) + "shot at1\n" + Wait(0.1) + "shot at2\n" +
        Wait(1.5) + Tap(kLeftPillX, kPlayAlongY) + Wait(0.2));
    const platform::Image before = Shot("before");
    const platform::Image shots[] = {Shot("at0"), Shot("at1"), Shot("at2")};
    // Spinners one, three and four start 0, 0.1 and 0.2 s after the press; two never does.
    const bool moving[3][4] = {
        {true, false, false, false}, {true, false, true, false}, {true, false, true, true}};
    for (int shot = 0; shot < 3; ++shot) {
        for (int column = 0; column < 4; ++column) {
            EXPECT_EQ(ColumnChanges(before, shots[shot], column) > 0, moving[shot][column])
                << "shot " << shot << ", spinner " << column + 1;
        }
    }
    const std::vector<int> saved = SavedPickers();
    EXPECT_EQ(saved[1], 0) << "the locked spinner kept its beat";

    // The collected actions go out when play-along opens: the spin's combination, sent when
    // the beat was reloaded and the buttons came back, 0.8 s after the press.
    const std::string log = ReadFile(Out() / "log.txt");
    const std::string combination =
        fmt::format("SPIN_IT_{}|{}|{}|{}_", saved[0], saved[1], saved[2], saved[3]);
    const std::size_t at = log.find(combination);
    ASSERT_NE(at, std::string::npos) << log;
    const double doneAt = std::stod(log.substr(at + combination.size()));
    EXPECT_NEAR(doneAt - pressedAt, 0.8, 2 * kFrame);
}

TEST_F(MainScreenScriptTest, ResetWithEverySpinnerAtItsFirstRowNudgesThemAndSettlesBack) {
    Run(Wait(kStartUp) + "shot before\n" + Tap(kRightPillX, kActionY) + Wait(0.25) +
        "shot nudged\n" + Wait(1.0) + "shot after\n");
    const platform::Image before = Shot("before");
    const platform::Image nudged = Shot("nudged");
    const platform::Image after = Shot("after");
    for (int column = 0; column < 4; ++column) {
        EXPECT_GT(ColumnChanges(before, nudged, column), 0) << "spinner " << column + 1;
        EXPECT_EQ(ColumnChanges(before, after, column), 0) << "spinner " << column + 1;
    }
    EXPECT_EQ(Differing(before, after, 0, 0, 1080, 1920), 0) << "the reset button is back on";
}

TEST_F(MainScreenScriptTest, AConfirmedBandIsTheSpinnersRowsAndItsPickIsSaved) {
    Run(Wait(kStartUp) + Tap(kColumnX[1], kRangeY) + Wait(0.3) +
        Flick(kColumnX[1], kMinDrumY, kMinDrumY - 0.05) + Wait(0.3) +
        Flick(kColumnX[1], kMinDrumY, kMinDrumY - 0.05) + Wait(1.2) + "shot open\n" +
        Tap(kColumnX[1], kRangeY) + Wait(1.0) + "shot confirmed\n" +
        Flick(kColumnX[1], kDrumY + 0.03, kDrumY - 0.03) + Wait(1.2));
    const platform::Image open = Shot("open");
    const platform::Image confirmed = Shot("confirmed");
    EXPECT_GT(ColumnChanges(open, confirmed, 1), 0) << "the mask gave way to the spinner";
    EXPECT_EQ(ColumnChanges(open, confirmed, 0), 0);
    // The band 3..8 moved the spinner from beat 1 to beat 3; a flick then went on to 4.
    EXPECT_EQ(SavedPickers(), (std::vector<int>{0, 3, 0, 0}));
}

TEST_F(MainScreenScriptTest, ARangeDrumTurnsFromItsNumberItsBeatAndTheCardAroundTheBeat) {
    const float windowLeft = layout::RangeWindowLeftX(1);
    const double numberX = test_support::FractionX(windowLeft + layout::RANGE_NUMBER_WIDTH * 0.5f);
    const double beatX = test_support::FractionX(windowLeft + layout::RANGE_NUMBER_WIDTH +
                                                 layout::RANGE_BEAT_WIDTH * 0.5f);
    const double overBeatY =
        test_support::FractionY(layout::RANGE_MIN_DRUM.top +
                                (layout::RANGE_DRUM_HEIGHT - layout::RANGE_BEAT_HEIGHT) * 0.25f);
    struct Start {
        const char* where;
        double x;
        double y;
    };
    for (const Start& start : {Start{"number", numberX, kMinDrumY}, Start{"beat", beatX, kMinDrumY},
                               Start{"card over the beat", beatX, overBeatY}}) {
        SCOPED_TRACE(start.where);
        Run(Wait(kStartUp) + Tap(kColumnX[1], kRangeY) + Wait(0.3) +
            Flick(start.x, start.y, start.y - 0.05) + Wait(0.3) +
            Flick(start.x, start.y, start.y - 0.05) + Wait(1.2) + Tap(kColumnX[1], kRangeY) +
            Wait(1.0));
        EXPECT_EQ(SavedPickers(), (std::vector<int>{0, 2, 0, 0})) << "the band starts at 3";
    }
}

TEST_F(MainScreenScriptTest, TextStaysReadableWhileTheSpinnersTurnAndOnThePanels) {
    // Spin it and reset are disabled while the spinners turn; the panels' row numbers and
    // the tempo under the name are small grey-free ink on paper.
    for (const auto& [size, scale] : {std::pair{"1080x1920", 1.0f}, std::pair{"405x720", 0.375f}}) {
        SCOPED_TRACE(size);
        Run(Wait(kStartUp) + "shot rest\n" + Tap(0.5, kSpinItY) + Wait(0.25) + "shot busy\n", size);
        // Boxes of reference pixels: left, top, right, bottom.
        struct Box {
            const char* what;
            const char* shot;
            glm::ivec4 pixels;
        };
        for (const Box& box : {Box{"disabled spin it", "busy", {300, 1400, 780, 1480}},
                               Box{"disabled reset", "busy", {690, 1600, 900, 1665}},
                               Box{"row number", "rest", {130, 890, 195, 935}},
                               Box{"tempo", "rest", {470, 138, 610, 178}}}) {
            const platform::Image image = Shot(box.shot);
            const glm::ivec2 min{static_cast<int>(box.pixels.x * scale),
                                 static_cast<int>(box.pixels.y * scale)};
            const glm::ivec2 max{static_cast<int>(box.pixels.z * scale),
                                 static_cast<int>(box.pixels.w * scale)};
            EXPECT_GE(test_support::DrawnContrast(image, min, max), 4.5f) << box.what;
        }
    }
}

TEST_F(MainScreenScriptTest, HearItLightsTheSoundingQuartersFaceWithinAFrameOfItsFirstNote) {
    // The first run finds when each quarter's first note starts; the second shoots every
    // frame of the bar at 405 x 720, and the log names each shot's frame.
    const std::string start = Wait(kStartUp) + Tap(kLeftPillX, kActionY);
    Run(start + Wait(3.5));
    std::istringstream events(ReadFile(Out() / "events.txt"));
    std::vector<long long> onsets;
    long long sample = 0;
    int key = 0;
    double velocity = 0.0;
    while (events >> sample >> key >> velocity) {
        if (VoiceOfKey(key) && (onsets.empty() || onsets.back() != sample)) {
            onsets.push_back(sample);
        }
    }
    ASSERT_GE(onsets.size(), 4U) << "hear it played its bar";
    // Eighth-Note Rock at its first beats: every quarter begins with a stroke on its beat.
    const double bpm = 92.0;
    const double samplesPerQuarter = 60.0 / bpm * kSampleRate;
    std::array<long long, 4> firstNote{};
    for (int quarter = 0; quarter < 4; ++quarter) {
        const double expected = static_cast<double>(onsets.front()) + quarter * samplesPerQuarter;
        const auto nearest = std::min_element(onsets.begin(), onsets.end(), [&](auto a, auto b) {
            return std::abs(static_cast<double>(a) - expected) <
                   std::abs(static_cast<double>(b) - expected);
        });
        EXPECT_LE(std::abs(static_cast<double>(*nearest) - expected), 2.0)
            << "a note starts on beat " << quarter + 1;
        firstNote[static_cast<std::size_t>(quarter)] = *nearest;
    }

    std::string shots = start;
    for (int frame = 0; frame < 200; ++frame) {
        shots += Wait(kFrame) + fmt::format("shot f{}\n", frame);
    }
    Run(shots + Tap(kLeftPillX, kActionY) + Wait(2 * kFrame) + "shot stopped\n", "405x720");
    // The frame number of each shot, from the log.
    std::map<int, std::string> shotOfFrame;
    std::istringstream log(ReadFile(Out() / "log.txt"));
    for (std::string line; std::getline(log, line);) {
        int frame = 0;
        char name[32] = {};
        if (std::sscanf(line.c_str(), "frame %d [info] Shot \"%31[^\"]\"", &frame, name) == 2) {
            shotOfFrame[frame] = name;
        }
    }
    const auto lit = [this, &shotOfFrame](int frame, int quarter) -> std::optional<bool> {
        const auto found = shotOfFrame.find(frame);
        if (found == shotOfFrame.end()) {
            return std::nullopt;
        }
        const platform::Image shot = Shot(found->second);
        // The middle of the front face's plate, inside the frame that marks it.
        const float scale = 405.0f / 1080.0f;
        int yellow = 0;
        int all = 0;
        for (int y = static_cast<int>(600 * scale); y < static_cast<int>(900 * scale); ++y) {
            for (int x = static_cast<int>((kColumnLeft[quarter] + 20) * scale);
                 x < static_cast<int>((kColumnLeft[quarter] + kColumnWidth - 20) * scale); ++x) {
                const glm::vec4 c = shot.Pixel(x, y);
                yellow += c.r > 0.9f && c.g > 0.65f && c.g < 0.85f && c.b < 0.35f ? 1 : 0;
                ++all;
            }
        }
        return yellow * 2 > all;
    };
    for (int quarter = 0; quarter < 4; ++quarter) {
        SCOPED_TRACE(fmt::format("quarter {}", quarter + 1));
        // Frame f is drawn when (f − 1) / 60 s of audio have played: the note's own frame is
        // the first one drawn at or after it.
        const double seconds =
            static_cast<double>(firstNote[static_cast<std::size_t>(quarter)]) / kSampleRate;
        const int noteFrame = static_cast<int>(std::ceil(seconds * 60.0 - 1e-9)) + 1;
        const std::optional<bool> before = lit(noteFrame - 1, quarter);
        const std::optional<bool> at = lit(noteFrame, quarter);
        const std::optional<bool> after = lit(noteFrame + 1, quarter);
        ASSERT_TRUE(before && at && after)
            << "frames " << noteFrame - 1 << " to " << noteFrame + 1 << " were shot";
        EXPECT_FALSE(*before) << "not lit before its note";
        EXPECT_TRUE(*at || *after) << "lit 0 to 1 frame after its note";
        EXPECT_TRUE(*after);
        for (int other = 0; other < 4; ++other) {
            if (other != quarter) {
                EXPECT_FALSE(*lit(noteFrame + 1, other)) << "only the sounding quarter is lit";
            }
        }
    }
    // Stopping hear it puts the light out.
    const auto stopped = std::find_if(shotOfFrame.begin(), shotOfFrame.end(),
                                      [](const auto& shot) { return shot.second == "stopped"; });
    ASSERT_NE(stopped, shotOfFrame.end());
    for (int quarter = 0; quarter < 4; ++quarter) {
        EXPECT_FALSE(*lit(stopped->first, quarter)) << "quarter " << quarter + 1;
    }
}

} // namespace
} // namespace tamboro
