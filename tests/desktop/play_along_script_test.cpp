// The play-along screen end to end through `tamboro script`: the whole app headless, driven
// by taps at the places the main screen, the play-along screen and the settings popup show
// their controls, checked through the log, the note events, the flashes and the shots.
#include "app/scenes/play_along_layout.h"
#include "platform/render/image.h"
#include "tests/desktop/command_runner.h"
#include "tests/support/layout_fractions.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fmt/format.h>
#include <glm/glm.hpp>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace tamboro {
namespace {

using test_support::CommandResult;
using test_support::ReadFile;
using test_support::RunTamboro;
using test_support::TemporaryFolder;
using test_support::WriteFile;

constexpr double kRate = 48000.0;
constexpr double kFrame = 1.0 / 60.0;

// Places at 1080 × 1920, in pixels from the top-left corner.
struct Place {
    double x;
    double y;
};
constexpr double kTopBarY = layout::TOP_BAR.Centre();
constexpr double kHalfButton = layout::TOUCH_TARGET * 0.5;
constexpr Place kMainSettings{layout::SETTINGS_BUTTON_LEFT + kHalfButton, kTopBarY};
constexpr Place kMainHelp{layout::HELP_BUTTON_LEFT + kHalfButton, kTopBarY};
constexpr Place kPlayAlong{test_support::SecondaryCentreX(0), layout::PACK_ROW.Centre()};
constexpr Place kHome{layout::play::HOME_BUTTON_LEFT + kHalfButton, kTopBarY};
constexpr Place kScreenSettings{layout::play::SETTINGS_BUTTON_LEFT + kHalfButton, kTopBarY};
constexpr Place kPlay{layout::REFERENCE_WIDTH * 0.5f, layout::play::PLAY_ROW.Centre()};
constexpr Place kBackdrop{540, 100};
constexpr Place kEighths{540, 671};     // the selector's middle position
constexpr Place kDrumSounds{540, 1007}; // its toggle row, in the Click group

std::string Tap(Place at) {
    return fmt::format("tap {:.4f} {:.4f}\n", at.x / layout::REFERENCE_WIDTH,
                       at.y / layout::REFERENCE_HEIGHT);
}
std::string Wait(double seconds) {
    return fmt::format("wait {}\n", seconds);
}

struct Event {
    std::int64_t sample;
    int key;
    double velocity;
};
struct Flash {
    std::int64_t frame;
    int slot;
};

class PlayAlongScriptTest : public ::testing::Test {
protected:
    TemporaryFolder folder;

