// The screens in a landscape shot through `tamboro script`: the main screen and the
// play-along screen in panes side by side, popups over the whole portrait picture, and
// taps at the controls' landscape places doing what they do in portrait.
#include "app/scenes/landscape_layout.h"
#include "desktop/paned_picture.h"
#include "platform/render/image.h"
#include "tests/desktop/command_runner.h"
#include "tests/desktop/drawn_contrast.h"
#include "tests/desktop/returning_player.h"
#include "tests/support/layout_fractions.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fmt/format.h>
#include <functional>
#include <glm/glm.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace tamboro {
namespace {

using desktop::PanedPicture;
using layout::landscape::PaneScreen;
using test_support::CommandResult;
using test_support::ReadFile;
using test_support::RunTamboro;
using test_support::TemporaryFolder;
using test_support::WriteFile;

// Seconds each returning player's run waits before its first tap. The new player's tour case has
// its own wait of 3.0.
constexpr double kStartUp = 2.5;

/// A place of the portrait reference layout (pixels of 1080 × 1920 from the top-left).
struct Place {
    float x = 0.0f;
    float y = 0.0f;
};

// The places built from layout rows follow the layout when it moves. Those written as plain
// numbers, such as the settings button's x of 960 and the two tour buttons, must be changed by
// hand with the picture.
constexpr Place kSpinIt{layout::REFERENCE_WIDTH * 0.5f, layout::SPIN_IT_ROW.Centre()};
constexpr Place kHearIt{test_support::SecondaryCentreX(0), layout::ACTION_ROW.Centre()};
constexpr Place kPlayAlong{test_support::SecondaryCentreX(0), layout::PACK_ROW.Centre()};
constexpr Place kMainSettings{960.0f, layout::TOP_BAR.Centre()};
/// The first card's Next and the second card's Dismiss on the whole picture.
constexpr Place kTourNext{828.0f, 1186.0f};
// Nothing checks this place directly: if the card's button moves away from it, the tour case fails
// on isFtueComplete.
constexpr Place kTourDismiss{252.0f, 1606.0f};
/// The veil over the top bar, beside the settings panel: a tap on it closes the panel.
constexpr Place kBackdrop{540.0f, 100.0f};
constexpr Place kPlay{layout::REFERENCE_WIDTH * 0.5f, layout::play::PLAY_ROW.Centre()};
// Sampled as a single pixel for the paper's white, not tapped; 12 reference pixels below the
// plate's top edge.
constexpr Place kPlate{layout::REFERENCE_WIDTH * 0.5f, layout::play::PLATE.top + 12.0f};
// Columns count from 0 here, while the messages below count spinners from one: Lock(1) is the lock
// of spinner two.
constexpr Place Lock(int column) {
    return {layout::ColumnCentreX(column), layout::LOCK_ROW.Centre()};
}
// A positive dy is further down the screen, so a flick from Drum(2, 60) to Drum(2, -60) goes
// upwards by 120 reference pixels.
constexpr Place Drum(int column, float dy = 0.0f) {
    return {layout::ColumnCentreX(column), layout::SPINNER_BAND.Centre() + dy};
}

// Splits at the first 'x': "1920x1080" gives 1920 and 1080. Text that does not start with a number
// makes std::stoi throw.
platform::ScreenSize ParseSize(const std::string& size) {
    const std::size_t x = size.find('x');
    return {std::stoi(size.substr(0, x)), std::stoi(size.substr(x + 1))};
}

/// The whole picture of a landscape shot: at its height, centred.
PanedPicture::Whole WholeIn(platform::ScreenSize shot) {
    // A height of 1080 gives 607.5, which lround takes up to 608, and an offset of (1920 - 608) /
    // 2 = 656. A height of 720 gives 405 and an offset of 437, the halved 875 being cut down, so
    // the right bar is one pixel wider than the left.
    const int width = static_cast<int>(std::lround(shot.height * 9.0 / 16.0));
    return {{width, shot.height}, {(shot.width - width) / 2, 0}};
}

/// Where a place of `screen` lands in a shot of `size`, in shot pixels.
glm::vec2 InShot(platform::ScreenSize size, PaneScreen screen, Place place) {
    // The place goes from reference pixels to picture pixels first and only then into the shot,
    // because the panes are cut out of the scaled picture. With a whole picture 608 wide at offset
    // 656, (540, 100) becomes (304, 56.3) and then (960, 56.3).
    const PanedPicture panes = PanedPicture::For(size, screen, WholeIn(size));
    const float scale = static_cast<float>(panes.Picture().width) / layout::REFERENCE_WIDTH;
    const glm::vec2 picture{place.x * scale, place.y * scale};
    if (!panes.Paned()) {
        return picture + glm::vec2(panes.WholeOffset());
    }
    // Only the row picks the pane, with top included and bottom excluded, so a row where two panes
    // meet belongs to just one of them. A pane cut from row 900 and placed at (1000, 40) moves
    // picture point (300, 950) to (1300, 90).
    for (const PanedPicture::Pane& pane : panes.Panes()) {
        if (picture.y >= static_cast<float>(pane.top) &&
            picture.y < static_cast<float>(pane.bottom)) {
            return picture + glm::vec2(pane.at) - glm::vec2(0.0f, pane.top);
        }
    }
    // A place in a row that no pane shows marks the test as failed without stopping it; the
    // unmoved picture point is returned only so that the caller can go on building its script.
    ADD_FAILURE() << "no pane shows " << place.x << ", " << place.y;
    return picture;
}

/// Whether the run's player has been here before, or is new and gets the first-run tour.
enum class Player { Returning, New };

class LandscapeScript {
public:
    // shot_ is parsed from the member size_, not from the parameter, which has been moved from by
    // then. This relies on size_ being declared before shot_, since members are initialised in the
    // order of their declaration.
    explicit LandscapeScript(std::string size) : size_(std::move(size)), shot_(ParseSize(size_)) {}

