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
#include "platform/canvas.h"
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
        if (const platform::StateMachine* look = section.switches[row(c.row)].Get()) {
            EXPECT_EQ(look->CurrentState(), look->StateAt(c.shown == "On" ? 0 : 1)) << "a switch";
        } else {
            EXPECT_EQ(section.values[row(c.row)]->Text(), c.shown);
        }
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

// Rows that only matter while another setting is on fold away under it, and come back
// in the frame it changes; an on/off setting is a switch that a tap on its row flips.
TEST_F(PracticeControls, DependentRowsFoldUnderTheSettingTheyDependOn) {
    app.OpenPlayAlong();
    app.Tap(Named(TamboroSceneActivator::Instance()->canvasRoot->Object(), "SettingsButton"));
    app.RunSeconds(0.5);
    PracticeSectionManager& section = Section();
    const auto& rows = PracticeSectionManager::Rows();
    const auto index = [&rows](std::string_view name) {
        return static_cast<std::size_t>(
            std::find_if(rows.begin(), rows.end(),
                         [name](const auto& r) { return r.name == name; }) -
            rows.begin());
    };
    const auto shown = [&](std::string_view name) {
        return section.rowObjects.at(index(name))->ActiveSelf();
    };
    EXPECT_FALSE(shown("SwingAmount")) << "Swing Beat is off";
    EXPECT_FALSE(shown("GapPlay"));
    EXPECT_FALSE(shown("GapDrums"));
    EXPECT_FALSE(shown("TrainerStart"));
    EXPECT_TRUE(shown("GapClick"));

    section.Step(index("GapClick"), 1); // Bars
    EXPECT_TRUE(shown("GapPlay"));
    EXPECT_TRUE(shown("GapMute"));
    EXPECT_FALSE(shown("GapChance"));
    EXPECT_TRUE(shown("GapDrums"));
    section.Step(index("GapClick"), 1); // Random
    EXPECT_FALSE(shown("GapPlay"));
    EXPECT_TRUE(shown("GapChance"));

    section.Flip(index("Trainer"));
    EXPECT_TRUE(Settings().Practice().trainerEnabled);
    EXPECT_TRUE(shown("TrainerStart"));
    EXPECT_TRUE(shown("TrainerAtTarget"));
    section.Flip(index("Trainer"));
    EXPECT_FALSE(Settings().Practice().trainerEnabled);
    EXPECT_FALSE(shown("TrainerTarget"));

    Settings().UpdateDrumSwing(); // the Swing Beat switch, on
    app.RunFrames(1);
    EXPECT_TRUE(shown("SwingAmount"));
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
        if (click > lastClick && click < LatencyCalibration::CLICKS) {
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
    const PracticePopupController& shown =
        *popup.Object().GetComponentInChildren<PracticePopupController>();
    const VariationData& variation = *Settings().CurrentVariationData();
    const std::string tempos = shown.tempoLabel->Text();
    EXPECT_NE(tempos.find(variation.variationName + "  "), std::string::npos)
        << "the groove by its name: " << tempos;
    EXPECT_NE(tempos.find(" BPM"), std::string::npos) << tempos;
    EXPECT_EQ(tempos.find(variation.SKU), std::string::npos) << "no code: " << tempos;
    EXPECT_EQ(shown.todayLabel->Text().back(), 's') << shown.todayLabel->Text();
    // Today is the chart's last column: its bar is the tallest and its minutes are shown.
    const std::size_t today = PRACTICE_CHART_DAYS - 1;
    EXPECT_FLOAT_EQ(shown.bars.at(today)->SizeDelta().y, shown.chartHeight);
    EXPECT_EQ(shown.valueLabels.at(today)->Text(), shown.todayLabel->Text());
    GlobalLogicActivator::Instance()->soundPlayer->practiceLog = nullptr;
}

} // namespace
} // namespace tamboro