    void Run(const std::string& script, const std::string& out = "out") {
        WriteFile(folder.Path() / (out + ".script"), script);
        const CommandResult result =
            RunTamboro("script " + (folder.Path() / (out + ".script")).string() + " --out " +
                       (folder.Path() / out).string() + " --prefs " +
                       (folder.Path() / (out + ".json")).string());
        ASSERT_EQ(result.status, 0) << result.Describe();
    }
    std::filesystem::path Out(const std::string& name, const std::string& out = "out") const {
        return folder.Path() / out / name;
    }
    std::vector<Event> Events() const {
        std::vector<Event> events;
        std::istringstream in(ReadFile(Out("events.txt")));
        Event event{};
        while (in >> event.sample >> event.key >> event.velocity) {
            events.push_back(event);
        }
        return events;
    }
    std::vector<Flash> Flashes() const {
        std::vector<Flash> flashes;
        std::istringstream in(ReadFile(Out("flashes.txt")));
        Flash flash{};
        while (in >> flash.frame >> flash.slot) {
            flashes.push_back(flash);
        }
        return flashes;
    }
    /// The frame in which the log first has a line containing `text`; -1 when none.
    std::int64_t LogFrame(const std::string& text) const {
        std::istringstream in(ReadFile(Out("log.txt")));
        std::string line;
        while (std::getline(in, line)) {
            if (line.find(text) != std::string::npos) {
                return std::stoll(line.substr(6));
            }
        }
        return -1;
    }
    platform::Image Shot(const std::string& name, const std::string& out = "out") const {
        platform::Result<platform::Image> read =
            platform::Image::ReadPng(Out(name + ".png", out).string());
        if (!read.HasValue()) {
            throw std::runtime_error(read.Error());
        }
        return std::move(read.Value());
    }
};

bool IsClick(int key) {
    return key == 70 || key == 71;
}

bool Near(const glm::vec4& a, const glm::vec4& b) {
    return glm::all(glm::lessThan(glm::abs(a - b), glm::vec4(0.04f)));
}
const glm::vec4 kLightYellow{1.0f, 0.9529f, 0.8f, 1.0f};
const glm::vec4 kYellow{1.0f, 0.7686f, 0.1804f, 1.0f};

TEST_F(PlayAlongScriptTest, MainToPlayAlongAndTwoBarsOfEighthsSeenAsTheyAreHeard) {
    Run(Wait(2.5) + Tap(kMainSettings) + Wait(0.5) + Tap(kEighths) + Tap(kBackdrop) + Wait(0.5) +
        Tap(kPlayAlong) + Wait(0.5) + "shot entered\n" + Tap(kPlay) + Wait(4.0) + "shot playing\n" +
        Wait(8.0) + Tap(kPlay) + Wait(0.5) + Tap(kHome) + Wait(0.5) + "shot home\n");

    // Window order: the play-along window shows, then the main window hides after its exit
    // animation; home reverses it.
    const std::int64_t shown = LogFrame("[LOAD] Show call to TamboroScene");
    const std::int64_t mainHidden = LogFrame("[LOAD] Hide call to MainScene");
    ASSERT_GT(shown, 0);
    EXPECT_GT(mainHidden, shown);
    EXPECT_LE(mainHidden - shown, 30);
    EXPECT_GT(LogFrame("[LOAD] Hide call to TamboroScene"), mainHidden);

    // The main screen's controls are gone: under the bar's plate the background shows,
    // where the main screen has SPIN IT.
    const int underPlate = static_cast<int>(layout::play::STATUS.Centre());
    EXPECT_TRUE(Near(Shot("entered").Pixel(140, underPlate), kLightYellow));
    EXPECT_FALSE(Near(Shot("home").Pixel(140, underPlate), kLightYellow));

    // Eighth clicks at 90 per minute, and every flash within one frame of its notes.
    const std::vector<Event> events = Events();
    std::vector<const Event*> clicks;
    for (const Event& event : events) {
        if (IsClick(event.key)) {
            clicks.push_back(&event);
        }
    }
    ASSERT_GE(clicks.size(), 16U);
    for (std::size_t i = 1; i < 16; ++i) {
        EXPECT_NEAR(static_cast<double>(clicks[i]->sample - clicks[i - 1]->sample) / kRate,
                    60.0 / 90.0, 1e-3);
    }
    const std::vector<Flash> flashes = Flashes();
    ASSERT_GE(flashes.size(), 32U);
    // The first two clicks are the lead-in beat before the bar.
    const double start = static_cast<double>(clicks.front()->sample) / kRate + 60.0 / 45.0;
    const double sixteenth = 60.0 / 45.0 / 4.0;
    for (const Event& event : events) {
        const double at = static_cast<double>(event.sample) / kRate;
        const long step = std::lround((at - start) / sixteenth);
        if (step < 0 || step >= 32) {
            continue;
        }
        const Flash& flash = flashes.at(static_cast<std::size_t>(step));
        EXPECT_EQ(flash.slot, step % 16);
        const double seen = static_cast<double>(flash.frame - 1) * kFrame;
        EXPECT_GE(seen - at, -1e-9) << "key " << event.key << " step " << step;
        EXPECT_LE(seen - at, kFrame + 1e-9) << "key " << event.key << " step " << step;
    }

    // The playhead in the shot stands on the click that was sounding: slot 2 × click. It is
    // the only yellow on the paper above the hi-hat's stems (a slot's flash may lie over it).
    using namespace layout::play;
    const platform::Image playing = Shot("playing");
    const auto yellowish = [](const glm::vec4& p) { return p.r > 0.9f && p.b < 0.75f; };
    std::vector<double> slots;
    for (int system = 0; system < SYSTEMS; ++system) {
        const int y = static_cast<int>(SystemMiddleY(system) - 6.4f * SPACE_PIXELS);
        std::vector<int> yellow;
        for (int x = 48; x < 1032; ++x) {
            if (yellowish(playing.Pixel(x, y))) {
                yellow.push_back(x);
            }
        }
        if (!yellow.empty()) {
            const double x = (yellow.front() + yellow.back()) / 2.0;
            slots.push_back(system * SLOTS_PER_SYSTEM +
                            (x - SlotCentreX(system * SLOTS_PER_SYSTEM)) / SLOT_PIXELS);
        }
    }
    ASSERT_EQ(slots.size(), 1U) << "one playhead, on one system";
    EXPECT_NEAR(slots.front(), std::round(slots.front()), 0.1);
    EXPECT_EQ(std::lround(slots.front()) % 2, 0) << "eighth clicks fall on even slots";
}

// The flash-timing table through `tamboro script`, swing on and off at every rate: each
// sixteenth's flash (flashes.txt) comes 0 to 1 frame after its notes (events.txt), where
// the swing puts them: the off-beat eighth at two thirds of the beat, the sixteenths
// between in the middle of their halves.
struct SwingCase {
    int style;
    bool swing;
};

class ScriptFlashTiming : public PlayAlongScriptTest,
                          public ::testing::WithParamInterface<SwingCase> {};

TEST_P(ScriptFlashTiming, EverySlotFlashesWithinOneFrameOfItsSwungNotes) {
    const SwingCase row = GetParam();
    WriteFile(folder.Path() / "out.json",
              fmt::format(R"({{"tamboro-player-data": "{{\"isFtueComplete\":true,)"
                          R"(\"isSwingEnabled\":{},\"metroSpeed\":120,\"metroSpeedStyle\":{}}}"}})",
                          row.swing ? "true" : "false", row.style));
    const int divider = row.style == 1 ? 2 : row.style == 2 ? 4 : 1;
    const double beat = 60.0 / (120.0 / divider);
    Run(Wait(2.5) + Tap(kPlayAlong) + Wait(0.5) + Tap(kPlay) + Wait(beat * 9.5));

