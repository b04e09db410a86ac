// The pack chooser end to end through `tamboro script`: the whole app headless, the chooser
// opened from the main screen, a pack expanded, a variation heard, viewed and chosen, and
// the choice kept by the preference file into the next run.
#include "app/model/bar.h"
#include "app/model/catalogue_loader.h"
#include "platform/render/image.h"
#include "tests/desktop/command_runner.h"
#include "tests/desktop/drawn_contrast.h"
#include "tests/desktop/returning_player.h"
#include "tests/support/layout_fractions.h"

#include <cmath>
#include <filesystem>
#include <fmt/format.h>
#include <glm/glm.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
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

// Places on the 1080 x 1920 reference layout, as fractions of the screen from its top-left.
constexpr double kChangePackX = test_support::FractionX(test_support::SecondaryCentreX(1));
constexpr double kChangePackY = test_support::FractionY(layout::PACK_ROW.Centre());
constexpr double kHeaderX = 0.5;
constexpr double kRockHeaderY = 464.0 / 1920;   // the first pack row, expanded on opening
constexpr double kDanceHeaderY = 1220.0 / 1920; // the fifth, with the packs above collapsed
constexpr double kRockRowY[] = {637.0 / 1920, 829.0 / 1920}; // its rows, on opening
constexpr double kDanceRowY[] = {1397.0 / 1920, 1589.0 / 1920, 1781.0 / 1920};
constexpr double kSelectX = 400.0 / 1080; // on the row's text: the whole row chooses
constexpr double kHearItX = 779.0 / 1080;
constexpr double kViewItX = 939.0 / 1080;
constexpr double kViewHearItY = 1233.0 / 1920;
constexpr double kViewCloseX = 936.0 / 1080;
constexpr double kViewCloseY = 672.0 / 1920;
constexpr double kPackCloseX = 984.0 / 1080;
constexpr double kPackCloseY = 312.0 / 1920;
// The view popup's picture and the spinner band, in pixels.
constexpr int kPictureTop = 900;
constexpr int kPictureBottom = 1150;
constexpr int kBandTop = 336;
constexpr int kBandBottom = 1176;
constexpr double kStartUp = 2.5;

std::string Tap(double x, double y) {
    return fmt::format("tap {:.4f} {:.4f}\n", x, y);
}
std::string Wait(double seconds) {
    return fmt::format("wait {}\n", seconds);
}
std::string Shot(const std::string& name) {
    return "shot " + name + "\n";
}

enum class Voice { Kick, Snare, HiHat };

std::set<std::pair<int, Voice>> Onsets(const Bar& bar) {
    std::set<std::pair<int, Voice>> onsets;
    for (std::size_t slot = 0; slot < SLOTS_PER_BAR; ++slot) {
        const int at = static_cast<int>(slot);
        if (IsStroke(bar.kick[slot])) {
            onsets.insert({at, Voice::Kick});
        }
        if (IsStroke(bar.snare[slot])) {
            onsets.insert({at, Voice::Snare});
        }
        if (IsStroke(bar.hihats[slot])) {
            onsets.insert({at, Voice::HiHat});
        }
    }
    return onsets;
}

