// The practice tools' controls in the whole app: the "Practice" rows of the settings popup
// and the tap-tempo button of the play-along screen.
#include "app/audio/sound_player.h"
#include "app/profile/practice_log.h"
#include "app/profile/settings_manager.h"
#include "app/screens/popup_menu_activator.h"
#include "app/screens/popup_state.h"
#include "app/screens/practice_popup_controller.h"
#include "app/screens/practice_section_manager.h"
#include "app/screens/tamboro_scene_activator.h"
#include "app/shell/global_logic_activator.h"
#include "app/ui/custom_button.h"
#include "tests/desktop/play_along_app.h"
#include "tests/support/app_test_kit.h"
#include "tests/support/temporary_folder.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace tamboro {
namespace {

using test_support::FindNamed;
using test_support::PlayAlongApp;

class PracticeControls : public ::testing::Test {
protected:
    PlayAlongApp app;

    SettingsManager& Settings() { return *SettingsManager::Instance(); }
    const platform::SceneObject& Named(const platform::SceneObject& root, const std::string& name) {
        const platform::SceneObject* found = FindNamed(root, name);
        if (found == nullptr) {
            throw std::runtime_error("no control " + name);
        }
        return *found;
    }
    PracticeSectionManager& Section() {
        return *PopupMenuActivator::Instance()
                    ->SettingsState->Object()
                    .GetComponentInChildren<PracticeSectionManager>();
    }
};

// Each step goes to the stored record at once and shows on its row, held within the range.
TEST_F(PracticeControls, StepsChangeTheStoredSettingsWithinTheirRanges) {
    app.OpenPlayAlong();
    app.Tap(Named(TamboroSceneActivator::Instance()->canvasRoot->Object(), "SettingsButton"));
    app.RunSeconds(0.5);
    PracticeSectionManager& section = Section();
    const auto& rows = PracticeSectionManager::Rows();
    ASSERT_EQ(section.values.size(), rows.size());
    const auto row = [&rows](std::string_view name) {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].name == name) {
                return i;
            }
        }
        throw std::runtime_error("no row " + std::string(name));
    };
    struct Case {
        std::string_view row;
        int steps;
        std::string shown;
    };
    const Case cases[] = {
        {"CountIn", 1, "1 bar"},        {"CountIn", 5, "2 bars"},
        {"SwingAmount", -20, "50 %"},   {"GapClick", 1, "Bars"},
        {"GapChance", 3, "60 %"},       {"TrainerStep", -5, "-1"},
        {"TrainerStep", 1, "+1"},       {"Latency", -40, "-150 ms"},
        {"Trainer", 1, "On"},           {"Microphone", 1, "On"},
        {"MicrophoneGain", 3, "+6 dB"}, {"MicrophoneThreshold", -1, "25 %"},
        {"MicrophoneLevel", 1, "Off"},  {"MidiLatency", 2, "+10 ms"},
        {"DrumKeys", 1, "F J K"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row) + " " + std::to_string(c.steps));
        for (int i = 0; i < std::abs(c.steps); ++i) {
            section.Step(row(c.row), c.steps > 0 ? 1 : -1);
        }
        EXPECT_EQ(section.values[row(c.row)]->Text(), c.shown);
    }
    const PracticeSettings& stored = Settings().Practice();
    EXPECT_EQ(stored.countInBars, 2);
    EXPECT_EQ(stored.swingPercent, 50);
    EXPECT_EQ(stored.Gap(), GapMode::pattern);
    EXPECT_EQ(stored.gapChancePercent, 60);
    EXPECT_EQ(stored.latencyOffsetMs, -150);
    EXPECT_TRUE(stored.trainerEnabled);
    EXPECT_EQ(stored.trainerStep, 1) << "the step skips 0 on its way through";
    EXPECT_TRUE(stored.microphoneOn);
    EXPECT_EQ(stored.microphoneGainDb, 6);
    EXPECT_EQ(stored.microphoneThresholdPercent, 25);
    EXPECT_EQ(stored.midiLatencyMs, 10);
}