    const std::vector<Event> events = Events();
    const std::vector<Flash> flashes = Flashes();
    ASSERT_FALSE(events.empty());
    ASSERT_GE(flashes.size(), 32U);
    // The first event is the lead-in's accented click, a beat before the bar.
    EXPECT_EQ(events.front().key, 71);
    const double start = static_cast<double>(events.front().sample) / kRate + beat;
    const double swing = row.swing ? 2.0 / 3.0 : 0.5;
    const double within[] = {0.0, swing / 2.0, swing, swing + (1.0 - swing) / 2.0};
    int checked = 0;
    for (const Event& event : events) {
        const double at = static_cast<double>(event.sample) / kRate;
        if (at < start - 1e-4) {
            continue;
        }
        int step = 0;
        while (step < 32 && std::abs(start + (step / 4 + within[step % 4]) * beat - at) > 1e-4) {
            ++step;
        }
        if (step == 32) {
            EXPECT_GT(at, start + 7.9 * beat) << "key " << event.key << " off the grid";
            break;
        }
        const Flash& flash = flashes.at(static_cast<std::size_t>(step));
        EXPECT_EQ(flash.slot, step % 16);
        const double seen = static_cast<double>(flash.frame - 1) * kFrame;
        EXPECT_GE(seen - at, -1e-9) << "key " << event.key << " step " << step;
        EXPECT_LE(seen - at, kFrame + 1e-9) << "key " << event.key << " step " << step;
        ++checked;
    }
    EXPECT_GE(checked, 16);
}

std::string SwingCaseName(const ::testing::TestParamInfo<SwingCase>& info) {
    static constexpr const char* rates[] = {"Quarters", "Eighths", "Sixteenths"};
    return std::string(rates[info.param.style]) + (info.param.swing ? "Swung" : "Straight");
}

INSTANTIATE_TEST_SUITE_P(SwingAndRate, ScriptFlashTiming,
                         ::testing::Values(SwingCase{0, false}, SwingCase{1, false},
                                           SwingCase{2, false}, SwingCase{0, true},
                                           SwingCase{1, true}, SwingCase{2, true}),
                         SwingCaseName);