class PackChooserScriptTest : public ::testing::Test {
protected:
    /// Runs `script` as a returning player (the first-run tour would stand over the
    /// controls pressed here), keeping the preference file from run to run.
    void Run(const std::string& script, const std::string& out,
             const std::string& size = "1080x1920") {
        WriteFile(folder.Path() / (out + ".txt"), script);
        test_support::WriteReturningPlayer(folder.Path() / "prefs.json");
        const CommandResult result =
            RunTamboro("script " + (folder.Path() / (out + ".txt")).string() + " --out " +
                       (folder.Path() / out).string() + " --prefs " +
                       (folder.Path() / "prefs.json").string() + " --size " + size);
        ASSERT_EQ(result.status, 0) << result.Describe();
    }
    nlohmann::json Record() const {
        const auto prefs = nlohmann::json::parse(ReadFile(folder.Path() / "prefs.json"));
        return nlohmann::json::parse(prefs.at("tamboro-player-data").get<std::string>());
    }
    platform::Image Picture(const std::string& out, const std::string& name) const {
        platform::Result<platform::Image> read =
            platform::Image::ReadPng((folder.Path() / out / (name + ".png")).string());
        EXPECT_TRUE(read.HasValue()) << read.Error();
        return read.HasValue() ? std::move(read.Value())
                               : platform::Image::Create(1080, 1920).Value();
    }
    // Drum starts of a run: (sample, voice).
    std::vector<std::pair<long long, Voice>> Drums(const std::string& out) const {
        std::istringstream lines(ReadFile(folder.Path() / out / "events.txt"));
        long long sample = 0;
        int key = 0;
        double velocity = 0.0;
        std::vector<std::pair<long long, Voice>> drums;
        while (lines >> sample >> key >> velocity) {
            if (key == 60) {
                drums.push_back({sample, Voice::Kick});
            } else if (key == 61) {
                drums.push_back({sample, Voice::Snare});
            } else if (key == 62 || key == 63) {
                drums.push_back({sample, Voice::HiHat});
            }
        }
        return drums;
    }

    const TemporaryFolder folder;
    const CatalogueLoadResult catalogue = LoadCatalogueFile(ShippedCataloguePath());
};

int DarkPixels(const platform::Image& image, int top, int bottom) {
    int count = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < image.Width(); ++x) {
            const glm::vec4 c = image.Pixel(x, y);
            count += (c.r + c.g + c.b) / 3.0f < 0.3f ? 1 : 0;
        }
    }
    return count;
}

int Differing(const platform::Image& a, const platform::Image& b, int top, int bottom) {
    int count = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = 0; x < a.Width(); ++x) {
            const glm::vec4 d = glm::abs(a.Pixel(x, y) - b.Pixel(x, y));
            count += std::max({d.r, d.g, d.b}) > 0.25f ? 1 : 0;
        }
    }
    return count;
}

