// The first-run tour end to end through `tamboro script`: the whole app headless, tapped at
// the places the hint cards show their buttons, checked through the usage file, the saved
// player record and the log.
#include "tests/desktop/command_runner.h"
#include "tests/support/layout_fractions.h"

#include <filesystem>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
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

// Where the cards show their buttons, as fractions of the screen from its top-left corner
// (reference layout 1080 × 1920). Next stands at the card's right, Dismiss at its left; on
// the last step Finish takes Next's place. The card is above its element, or below it for
// the spinners and the locks.
constexpr double kNextX =
    test_support::FractionX(layout::HINT_CARD_LEFT + layout::HINT_CARD_WIDTH -
                            layout::HINT_CARD_PADDING - layout::HINT_CARD_BUTTON_WIDTH * 0.5f);
constexpr double kDismissX = test_support::FractionX(
    layout::HINT_CARD_LEFT + layout::HINT_CARD_PADDING + layout::HINT_CARD_BUTTON_WIDTH * 0.5f);
/// The middle of a card's buttons, step by step (1 to 5).
constexpr double kButtonY[] = {1186.0 / 1920, 1606.0 / 1920, 766.0 / 1920, 1402.0 / 1920,
                               1570.0 / 1920};
constexpr double kLeftPillX = test_support::FractionX(test_support::SecondaryCentreX(0));
constexpr double kRightPillX = test_support::FractionX(test_support::SecondaryCentreX(1));
constexpr double kActionY = test_support::FractionY(layout::ACTION_ROW.Centre());
constexpr double kPlayAlongY = test_support::FractionY(layout::PACK_ROW.Centre());
/// Start-up to the first card, faded in, with time to spare.
constexpr double kFirstCard = 3.0;
/// From one step's button to the next card, faded in.
constexpr double kNextCard = 1.0;

std::string Tap(double x, double y) {
    return fmt::format("tap {:.4f} {:.4f}\n", x, y);
}

class TutorialScriptTest : public ::testing::Test {
protected:
    /// Runs `script` as the player of Prefs(), usage events in the test's state folder.
    void Run(const std::string& script, const std::string& out) {
        WriteFile(folder.Path() / "steps.txt", script);
        const CommandResult result = RunTamboro("script " + (folder.Path() / "steps.txt").string() +
                                                    " --out " + (folder.Path() / out).string() +
                                                    " --size 405x720 --prefs " + Prefs().string(),
                                                "export XDG_STATE_HOME=" + folder.Path().string());
        ASSERT_EQ(result.status, 0) << result.Describe();
    }
    std::filesystem::path Prefs() const { return folder.Path() / "prefs.json"; }
    std::string Log(const std::string& out) const {
        return ReadFile(folder.Path() / out / "log.txt");
    }

    /// The usage events in the order written.
    std::vector<nlohmann::json> UsageEvents() const {
        std::vector<nlohmann::json> events;
        std::istringstream lines(ReadFile(folder.Path() / "tamboro" / "usage.jsonl"));
        for (std::string line; std::getline(lines, line);) {
            events.push_back(nlohmann::json::parse(line));
        }
        return events;
    }
    /// The names of the usage events that belong to the tour, in order.
    std::vector<std::string> TourEvents() const {
        std::vector<std::string> names;
        for (const nlohmann::json& event : UsageEvents()) {
            const std::string name = event.at("name");
            if (name.starts_with("Tutorial_Step_") || name.starts_with("tutorial_")) {
                names.push_back(name);
            }
        }
        return names;
    }
    bool SavedTourComplete() const {
        const auto prefs = nlohmann::json::parse(ReadFile(Prefs()));
        const auto record =
            nlohmann::json::parse(prefs.at("tamboro-player-data").get<std::string>());
        return record.at("isFtueComplete").get<bool>();
    }

    const TemporaryFolder folder;
};

TEST_F(TutorialScriptTest, AFirstRunWalksEveryStepWithNextAndTheFinishIsKept) {
    std::string walk = fmt::format("wait {}\n", kFirstCard);
    for (int step = 0; step < 5; ++step) {
        walk += Tap(kNextX, kButtonY[step]) + fmt::format("wait {}\n", kNextCard);
    }
    Run(walk, "first");

    EXPECT_EQ(TourEvents(),
              (std::vector<std::string>{"Tutorial_Step_1", "tutorial_begin", "Tutorial_Step_2",
                                        "Tutorial_Step_3", "Tutorial_Step_4", "Tutorial_Step_5",
                                        "tutorial_complete"}));
    EXPECT_TRUE(SavedTourComplete());

    Run(fmt::format("wait {}\n", kFirstCard) + Tap(kNextX, kButtonY[0]) + "wait 1\n", "second");
    EXPECT_EQ(Log("second").find("Tutorial_Step_"), std::string::npos)
        << "a player who finished the tour sees no hint";
    EXPECT_EQ(Log("second").find("tutorial_begin"), std::string::npos);
}

TEST_F(TutorialScriptTest, DismissAtStepTwoEndsTheTourForGood) {
    Run(fmt::format("wait {}\n", kFirstCard) + Tap(kNextX, kButtonY[0]) +
            fmt::format("wait {}\n", kNextCard) + Tap(kDismissX, kButtonY[1]) + "wait 1\n" +
            // Where step 3's Next would be: nothing is there any more.
            Tap(kNextX, kButtonY[2]) + "wait 1\n",
        "first");
    EXPECT_EQ(TourEvents(), (std::vector<std::string>{"Tutorial_Step_1", "tutorial_begin",
                                                      "Tutorial_Step_2", "tutorial_complete"}));
    EXPECT_TRUE(SavedTourComplete());

    Run(fmt::format("wait {}\n", kFirstCard), "second");
    EXPECT_EQ(Log("second").find("Tutorial_Step_"), std::string::npos);
    EXPECT_EQ(TourEvents().size(), 4u) << "the second run adds no tour event";
}

TEST_F(TutorialScriptTest, MainScreenActionsReachTheUsageFileAsOneBatchWhenPlayAlongOpens) {
    // During the tour's first step: its card leaves these buttons free.
    Run(fmt::format("wait {}\n", kFirstCard) + Tap(kLeftPillX, kActionY) + "wait 0.5\n" +
            Tap(kLeftPillX, kActionY) + "wait 0.3\n" + Tap(kRightPillX, kActionY) + "wait 2\n" +
            Tap(kLeftPillX, kPlayAlongY) + "wait 1\n",
        "run");

    std::vector<nlohmann::json> batches;
    for (const nlohmann::json& event : UsageEvents()) {
        if (event.at("name") == "select_item") {
            batches.push_back(event);
        }
    }
    ASSERT_EQ(batches.size(), 1u);
    const auto items =
        nlohmann::json::parse(batches[0].at("parameters").at("items").get<std::string>());
    ASSERT_TRUE(items.is_array());
    std::vector<std::string> kinds;
    for (const auto& item : items) {
        const std::string text = item.get<std::string>();
        kinds.push_back(text.substr(0, text.find_last_of('_')));
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"HEAR_IT", "HEAR_IT", "RESET", "TAMBORO"}))
        << items.dump();
}

} // namespace
} // namespace tamboro