TEST_F(PlayAlongScriptTest, DrumSoundsOffInTheSettingsSilencesTheDrumsInTheAudio) {
    Run(Wait(2.5) + Tap(kPlayAlong) + Wait(0.5) + Tap(kPlay) + Wait(3.0) + Tap(kScreenSettings) +
        Wait(0.5) + Tap(kDrumSounds) + Wait(4.0));
    const std::vector<Event> events = Events();
    // The tap on the toggle ran 2.5 + 0.5 (+2) + 3 + (2) + 0.5 s into the run.
    const std::int64_t offAt = static_cast<std::int64_t>((2.5 + 0.5 + 3.0 + 0.5) * kRate) +
                               static_cast<std::int64_t>(6 * kFrame * kRate);
    int drumsBefore = 0;
    int clicksAfter = 0;
    for (const Event& event : events) {
        const bool drum = event.key >= 60 && event.key <= 63;
        if (event.sample < offAt - static_cast<std::int64_t>(kRate)) {
            drumsBefore += drum ? 1 : 0;
        } else if (event.sample > offAt) {
            EXPECT_FALSE(drum) << "drum key " << event.key << " at " << event.sample;
            clicksAfter += IsClick(event.key) ? 1 : 0;
        }
    }
    EXPECT_GT(drumsBefore, 4);
    EXPECT_GE(clicksAfter, 4);
}

// Taps faster than the popups move: during slides, a popup asked for while another closes,
// home during the main window's exit animation, the space key while a popup slides. The
// screen must end as a clean run to the same state draws it, with nothing sounding.
TEST_F(PlayAlongScriptTest, ABurstOfTapsDuringSlidesEndsInACleanScreen) {
    const std::string mainBurst = Tap(kMainHelp) + Tap(kMainSettings) + Tap(kBackdrop) +
                                  Tap(kMainHelp) + Wait(0.1) + Tap(kBackdrop) + Tap(kMainSettings) +
                                  Wait(0.6) + Tap(kBackdrop) + Wait(0.1);
    const std::string homeDuringExit = Tap(kPlayAlong) + Tap(kHome) + Wait(0.5);
    const std::string playAlongBurst =
        Tap(kPlayAlong) + Wait(0.5) + Tap(kPlay) + Wait(1.5) + Tap(kScreenSettings) +
        Tap(kBackdrop) + Tap(kScreenSettings) + Tap(kPlay) + Tap(kBackdrop) + Wait(0.4) +
        Tap(kScreenSettings) + Wait(0.1) + "key space\n" + Tap(kBackdrop) + Wait(0.4) + Tap(kHome) +
        Wait(0.5);
    const std::string ending =
        Tap(kPlayAlong) + Wait(0.6) + Tap(kPlay) + Tap(kPlay) + Wait(1.0) + "shot end\n";
    Run(Wait(2.5) + mainBurst + homeDuringExit + playAlongBurst + ending);
    Run(Wait(2.5) + ending, "clean");

    // Home came while the main window was still leaving, and the screens swapped back.
    const std::int64_t firstHome = LogFrame("[LOAD] Hide call to TamboroScene");
    ASSERT_GT(firstHome, 0);
    EXPECT_LT(firstHome - LogFrame("[LOAD] Show call to TamboroScene"), 10);

    const platform::Image burst = Shot("end");
    const platform::Image clean = Shot("end", "clean");
    int different = 0;
    for (int y = 0; y < burst.Height(); y += 4) {
        for (int x = 0; x < burst.Width(); x += 4) {
            different += burst.RawPixel(x, y) != clean.RawPixel(x, y) ? 1 : 0;
        }
    }
    EXPECT_EQ(different, 0) << "the screen after the burst differs from a clean run";
    EXPECT_TRUE(
        Near(burst.Pixel(static_cast<int>(kPlay.x) - 100, static_cast<int>(kPlay.y)), kYellow))
        << "the play button shows play";
    // It played during the burst, and nothing has sounded since the space key stopped it
    // but the ending's start: the accented first click of its lead-in, at once.
    const std::vector<Event> events = Events();
    ASSERT_FALSE(events.empty());
    const double endSeconds = static_cast<double>(LogFrame("Shot \"end\"")) * kFrame;
    std::vector<Event> late;
    for (const Event& event : events) {
        if (static_cast<double>(event.sample) / kRate > endSeconds - 2.0) {
            late.push_back(event);
        }
    }
    ASSERT_EQ(late.size(), 1U);
    EXPECT_EQ(late.front().key, 71);
    EXPECT_GT(static_cast<double>(late.front().sample) / kRate, endSeconds - 1.1);
}

} // namespace
} // namespace tamboro