TEST_F(PackChooserScriptTest, HearViewAndChooseAVariationAndKeepItAfterARestart) {
    const VariationData& heard = *catalogue.settings->VariationForSku("DDV02");
    const VariationData& chosen = *catalogue.settings->VariationForSku("DDV03");
    ASSERT_EQ(heard.variationName, "Four on the Snare") << "the places below follow the catalogue";
    // The row's preview plays for 3 s, longer than its bar at 116 bpm (2.07 s).
    Run(Wait(kStartUp) + Shot("main-before") + Tap(kChangePackX, kChangePackY) + Wait(0.6) +
            Tap(kHeaderX, kRockHeaderY) + Wait(0.1) + Tap(kHeaderX, kDanceHeaderY) + Wait(0.1) +
            Shot("expanded") + Tap(kHearItX, kDanceRowY[1]) + Wait(3.0) +
            Tap(kViewItX, kDanceRowY[1]) + Wait(0.8) + Shot("view") + Tap(0.5, kViewHearItY) +
            Wait(1.0) + Tap(kViewCloseX, kViewCloseY) + Wait(0.8) +
            Tap(kChangePackX, kChangePackY) + Wait(0.6) + Tap(kSelectX, kDanceRowY[2]) + Wait(0.3) +
            Tap(kPackCloseX, kPackCloseY) + Wait(0.8) + Shot("main-after"),
        "first");

    // Hearing the unchosen row chose it and played its preview bar at its own tempo.
    const std::vector<std::pair<long long, Voice>> drums = Drums("first");
    ASSERT_FALSE(drums.empty()) << "hear it played no drums";
    const std::optional<Bar> preview = BuildBar(heard, PickerSettings(0, 0, 0, 0));
    ASSERT_TRUE(preview);
    const double samplesPerStep = 60.0 / heard.hearItBpm / 4.0 * kSampleRate;
    std::set<std::pair<int, Voice>> firstBar;
    for (const auto& [at, voice] : drums) {
        const double steps = static_cast<double>(at - drums.front().first) / samplesPerStep;
        if (std::llround(steps) < static_cast<long long>(SLOTS_PER_BAR)) {
            firstBar.insert({static_cast<int>(std::llround(steps)), voice});
        }
    }
    EXPECT_EQ(firstBar, Onsets(*preview)) << "the preview: first beats, even, odd, even, odd";

    // The view popup shows the notation picture.
    EXPECT_GT(DarkPixels(Picture("first", "view"), kPictureTop, kPictureBottom), 2000);

    // The last choice is the record's, on its first beats and at its tempo.
    const nlohmann::json record = Record();
    EXPECT_EQ(record.at("currentVariationSKU"), chosen.SKU);
    EXPECT_EQ(record.at("currentPickerSettings"), (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(record.at("metroSpeed"), static_cast<int>(chosen.hearItBpm));
    EXPECT_GT(Differing(Picture("first", "main-before"), Picture("first", "main-after"), kBandTop,
                        kBandBottom),
              5000)
        << "the spinners show the new variation's faces";

    Run(Wait(kStartUp) + Shot("main"), "second");
    EXPECT_EQ(Record().at("currentVariationSKU"), chosen.SKU);
    EXPECT_EQ(Differing(Picture("first", "main-after"), Picture("second", "main"), 0, 1920), 0)
        << "the next run opens on the same labels, tempo and faces";
    const std::string log = ReadFile(folder.Path() / "second" / "log.txt");
    EXPECT_EQ(log.find("Falling back"), std::string::npos);
}

TEST_F(PackChooserScriptTest, EveryTextOfTheChooserReachesFourAndAHalfToOne) {
    for (const auto& [size, scale] : {std::pair{"1080x1920", 1.0f}, std::pair{"405x720", 0.375f}}) {
        SCOPED_TRACE(size);
        Run(Wait(kStartUp) + Tap(kChangePackX, kChangePackY) + Wait(0.8) + Shot("open"), "look",
            size);
        const platform::Image image = Picture("look", "open");
        struct Box {
            const char* what;
            glm::ivec4 pixels; // reference pixels: left, top, right, bottom
        };
        for (const Box& box :
             {Box{"chosen name", {185, 590, 560, 636}},
              Box{"chosen tempo and lesson", {185, 645, 560, 685}},
              Box{"name", {185, 782, 560, 828}}, Box{"tempo and lesson", {185, 837, 560, 877}},
              Box{"chosen pack's count", {800, 440, 995, 480}},
              Box{"pack's count", {800, 1764, 995, 1804}}}) {
            const glm::ivec2 min{static_cast<int>(box.pixels.x * scale),
                                 static_cast<int>(box.pixels.y * scale)};
            const glm::ivec2 max{static_cast<int>(box.pixels.z * scale),
                                 static_cast<int>(box.pixels.w * scale)};
            EXPECT_GE(test_support::DrawnContrast(image, min, max), 4.5f) << box.what;
        }
    }
}

TEST_F(PackChooserScriptTest, TheFirstViewPopupOfARunDrawsItsPictureAsLaterOnesDo) {
    // The first opening is sized from the popup's laid-out place, as every later one is.
    const std::string openView =
        Tap(kChangePackX, kChangePackY) + Wait(0.6) + Tap(kViewItX, kRockRowY[0]) + Wait(0.8);
    Run(Wait(kStartUp) + openView + Shot("first") + Tap(kViewCloseX, kViewCloseY) + Wait(0.8) +
            openView + Shot("second"),
        "views");
    const platform::Image first = Picture("views", "first");
    EXPECT_GT(DarkPixels(first, kPictureTop, kPictureBottom), 2000);
    EXPECT_EQ(Differing(first, Picture("views", "second"), kPictureTop, kPictureBottom), 0);
}

TEST_F(PackChooserScriptTest, ClosingTheChooserStopsAPreviewPlayedFromItsRows) {
    // The preview starts a beat after the tap; closing before then leaves nothing to hear.
    const std::string open = Wait(kStartUp) + Tap(kChangePackX, kChangePackY) + Wait(0.6) +
                             Tap(kHearItX, kRockRowY[1]) + Wait(0.4);
    Run(open + Wait(3.0), "playing");
    EXPECT_FALSE(Drums("playing").empty()) << "the row's preview plays while the chooser is open";
    Run(open + Tap(kPackCloseX, kPackCloseY) + Wait(3.0), "closed");
    EXPECT_TRUE(Drums("closed").empty());
}

TEST_F(PackChooserScriptTest, ChoosingAnotherVariationClosesAnOpenRangePanelUnapplied) {
    // The Four-on-the-Floor Workout has sixteen beats a list, Dance Sixteenths eight. The first
    // spinner's range panel is turned to 15..16 and left open while Dance Sixteenths is chosen.
    WriteFile(folder.Path() / "prefs.json",
              nlohmann::json{{"tamboro-player-data",
                              R"({"isFtueComplete": true, "currentVariationSKU": "DDV04"})"}}
                  .dump());
    constexpr double kColumnX = test_support::FractionX(layout::ColumnCentreX(0));
    constexpr double kRangeY = test_support::FractionY(layout::RANGE_ROW.Centre());
    // The chooser opens scrolled to the chosen row, the workout, last of its pack: Dance
    // Sixteenths stands right above it.
    constexpr double kDanceSixteenthsOpenedY = 1527.0 / 1920;
    constexpr double kMinDrumY = test_support::FractionY(layout::RANGE_MIN_DRUM.Centre());
    const std::string flickDown = fmt::format("drag {0:.4f} {1:.4f} {0:.4f} {2:.4f} 0.05\n",
                                              kColumnX, kMinDrumY - 0.05, kMinDrumY);
    Run(Wait(kStartUp) + Tap(kColumnX, kRangeY) + Wait(0.3) + flickDown + Wait(0.3) + flickDown +
            Wait(1.2) + Shot("open") + Tap(kChangePackX, kChangePackY) + Wait(0.6) +
            Tap(kSelectX, kDanceSixteenthsOpenedY) + Wait(0.3) + Tap(kPackCloseX, kPackCloseY) +
            Wait(0.8) + Shot("after") + "key space\n" + Wait(3.0),
        "range");
    const std::string log = ReadFile(folder.Path() / "range" / "log.txt");
    ASSERT_NE(log.find("NUDGE value=15"), std::string::npos) << "the panel was turned to 15";
    EXPECT_EQ(log.find("NO BAR"), std::string::npos) << "hear it plays the new variation's bar";
    EXPECT_EQ(Record().at("currentVariationSKU"), "DDV03");
    EXPECT_EQ(Record().at("currentPickerSettings"), (std::vector<int>{0, 0, 0, 0}));
    // The open panel is a black plate over the first column; closed, the column shows paper.
    const auto blackShare = [](const platform::Image& image) {
        constexpr int kLeft = 48;
        constexpr int kRight = 276;
        int dark = 0;
        for (int y = kBandTop; y < kBandBottom; ++y) {
            for (int x = kLeft; x < kRight; ++x) {
                const glm::vec4 c = image.Pixel(x, y);
                dark += (c.r + c.g + c.b) / 3.0f < 0.3f ? 1 : 0;
            }
        }
        return static_cast<double>(dark) / ((kBandBottom - kBandTop) * (kRight - kLeft));
    };
    EXPECT_GT(blackShare(Picture("range", "open")), 0.4);
    EXPECT_LT(blackShare(Picture("range", "after")), 0.25);
    EXPECT_FALSE(Drums("range").empty());
}

} // namespace
} // namespace tamboro