    platform::ScreenSize Size() const { return shot_; }
    glm::vec2 At(PaneScreen screen, Place place) const { return InShot(shot_, screen, place); }

    // The script wants fractions of the shot, so the pixel place is divided by the shot's size:
    // (960, 540) in 1920x1080 is written as 0.50000 0.50000. Five decimals keep the rounding well
    // under a pixel. The caller must name the screen that is showing when the tap happens, as the
    // same place lands elsewhere under other panes.
    std::string Tap(PaneScreen screen, Place place) const {
        const glm::vec2 at = At(screen, place);
        return fmt::format("tap {:.5f} {:.5f}\n", at.x / static_cast<float>(shot_.width),
                           at.y / static_cast<float>(shot_.height));
    }
    // Both ends are mapped through the main screen's panes, each on its own. They must lie in the
    // same pane, or the drag would run across the shot instead of along the drum.
    std::string Flick(Place from, Place to) const {
        const glm::vec2 a = At(PaneScreen::Main, from);
        const glm::vec2 b = At(PaneScreen::Main, to);
        const auto w = static_cast<float>(shot_.width);
        const auto h = static_cast<float>(shot_.height);
        return fmt::format("drag {:.5f} {:.5f} {:.5f} {:.5f} 0.05\n", a.x / w, a.y / h, b.x / w,
                           b.y / h);
    }

    /// Runs `script`; a returning player gets no tour over the controls.
    void Run(const std::string& script, Player player = Player::Returning) {
        WriteFile(folder_.Path() / "steps.txt", script);
        if (player == Player::Returning) {
            // Written before the program starts, as the run is given this file through --prefs.
            // For a new player no preferences are written, which is what brings up the tour.
            test_support::WriteReturningPlayer(Prefs());
        }
        const CommandResult result =
            RunTamboro("script " + (folder_.Path() / "steps.txt").string() + " --out " +
                       Out().string() + " --prefs " + Prefs().string() + " --size " + size_);
        // A fatal failure only leaves this method, so callers wrap Run in ASSERT_NO_FATAL_FAILURE;
        // otherwise they would go on to read output that a failed run may not have written.
        ASSERT_EQ(result.status, 0) << result.Describe();
    }
    // The shots, events.txt and log.txt are read from here, so the methods that use it make sense
    // only after Run.
    std::filesystem::path Out() const { return folder_.Path() / "out"; }
    std::filesystem::path Prefs() const { return folder_.Path() / "prefs.json"; }