// After calibrating, the proposed offset is a starting point: a step of the latency row
// moves it by 5 ms and stays, while the popup is still open.
TEST_F(PracticeControls, TheLatencyRowStepsFromTheProposalAfterCalibrating) {
    app.OpenPlayAlong();
    app.Tap(Named(TamboroSceneActivator::Instance()->canvasRoot->Object(), "SettingsButton"));
    app.RunSeconds(0.5);
    PracticeSectionManager& section = Section();
    SoundPlayer& player = *GlobalLogicActivator::Instance()->soundPlayer;
    section.CalibratePressed();
    ASSERT_TRUE(player.IsCalibrating());
    // A tap in the first frame after each click, while the eight clicks play.
    double lastClick = -1.0;
    while (player.IsCalibrating()) {
        app.RunFrames(1);
        const double click = std::floor(player.CalibrationBeat());
        if (click > lastClick && click < LatencyCalibration::kClicks) {
            lastClick = click;
            section.CalibratePressed();
        }
    }
    app.RunFrames(2);
    const std::int32_t proposed = Settings().Practice().latencyOffsetMs;
    ASSERT_NE(section.calibrateNote->Text().find("Proposed"), std::string::npos)
        << section.calibrateNote->Text();

    const auto& rows = PracticeSectionManager::Rows();
    const auto latency = static_cast<std::size_t>(
        std::find_if(rows.begin(), rows.end(), [](const auto& r) { return r.name == "Latency"; }) -
        rows.begin());
    section.Step(latency, 1);
    app.RunSeconds(0.5);
    EXPECT_EQ(Settings().Practice().latencyOffsetMs, proposed + 5);
    section.Step(latency, -1);
    section.Step(latency, -1);
    app.RunSeconds(0.5);
    EXPECT_EQ(Settings().Practice().latencyOffsetMs, proposed - 5);
}

// Four taps half a second apart set 120 and turn the spinner to it; the tempo is saved.
TEST_F(PracticeControls, TapTempoSetsTheTempo) {
    app.OpenPlayAlong();
    const platform::SceneObject& tap =
        Named(TamboroSceneActivator::Instance()->canvasRoot->Object(), "TapTempoButton");
    for (int i = 0; i < 4; ++i) {
        app.Tap(tap);
        app.RunFrames(28); // with the tap's two frames, 30 frames: half a second
    }
    EXPECT_EQ(Settings().GetMetroSpeed(), 120);
}

// The play-along screen's PRACTICE button opens the "Practice" popup, which reads the log
// each time it opens: a session that just ended is in it.
TEST_F(PracticeControls, ThePracticePopupShowsTheLogAsItStandsWhenItOpens) {
    const test_support::TemporaryFolder folder;
    PracticeLog log(folder.Path() / "practice.jsonl");
    app.OpenPlayAlong();
    GlobalLogicActivator::Instance()->soundPlayer->practiceLog = &log;
    TamboroSceneActivator& screen = *TamboroSceneActivator::Instance();
    app.Tap(screen.playButton->Object());
    app.RunSeconds(12.0);
    app.Tap(screen.playButton->Object()); // a session of more than ten seconds ends
    app.RunSeconds(0.5);

    app.Tap(Named(screen.canvasRoot->Object(), "PracticeButton"));
    app.RunSeconds(1.0);
    PopupState& popup = *PopupMenuActivator::Instance()->PracticeState;
    ASSERT_TRUE(popup.Object().ActiveSelf()) << "the popup is open";
    const std::string text =
        popup.Object().GetComponentInChildren<PracticePopupController>()->summary->Text();
    EXPECT_NE(text.find("Highest tempo:"), std::string::npos) << text;
    EXPECT_NE(text.find(Settings().CurrentVariationData()->SKU), std::string::npos) << text;
    GlobalLogicActivator::Instance()->soundPlayer->practiceLog = nullptr;
}

} // namespace
} // namespace tamboro