    // Two parses are needed: the preferences file is JSON, and its player data entry is a string
    // that itself holds a JSON document. A missing key throws, which fails the test.
    nlohmann::json SavedRecord() const {
        const auto prefs = nlohmann::json::parse(ReadFile(Prefs()));
        return nlohmann::json::parse(prefs.at("tamboro-player-data").get<std::string>());
    }
    // One beat per spinner, counted from 0: {0, 0, 1, 0} means that spinner three stands on its
    // second beat and the others on their first.
    std::vector<int> SavedPickers() const {
        return SavedRecord().at("currentPickerSettings").get<std::vector<int>>();
    }
    /// How many drum notes the run played (keys 60..63).
    int DrumNotes() const {
        std::istringstream lines(ReadFile(Out() / "events.txt"));
        long long sample = 0;
        int key = 0;
        double velocity = 0.0;
        int drums = 0;
        // Each row holds a sample, a key and a velocity; all three are read to stay in step,
        // though only the key counts. Reading stops at the end or at the first row that does not
        // parse. Rows with keys 59, 60, 63 and 64 would add 2.
        while (lines >> sample >> key >> velocity) {
            drums += key >= 60 && key <= 63 ? 1 : 0;
        }
        return drums;
    }
    // Reads the file anew at each call, so checks that sample many pixels keep the result in a
    // local. If the file cannot be read, the test is marked failed and a 1 × 1 image is returned
    // so that the method still has a value to give.
    platform::Image Shot(const std::string& name) const {
        platform::Result<platform::Image> read =
            platform::Image::ReadPng((Out() / (name + ".png")).string());
        EXPECT_TRUE(read.HasValue()) << (read.HasValue() ? "" : read.Error());
        return read.HasValue() ? std::move(read).Value() : platform::Image::Create(1, 1).Value();
    }

private:
    std::string size_;
    platform::ScreenSize shot_;
    TemporaryFolder folder_;
};

// The line break ends the step, so steps can be joined with + in any order.
std::string Wait(double seconds) {
    return fmt::format("wait {}\n", seconds);
}

// Each channel, alpha included, may be off by less than 0.01, which is two levels out of 255 but
// not three.
bool IsBackground(const glm::vec4& pixel) {
    const glm::vec4 background{1.0f, 0.9529f, 0.8f, 1.0f};
    return glm::all(glm::lessThan(glm::abs(pixel - background), glm::vec4(0.01f)));
}
// The limit of 0.98 on each channel keeps paper apart from the background, whose blue is only 0.8.
bool IsWhite(const glm::vec4& pixel) {
    return glm::all(glm::greaterThan(pixel, glm::vec4(0.98f)));
}

/// Pixels that differ clearly between two shots around `at` (shot pixels).
int DifferingAround(const platform::Image& a, const platform::Image& b, glm::vec2 at, int half) {
    // The square runs from half before the point up to, but not including, half after it: a half
    // of 8 compares 16 × 16 pixels. A half of 0 compares nothing and returns 0. Coordinates are
    // not clamped here, so the square must lie within both shots.
    int count = 0;
    for (int y = static_cast<int>(at.y) - half; y < static_cast<int>(at.y) + half; ++y) {
        for (int x = static_cast<int>(at.x) - half; x < static_cast<int>(at.x) + half; ++x) {
            const glm::vec4 d = glm::abs(a.Pixel(x, y) - b.Pixel(x, y));
            // The channel that changed most decides, and it must change by more than a quarter of
            // its range, so faint differences in shade are not counted.
            count += std::max({d.r, d.g, d.b, d.a}) > 0.25f ? 1 : 0;
        }
    }
    return count;
}

/// A point of blank background above the main screen's right pane, where the range row of
/// spinner one would stand if the pane went on upwards.
glm::vec2 BlankAboveSpinIt(platform::ScreenSize size) {
    const PanedPicture panes = PanedPicture::For(size, PaneScreen::Main, WholeIn(size));
    const float scale = static_cast<float>(panes.Picture().width) / layout::REFERENCE_WIDTH;
    // The last pane is the right one. The size must be one that gives the main screen panes, since
    // back() needs a list that is not empty.
    const PanedPicture::Pane& right = panes.Panes().back();
    // The range row lies above the pane's first row, so the y comes out above the pane's place.
    // With the pane cut from row 700 and placed at row 300, a range row at picture row 500 gives
    // shot row 100.
    return {static_cast<float>(right.at.x) + layout::ColumnCentreX(0) * scale,
            static_cast<float>(right.at.y) + layout::RANGE_ROW.Centre() * scale -
                static_cast<float>(right.top)};
}

/// What a tap does in portrait, done at the control's landscape place and checked.
struct TapCase {
    // Becomes part of the GoogleTest name, so it must be unique in the list and made of letters,
    // digits or underscores.
    const char* name;
    Player player;
    // Called before the run to build the steps, while check is called after it to read what the
    // run left. Both are given the LandscapeScript, so one case serves every shot size.
    std::function<std::string(const LandscapeScript&)> script;
    std::function<void(const LandscapeScript&)> check;
};

// Builds the list afresh on each call, always in the same order; the tests refer to a case by its
// index here.
std::vector<TapCase> TapCases() {
    return {
        {"FlickSpinnerThree", Player::Returning,
         [](const LandscapeScript& s) {
             return Wait(kStartUp) + s.Flick(Drum(2, 60.0f), Drum(2, -60.0f)) + Wait(1.0);
         },
         [](const LandscapeScript& s) {
             EXPECT_EQ(s.SavedPickers(), (std::vector<int>{0, 0, 1, 0}))
                 << "spinner three moved on to its second beat";
         }},
        {"LockTwoThenSpinIt", Player::Returning,
         [](const LandscapeScript& s) {
             // The "before" shot is taken after the lock is tapped, so the change that the lock
             // itself makes is not mistaken for movement when the two shots are compared.
             return Wait(kStartUp) + s.Tap(PaneScreen::Main, Lock(1)) + "shot before\n" +
                    s.Tap(PaneScreen::Main, kSpinIt) + Wait(0.2) + "shot spinning\n" + Wait(1.5);
         },
         [](const LandscapeScript& s) {
             const platform::Image before = s.Shot("before");
             const platform::Image spinning = s.Shot("spinning");
             // 60 reference pixels measured in the shot, so the compared square grows and shrinks
             // with the shot's size.
             const int half = static_cast<int>(s.At(PaneScreen::Main, Drum(0, 60.0f)).y -
                                               s.At(PaneScreen::Main, Drum(0)).y);
             EXPECT_GT(DifferingAround(before, spinning, s.At(PaneScreen::Main, Drum(0)), half), 0)
                 << "spinner one turns";
             EXPECT_EQ(DifferingAround(before, spinning, s.At(PaneScreen::Main, Drum(1)), half), 0)
                 << "the locked spinner two stands still";
             EXPECT_EQ(s.SavedPickers()[1], 0) << "the locked spinner kept its beat";
         }},
        {"RangePanelOnSpinnerTwo", Player::Returning,
         [](const LandscapeScript& s) {
             const Place range{layout::ColumnCentreX(1), layout::RANGE_ROW.Centre()};
             const Place minDrum{layout::ColumnCentreX(1), layout::RANGE_MIN_DRUM.Centre()};
             const Place raised{minDrum.x, minDrum.y - 96.0f};
             // Each flick raises the lowest beat by one, from 1 through 2 to 3, which pushes
             // spinner two from beat 1 to beat 3. The range row is tapped again to close the panel
             // before the drum itself is flicked.
             return Wait(kStartUp) + s.Tap(PaneScreen::Main, range) + Wait(0.3) +
                    s.Flick(minDrum, raised) + Wait(0.3) + s.Flick(minDrum, raised) + Wait(1.2) +
                    s.Tap(PaneScreen::Main, range) + Wait(1.0) +
                    s.Flick(Drum(1, 58.0f), Drum(1, -58.0f)) + Wait(1.2);
         },
         [](const LandscapeScript& s) {
             // The saved value counts from 0, so 3 is beat 4: beat 3 from the band and one more
             // from the flick. Without the band the same flick would have left 1.
             EXPECT_EQ(s.SavedPickers(), (std::vector<int>{0, 3, 0, 0}))
                 << "the band 3..8 moved spinner two to beat 3; the flick went on to 4";
         }},
        {"BlankBackgroundAboveSpinItDoesNothing", Player::Returning,
         [](const LandscapeScript& s) {
             const glm::vec2 blank = BlankAboveSpinIt(s.Size());
             // The tap is written out by hand because Tap would map the range row to where a pane
             // really shows it, not to this blank spot.
             return Wait(kStartUp) + "shot before\n" +
                    fmt::format("tap {:.5f} {:.5f}\n", blank.x / static_cast<float>(s.Size().width),
                                blank.y / static_cast<float>(s.Size().height)) +
                    Wait(1.0) + "shot after\n";
         },
         [](const LandscapeScript& s) {
             const glm::vec2 blank = BlankAboveSpinIt(s.Size());
             // Shows that the tapped point really was blank; without this the check below could
             // pass for a tap that had landed on something else.
             EXPECT_TRUE(IsBackground(
                 s.Shot("before").Pixel(static_cast<int>(blank.x), static_cast<int>(blank.y))))
                 << "the tap lands on blank background";
             const glm::vec2 drum = s.At(PaneScreen::Main, Drum(0));
             EXPECT_EQ(DifferingAround(s.Shot("before"), s.Shot("after"), drum, 40), 0)
                 << "no range panel opened over spinner one";
         }},
        {"HearIt", Player::Returning,
         [](const LandscapeScript& s) {
             return Wait(kStartUp) + s.Tap(PaneScreen::Main, kHearIt) + Wait(2.0);
         },
         [](const LandscapeScript& s) { EXPECT_GT(s.DrumNotes(), 4) << "hear it plays the bar"; }},
        {"PlayAlongThenPlay", Player::Returning,
         [](const LandscapeScript& s) {
             // The first shot comes 0.1 s after the tap, during the fade, and the second 1.5 s
             // after it. Play is then mapped through the play-along panes, which have replaced the
             // main screen's.
             return Wait(kStartUp) + s.Tap(PaneScreen::Main, kPlayAlong) + Wait(0.1) +
                    "shot fading\n" + Wait(1.4) + "shot screen\n" +
                    s.Tap(PaneScreen::PlayAlong, kPlay) + Wait(2.0);
         },
         [](const LandscapeScript& s) {
             // While the main screen fades out the picture stands whole, so none of its rows
             // show through the play-along panes.
             const platform::Image fading = s.Shot("fading");
             const PanedPicture::Whole whole = WholeIn(s.Size());
             for (int y = 0; y < s.Size().height; y += 16) {
                 // Both samples lie one column clear of the picture's edge. At 1920x1080 the
                 // picture fills columns 656 to 1263, and the columns read are 654 and 1265.
                 EXPECT_TRUE(IsBackground(fading.Pixel(whole.offset.x - 2, y))) << y;
                 EXPECT_TRUE(
                     IsBackground(fading.Pixel(whole.offset.x + whole.picture.width + 1, y)))
                     << y;
             }
             const platform::Image screen = s.Shot("screen");
             EXPECT_TRUE(
                 IsWhite(screen.Pixel(static_cast<int>(s.At(PaneScreen::PlayAlong, kPlate).x),
                                      static_cast<int>(s.At(PaneScreen::PlayAlong, kPlate).y))))
                 << "the notation's paper in its pane";
             EXPECT_GT(s.DrumNotes(), 4) << "play-along plays";
         }},
        {"SettingsOverTheWholePicture", Player::Returning,
         [](const LandscapeScript& s) {
             // The settings button is mapped through the main panes, but the backdrop through the
             // whole picture, because the open popup has changed how the picture stands.
             return Wait(kStartUp) + "shot panes\n" + s.Tap(PaneScreen::Main, kMainSettings) +
                    Wait(1.0) + "shot settings\n" + s.Tap(PaneScreen::Whole, kBackdrop) +
                    Wait(1.0) + "shot closed\n";
         },
         [](const LandscapeScript& s) {
             const platform::Image panes = s.Shot("panes");
             const platform::Image settings = s.Shot("settings");
             const platform::Image closed = s.Shot("closed");
             const PanedPicture::Whole whole = WholeIn(s.Size());
             const glm::vec2 spinIt = s.At(PaneScreen::Main, kSpinIt);
             // Makes sure the button is drawn in its pane to begin with; otherwise the last
             // comparison could match blank with blank.
             EXPECT_FALSE(
                 IsBackground(panes.Pixel(static_cast<int>(spinIt.x), static_cast<int>(spinIt.y))));
             // The popup stands on the whole picture, bars of background beside it.
             for (int y = 0; y < s.Size().height; y += 16) {
                 EXPECT_TRUE(IsBackground(settings.Pixel(whole.offset.x - 2, y))) << y;
                 EXPECT_TRUE(
                     IsBackground(settings.Pixel(whole.offset.x + whole.picture.width + 1, y)))
                     << y;
             }
             EXPECT_EQ(DifferingAround(panes, closed, spinIt, 8), 0)
                 << "the panes come back when the popup closes";
         }},
        {"TourOverTheWholePicture", Player::New,
         [](const LandscapeScript& s) {
             // The cards stand on the whole picture, so both taps are mapped through it. The
             // second depends on the first having brought up the second card.
             return Wait(3.0) + "shot tour\n" + s.Tap(PaneScreen::Whole, kTourNext) + Wait(1.0) +
                    s.Tap(PaneScreen::Whole, kTourDismiss) + Wait(1.0) + "shot after\n";
         },
         [](const LandscapeScript& s) {
             const platform::Image tour = s.Shot("tour");
             const PanedPicture::Whole whole = WholeIn(s.Size());
             for (int y = 0; y < s.Size().height; y += 16) {
                 EXPECT_TRUE(IsBackground(tour.Pixel(whole.offset.x - 2, y))) << y;
             }
             EXPECT_NE(ReadFile(s.Out() / "log.txt").find("Tutorial_Step_2"), std::string::npos)
                 << "Next, on the whole picture, showed the second card";
             EXPECT_TRUE(s.SavedRecord().at("isFtueComplete").get<bool>())
                 << "Dismiss on the second card ended the tour";
             const glm::vec2 spinIt = s.At(PaneScreen::Main, kSpinIt);
             EXPECT_FALSE(IsBackground(
                 s.Shot("after").Pixel(static_cast<int>(spinIt.x), static_cast<int>(spinIt.y))))
                 << "the main screen's panes once the tour is over";
         }},
    };
}

// Holds an index instead of the case itself; it must be below the length of TapCases(), as the
// lookups do not check it.
struct SizeAndTap {
    const char* size;
    std::size_t tap;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SizeAndTap; without it a failing parameter would be printed as raw bytes.
void PrintTo(const SizeAndTap& c, std::ostream* out) {
    *out << TapCases()[c.tap].name << " at " << c.size;
}

class LandscapeTapTest : public ::testing::TestWithParam<SizeAndTap> {};

TEST_P(LandscapeTapTest, ATapAtTheLandscapePlaceDoesWhatItDoesInPortrait) {
    // Copied, not bound to a reference: the list is a temporary that is gone at the end of this
    // line.
    const TapCase c = TapCases()[GetParam().tap];
    LandscapeScript script(GetParam().size);
    ASSERT_NO_FATAL_FAILURE(script.Run(c.script(script), c.player));
    c.check(script);
}

std::vector<SizeAndTap> SizesAndTaps() {
    std::vector<SizeAndTap> cases;
    for (const char* size : {"1920x1080", "1280x720"}) {
        // Eight cases at two sizes make sixteen tests, and a case added to TapCases() is picked up
        // at both sizes without a change here.
        for (std::size_t tap = 0; tap < TapCases().size(); ++tap) {
            cases.push_back({size, tap});
        }
    }
    return cases;
}

// Gives names such as HearItAt1920_1080. The size is part of the name because each case runs once
// per size and names must not repeat.
std::string CaseName(const ::testing::TestParamInfo<SizeAndTap>& tested) {
    std::string size = tested.param.size;
    std::replace(size.begin(), size.end(), 'x', '_');
    return std::string(TapCases()[tested.param.tap].name) + "At" + size;
}

INSTANTIATE_TEST_SUITE_P(SizesAndControls, LandscapeTapTest, ::testing::ValuesIn(SizesAndTaps()),
                         CaseName);

// The first frame is the background; the panes stand on it, and their words keep 4.5:1.
TEST(LandscapeLook, PanesStandOnTheBackgroundAndTheirTextStaysReadable) {
    LandscapeScript s("1920x1080");
    const Place kPlayAlongCaption{test_support::SecondaryCentreX(0), layout::PACK_ROW.Centre()};
    // The first shot is asked for before any wait, so it catches the picture before the main
    // screen has been given time to appear.
    ASSERT_NO_FATAL_FAILURE(s.Run("shot first\n" + Wait(kStartUp) + "shot main\n" +
                                  s.Tap(PaneScreen::Main, kPlayAlongCaption) + Wait(1.5) +
                                  "shot play\n"));
    const platform::Image first = s.Shot("first");
    for (const glm::ivec2 at : {glm::ivec2{0, 0}, glm::ivec2{960, 540}, glm::ivec2{1919, 1079}}) {
        EXPECT_TRUE(IsBackground(first.Pixel(at.x, at.y))) << at.x << ", " << at.y;
    }
    const platform::Image main = s.Shot("main");
    const PanedPicture panes = PanedPicture::For(s.Size(), PaneScreen::Main, WholeIn(s.Size()));
    // Has to stop the test here, because front() and back() below need at least one pane.
    ASSERT_TRUE(panes.Paned());
    const PanedPicture::Pane& left = panes.Panes().front();
    const PanedPicture::Pane& right = panes.Panes().back();
    for (int y = 0; y < s.Size().height; y += 16) {
        EXPECT_TRUE(IsBackground(main.Pixel(left.at.x - 2, y))) << "left of the panes, row " << y;
        EXPECT_TRUE(IsBackground(main.Pixel(left.at.x + panes.Picture().width + 2, y)))
            << "between the panes, row " << y;
    }
    EXPECT_TRUE(IsBackground(main.Pixel(right.at.x + 10, right.at.y - 4))) << "above spin it";

    // Boxes of reference pixels: left, top, right, bottom, on their screens.
    struct Box {
        const char* what;
        PaneScreen screen;
        Place min;
        Place max;
    };
    // Both corners of a box are mapped on their own, so a box must lie within one pane to remain a
    // rectangle in the shot.
    for (const Box& box : {Box{"spin it", PaneScreen::Main, {300, 1400}, {780, 1480}},
                           Box{"tempo", PaneScreen::Main, {470, 138}, {610, 178}},
                           Box{"row number", PaneScreen::Main, {130, 890}, {195, 935}},
                           Box{"play along", PaneScreen::Main, {100, 1770}, {500, 1830}},
                           Box{"tap",
                               PaneScreen::PlayAlong,
                               {60, layout::play::THUMB_PILLS.top + 30},
                               {400, layout::play::THUMB_PILLS.Bottom() - 30}}}) {
        // The conditional yields a temporary image, and binding it to a const reference keeps it
        // alive until the end of this pass of the loop.
        const platform::Image& image = box.screen == PaneScreen::Main ? main : s.Shot("play");
        const glm::ivec2 min(s.At(box.screen, box.min));
        const glm::ivec2 max(s.At(box.screen, box.max));
        EXPECT_GE(test_support::DrawnContrast(image, min, max), 4.5f) << box.what;
    }
}

} // namespace
} // namespace tamboro
