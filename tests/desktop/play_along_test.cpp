// The play-along screen, the popup menu and the settings panel in the whole app, on the
// script runner's 60 fps clock with offline audio in lockstep.

#include "app/audio/sound_player.h"
#include "app/profile/settings_manager.h"
#include "app/screens/popup_menu_activator.h"
#include "app/screens/settings_panel_manager.h"
#include "app/screens/tamboro_scene_activator.h"
#include "app/shell/global_logic_activator.h"
#include "app/spinners/spinner_scene_activator.h"
#include "app/ui/custom_button.h"
#include "tests/desktop/play_along_app.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace tamboro {
namespace {

using test_support::PlayAlongApp;

constexpr int kClick = 70;
constexpr int kAccent = 71;
constexpr double kRate = 48000.0;

bool IsClick(int key) {
    return key == kClick || key == kAccent;
}
bool IsDrum(int key) {
    return key >= 60 && key <= 63;
}

const platform::SceneObject* Find(const platform::SceneObject& root, const std::string& name) {
    if (root.Name() == name) {
        return &root;
    }
    for (const auto& child : root.Children()) {
        if (const platform::SceneObject* found = Find(*child, name)) {
            return found;
        }
    }
    return nullptr;
}

class PlayAlong : public ::testing::Test {
protected:
    PlayAlongApp app;

    TamboroSceneActivator& Screen() { return *TamboroSceneActivator::Instance(); }
    PopupMenuActivator& Popups() { return *PopupMenuActivator::Instance(); }
    SettingsManager& Settings() { return *SettingsManager::Instance(); }
    SoundPlayer& Player() { return *GlobalLogicActivator::Instance()->soundPlayer; }
    CustomButton& PlayButton() { return *Screen().playButton.Get(); }

    const platform::SceneObject& Control(const platform::SceneObject& root,
                                         const std::string& name) {
        const platform::SceneObject* found = Find(root, name);
        if (found == nullptr) {
            throw std::runtime_error("no control " + name);
        }
        return *found;
    }
    const platform::SceneObject& ScreenControl(const std::string& name) {
        return Control(Screen().canvasRoot->Object(), name);
    }
    const platform::SceneObject& PopupControl(const std::string& name) {
        return Control(Popups().canvasRoot->Object(), name);
    }
    float LineX() { return Screen().metronomeLine->OffsetMin().x; }
    std::vector<PopupState*> OpenPopups() {
        std::vector<PopupState*> open;
        for (PopupState* state :
             {Popups().SettingsState.Get(), Popups().HelpState.Get(), Popups().viewItState.Get()}) {
            if (state->Object().ActiveSelf()) {
                open.push_back(state);
            }
        }
        return open;
    }
    std::string Label(int slot, bool sticking) {
        VerticalBarController& line = *Screen().verticalLines.at(static_cast<std::size_t>(slot));
        const platform::Label& label = sticking ? *line.stickinglabel : *line.countlabel;
        return label.Object().ActiveSelf() ? label.Text() : "<hidden>";
    }
    bool LabelFlashing(int slot) {
        return Screen().verticalLines.at(static_cast<std::size_t>(slot))->animator->IsPlaying();
    }
};

TEST_F(PlayAlong, OpeningShowsTheTempoSpinnerAndTheBarOfTheCurrentPicks) {
    app.OpenPlayAlong();
    EXPECT_TRUE(Screen().canvasRoot->Object().ActiveInHierarchy());
    EXPECT_TRUE(Screen().canvasCamera->Object().ActiveInHierarchy());
    const SpinnerSceneActivator& spinners = *SpinnerSceneActivator::Instance();
    EXPECT_TRUE(spinners.bpmController->bpmSpinner->ActiveInHierarchy());
    EXPECT_FALSE(spinners.spinController->spinnerOne->Object().ActiveInHierarchy());
    const NoteController& notation = *Screen().noteController;
    EXPECT_TRUE(notation.Object().ActiveInHierarchy());
    const VariationData& variation = *Settings().CurrentVariationData();
    for (int quarter = 0; quarter < NoteController::panelCount; ++quarter) {
        const PlayFaceController* face =
            notation.playFaceControllers.at(static_cast<std::size_t>(quarter)).Get();
        ASSERT_NE(face, nullptr) << "quarter " << quarter;
        EXPECT_EQ(face->isOdd, quarter % 2 == 1) << "quarter " << quarter;
        EXPECT_EQ(face->spinnerType, variation.spinnerType) << "quarter " << quarter;
    }
    EXPECT_EQ(Screen().bpmRateLabel->Text(), "1/4");
    const std::vector<std::string> counting = {"1", "+", "+", "+", "2", "+", "+", "+"};
    for (int slot = 0; slot < 8; ++slot) {
        EXPECT_EQ(Label(slot, false), counting.at(static_cast<std::size_t>(slot)));
    }
}

TEST_F(PlayAlong, EighthClicksMoveTheLineClickByClickAndFlashTheCountOfEachClick) {
    Settings().UpdateMetroStyle(1);
    app.OpenPlayAlong();
    EXPECT_EQ(Screen().bpmRateLabel->Text(), "1/8");
    app.Tap(PlayButton().Object());
    std::set<float> seen;
    int lastCount = -1;
    int flashes = 0;
    // Two bars of eight clicks at 90 clicks per minute,
    // and the clock's beat from -1 to 0 at 45 beats per minute before them.
    for (int frame = 0; frame < 60 * 13 && flashes < 16; ++frame) {
        // What the screen reads in the next frame, before that frame's audio is rendered.
        const bool playing = Settings().IsTamboroPlaying();
        const int count = Settings().BpmTickCount();
        app.RunFrames(1);
        if (!playing) {
            continue;
        }
        ASSERT_FLOAT_EQ(LineX(), 74.0f * static_cast<float>(count)) << "frame " << frame;
        EXPECT_FLOAT_EQ(Screen().metronomeLine->OffsetMax().x, LineX() + 1.0f);
        seen.insert(LineX());
        if (count != lastCount) {
            EXPECT_TRUE(LabelFlashing(count * 2)) << "click " << count;
            ++flashes;
            lastCount = count;
        }
    }
    EXPECT_EQ(seen, (std::set<float>{0, 74, 148, 222, 296, 370, 444, 518}));
    EXPECT_EQ(flashes, 16);
}

TEST_F(PlayAlong, StickingReadsRightOrLeftHandedAcrossTheBarAndFollowsTheSetting) {
    Settings().UpdateCurrentVariation("SRV01"); // hi-hat on every sixteenth
    app.RunSeconds(1.0);
    Settings().UpdateDrumSticking();
    app.OpenPlayAlong();
    for (int slot = 0; slot < 16; ++slot) {
        EXPECT_EQ(Label(slot, true), slot % 2 == 0 ? "R" : "L") << "slot " << slot;
    }
    Settings().UpdateDrumStickingHand();
    for (int slot = 0; slot < 16; ++slot) {
        EXPECT_EQ(Label(slot, true), slot % 2 == 0 ? "L" : "R") << "slot " << slot;
    }
    Settings().UpdateDrumSticking();
    EXPECT_EQ(Label(0, false), "1");
    EXPECT_EQ(Label(0, true), "<hidden>");
}

TEST_F(PlayAlong, ChangingTheSubdivisionInTheSettingsChangesTheClickFromTheNextClick) {
    Settings().UpdateMetroStyle(1);
    app.OpenPlayAlong();
    const std::size_t first = app.Audio().Events().size();
    app.Tap(PlayButton().Object());
    app.RunSeconds(2.0);
    app.Tap(ScreenControl("SettingsButton"));
    app.RunSeconds(0.5);
    ASSERT_EQ(OpenPopups(), std::vector<PopupState*>{Popups().SettingsState.Get()});
    const std::size_t before = app.Audio().Events().size();
    const double changedAt = app.Engine().Time();
    app.Tap(PopupControl("Position2"));
    EXPECT_EQ(Screen().bpmRateLabel->Text(), "1/16");
    app.RunSeconds(3.0);

    std::vector<double> clicks;
    std::vector<double> velocities;
    for (std::size_t i = first; i < app.Audio().Events().size(); ++i) {
        const platform::NoteEvent& event = app.Audio().Events()[i];
        if (IsClick(event.key)) {
            clicks.push_back(static_cast<double>(event.sample) / kRate);
            velocities.push_back(event.velocity);
        }
    }
    // 90 clicks per minute before and after. The clock slows down where the rate changes
    // without a reset, so the click across the change comes on the next sixteenth of the
    // slower bar: later than one click, but never a click missed or doubled.
    std::size_t firstAfter = 0;
    while (firstAfter < clicks.size() && clicks[firstAfter] < changedAt) {
        ++firstAfter;
    }
    ASSERT_GT(firstAfter, 1U);
    ASSERT_LT(firstAfter + 2, clicks.size());
    for (std::size_t i = 1; i < clicks.size(); ++i) {
        if (i == firstAfter) {
            EXPECT_GT(clicks[i] - clicks[i - 1], 0.5 * 60.0 / 90.0);
            EXPECT_LT(clicks[i] - clicks[i - 1], 2.0 * 60.0 / 90.0);
        } else {
            EXPECT_NEAR(clicks[i] - clicks[i - 1], 60.0 / 90.0, 1e-3) << "click " << i;
        }
    }
    // From the next click on it is the sixteenth pattern, with its softer off-beat clicks.
    const auto softest = [&](std::size_t from, std::size_t to) {
        return *std::min_element(velocities.begin() + static_cast<std::ptrdiff_t>(from),
                                 velocities.begin() + static_cast<std::ptrdiff_t>(to));
    };
    EXPECT_GT(softest(0, firstAfter), softest(firstAfter, velocities.size()));
    EXPECT_LT(before, app.Audio().Events().size());
    EXPECT_FLOAT_EQ(Player().ModifiedBpm(), 90.0f / 4.0f);
}

TEST_F(PlayAlong, DrumSoundsOffSilencesTheDrumsWhileTheClickGoesOn) {
    app.OpenPlayAlong();
    app.Tap(PlayButton().Object());
    app.RunSeconds(2.0);
    app.Tap(ScreenControl("SettingsButton"));
    app.RunSeconds(0.5);
    const std::size_t before = app.Audio().Events().size();
    app.Tap(Control(PopupControl("DrumSounds"), "Toggle"));
    EXPECT_FALSE(Settings().IsDrumSoundEnabled());
    app.RunSeconds(4.0);
    int clicks = 0;
    for (std::size_t i = before; i < app.Audio().Events().size(); ++i) {
        const platform::NoteEvent& event = app.Audio().Events()[i];
        EXPECT_FALSE(IsDrum(event.key)) << "drum key " << event.key << " at " << event.sample;
        clicks += IsClick(event.key) ? 1 : 0;
    }
    EXPECT_GE(clicks, 5);
    EXPECT_TRUE(Player().IsPlayRequested());
}

TEST_F(PlayAlong, HomeWhilePlayingStopsShowsPlayClosesSettingsAndBringsBackTheSpinners) {
    app.OpenPlayAlong();
    app.Tap(PlayButton().Object());
    app.RunSeconds(1.5);
    ASSERT_TRUE(PlayButton().IsSelected());
    app.Tap(ScreenControl("SettingsButton"));
    app.RunSeconds(0.5);
    Screen().HomeHandler();
    EXPECT_FALSE(Player().IsPlayRequested());
    EXPECT_FALSE(PlayButton().IsSelected());
    app.RunSeconds(0.5);
    EXPECT_TRUE(OpenPopups().empty());
    EXPECT_FALSE(Screen().canvasRoot->Object().ActiveInHierarchy());
    EXPECT_FALSE(Screen().noteController->Object().ActiveInHierarchy());
    const SpinnerSceneActivator& spinners = *SpinnerSceneActivator::Instance();
    EXPECT_FALSE(spinners.bpmController->bpmSpinner->ActiveInHierarchy());
    EXPECT_TRUE(spinners.spinController->spinnerOne->Object().ActiveInHierarchy());
}

TEST_F(PlayAlong, TheSpaceKeyStartsAndStopsAndThePlayButtonFollows) {
    app.OpenPlayAlong();
    app.PressKey(platform::Key::Space);
    EXPECT_TRUE(Player().IsPlayRequested());
    EXPECT_TRUE(PlayButton().IsSelected());
    app.RunSeconds(1.0);
    app.PressKey(platform::Key::Space);
    EXPECT_FALSE(Player().IsPlayRequested());
    EXPECT_FALSE(PlayButton().IsSelected());
}

TEST_F(PlayAlong, ABurstOfTapsDuringSlidesLeavesOnePopupNoStuckButtonAndAnHonestPlayButton) {
    app.OpenPlayAlong();
    const platform::SceneObject& settings = ScreenControl("SettingsButton");
    const platform::SceneObject& play = PlayButton().Object();
    app.Tap(play);
    app.Tap(settings);                 // settings slides in
    app.Tap(PopupControl("Backdrop")); // and out again mid-slide
    app.Tap(settings);                 // opened again while closing
    Popups().HelpPressed(nullptr);     // help asked for while settings moves
    app.RunFrames(3);
    app.Tap(Control(Popups().HelpState->Object(), "Close"));
    Popups().SettingsPressed(nullptr);
    app.RunFrames(2);
    app.PressKey(platform::Key::Space); // stop
    app.Tap(play);                      // covered by the settings backdrop
    Screen().HomeHandler();             // home mid-animation
    Popups().HelpPressed(nullptr);
    app.RunFrames(1);
    Popups().SettingsPressed(nullptr);
    for (int frame = 0; frame < 90; ++frame) {
        app.RunFrames(1);
        ASSERT_LE(OpenPopups().size(), 1U) << "frame " << frame;
        ASSERT_EQ(PlayButton().IsSelected(), Player().IsPlayRequested()) << "frame " << frame;
    }
    EXPECT_FALSE(Control(Screen().canvasRoot->Object(), "SettingsButton")
                     .GetComponent<CustomButton>()
                     ->IsSelected());
    EXPECT_FALSE(Player().IsPlayRequested());
}

TEST_F(PlayAlong, TheRateLabelNamesTheSubdivisionOfEveryStyle) {
    app.OpenPlayAlong();
    for (const auto& [style, text] :
         {std::pair{0, "1/4"}, std::pair{1, "1/8"}, std::pair{2, "1/16"}, std::pair{7, "1/4"}}) {
        Screen().UpdateBpmRateLabel(style);
        EXPECT_EQ(Screen().bpmRateLabel->Text(), text) << "style " << style;
    }
}

TEST_F(PlayAlong, WithTheLineOffNoCountFlashesWhileTheNotesStillDo) {
    Settings().UpdateMetroLine();
    app.OpenPlayAlong();
    app.Tap(PlayButton().Object());
    int noteFlashes = 0;
    int last = -1;
    for (int frame = 0; frame < 240; ++frame) {
        app.RunFrames(1);
        EXPECT_FALSE(Screen().metronomeLine->Object().ActiveSelf()) << "frame " << frame;
        for (int slot = 0; slot < 16; ++slot) {
            ASSERT_FALSE(LabelFlashing(slot)) << "slot " << slot << " frame " << frame;
        }
        noteFlashes += Screen().CurrentTick() != last && Screen().CurrentTick() >= 0 ? 1 : 0;
        last = Screen().CurrentTick();
    }
    EXPECT_GT(noteFlashes, 4);
}

TEST_F(PlayAlong, WithNoteFlashOffAndStickingShownNothingFlashesButTheLineMoves) {
    Settings().UpdateCurrentVariation("SRV01");
    app.RunSeconds(1.0);
    Settings().UpdateDrumSticking();
    Settings().UpdateDrumFlash();
    app.OpenPlayAlong();
    app.Tap(PlayButton().Object());
    std::set<float> places;
    for (int frame = 0; frame < 240; ++frame) {
        app.RunFrames(1);
        EXPECT_EQ(Screen().CurrentTick(), -1);
        for (int slot = 0; slot < 16; ++slot) {
            ASSERT_FALSE(LabelFlashing(slot)) << "slot " << slot << " frame " << frame;
        }
        places.insert(LineX());
    }
    EXPECT_GE(places.size(), 3U);
}

TEST_F(PlayAlong, PlayStopPlayFlashesTheFirstSlotAndClickAgain) {
    app.OpenPlayAlong();
    for (int start = 0; start < 2; ++start) {
        app.Tap(PlayButton().Object());
        EXPECT_EQ(Screen().CurrentTick(), -1);
        // The lead-in beat's click is counted as the bar's fourth beat.
        EXPECT_EQ(Screen().CurrentMetroTick(), 3);
        EXPECT_TRUE(LabelFlashing(12));
        for (int frame = 0; frame < 120 && Screen().CurrentTick() < 0; ++frame) {
            app.RunFrames(1);
        }
        EXPECT_EQ(Screen().CurrentTick(), 0) << "start " << start;
        EXPECT_EQ(Screen().CurrentMetroTick(), 0) << "start " << start;
        EXPECT_TRUE(LabelFlashing(0));
        app.Tap(PlayButton().Object());
        EXPECT_FALSE(Player().IsPlayRequested());
        app.RunSeconds(0.3);
    }
}

TEST_F(PlayAlong, TheSettingsPanelOpensAtItsTopWithTheStoredSettings) {
    Settings().UpdateMetroStyle(1);
    Settings().UpdateDrumSound();
    app.OpenPlayAlong();
    app.Tap(ScreenControl("SettingsButton"));
    app.RunSeconds(0.5);
    SettingsPanelManager& panel =
        *Popups().SettingsState->Object().GetComponentInChildren<SettingsPanelManager>();
    const TamboroColours& colours = panel.metroSliderController->colours;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(panel.metroSliderController->labels.at(static_cast<std::size_t>(i))->Colour(),
                  i == 1 ? colours.yellow : colours.black)
            << "label " << i;
    }
    EXPECT_EQ(panel.metroSliderController->stateMachine->CurrentState(),
              panel.metroSliderController->stateMachine->StateAt(1));
    ToggleButtonController& drums = *panel.drumSoundController;
    EXPECT_EQ(drums.label->Text(), "Drum Sounds");
    EXPECT_FALSE(drums.isOn);
    EXPECT_EQ(drums.label->Colour(), colours.white50);
    EXPECT_EQ(panel.metroClickController->label->Colour(), colours.white);
    EXPECT_EQ(panel.metroClickController->stateMachine->CurrentState(),
              panel.metroClickController->stateMachine->StateAt(0));

    app.Tap(Control(PopupControl("DrumSounds"), "Toggle"));
    EXPECT_TRUE(drums.isOn);
    EXPECT_TRUE(Settings().IsDrumSoundEnabled());
    EXPECT_EQ(drums.label->Colour(), colours.white);

    panel.scrollRect->SetVerticalNormalizedPosition(0.0f);
    // The close button: the backdrop's middle lies under the panel, so a tap there would
    // leave the popup open and the next tap on the settings button would close it.
    app.Tap(PopupControl("Close"));
    app.RunSeconds(0.5);
    app.Tap(ScreenControl("SettingsButton"));
    app.RunSeconds(0.5);
    EXPECT_FLOAT_EQ(panel.scrollRect->VerticalNormalizedPosition(), 1.0f);
}

TEST_F(PlayAlong, AVariationWithoutStickingHidesTheStickingRowsAndShowsThemOff) {
    Settings().UpdateDrumSticking();
    Settings().UpdateDrumStickingHand();
    Settings().UpdateCurrentVariation("LTV02");
    app.RunSeconds(1.0);
    app.OpenPlayAlong();
    EXPECT_EQ(Label(0, false), "1") << "counting, as the variation has no sticking";
    app.Tap(ScreenControl("SettingsButton"));
    app.RunSeconds(0.5);
    SettingsPanelManager& panel =
        *Popups().SettingsState->Object().GetComponentInChildren<SettingsPanelManager>();
    for (ToggleButtonController* toggle :
         {panel.stickingController.Get(), panel.stickingHandController.Get()}) {
        EXPECT_FALSE(toggle->isOn) << toggle->label->Text();
        EXPECT_FALSE(toggle->Object().ActiveInHierarchy()) << toggle->label->Text();
    }
    EXPECT_TRUE(panel.swingBeatController->Object().ActiveInHierarchy());
}

TEST_F(PlayAlong, ShowStickingInThePanelRewritesTheLabelsAtOnce) {
    Settings().UpdateCurrentVariation("SRV01");
    app.RunSeconds(1.0);
    app.OpenPlayAlong();
    app.Tap(ScreenControl("SettingsButton"));
    app.RunSeconds(0.5);
    EXPECT_EQ(Label(1, false), "+");
    app.Tap(Control(PopupControl("ShowSticking"), "Toggle"));
    EXPECT_EQ(Label(1, true), "L");
    app.Tap(Control(PopupControl("LeftHanded"), "Toggle"));
    EXPECT_EQ(Label(1, true), "R");
    app.Tap(Control(PopupControl("ShowSticking"), "Toggle"));
    EXPECT_EQ(Label(1, false), "+");
}

// What is seen matches what is heard.
struct Timing {
    int clicksPerMinute;
    int style;
    bool swing = false;
};

void PrintTo(const Timing& timing, std::ostream* out) {
    *out << timing.clicksPerMinute << " clicks/min, rate " << timing.style
         << (timing.swing ? ", swing" : "");
}

// Where straight sixteenth `step` of a bar sounds, in sixteenths, when the off-beat eighth
// falls at `swing` of the beat: the sixteenths between move to the middle of their halves.
double SoundedStep(int step, double swing) {
    const int beat = step / 4;
    const double within[] = {0.0, swing / 2.0, swing, swing + (1.0 - swing) / 2.0};
    return 4.0 * (beat + within[step % 4]);
}

class FlashTiming : public ::testing::TestWithParam<Timing> {};

TEST_P(FlashTiming, EverySlotFlashesWithinOneFrameOfItsNotes) {
    const Timing timing = GetParam();
    PlayAlongApp app;
    SettingsManager& settings = *SettingsManager::Instance();
    settings.UpdateMetroSpeed(timing.clicksPerMinute);
    settings.UpdateMetroStyle(timing.style);
    if (settings.IsDrumSwingEnabled() != timing.swing) {
        settings.UpdateDrumSwing();
    }
    const double swing = timing.swing ? 2.0 / 3.0 : 0.5;
    app.OpenPlayAlong();
    TamboroSceneActivator& screen = *TamboroSceneActivator::Instance();
    const std::size_t firstEvent = app.Audio().Events().size();
    app.Tap(screen.playButton->Object());

    const int divider = timing.style == 1 ? 2 : timing.style == 2 ? 4 : 1;
    const double beatSeconds = 60.0 / (timing.clicksPerMinute / static_cast<double>(divider));
    const double sixteenth = beatSeconds / 4.0;
    struct Flash {
        double time;
        int slot;
    };
    std::vector<Flash> flashes;
    int last = -1;
    const int frames = static_cast<int>((10.0 * beatSeconds) * 60.0) + 2;
    for (int frame = 0; frame < frames && flashes.size() < 32; ++frame) {
        app.RunFrames(1);
        if (screen.CurrentTick() != last && screen.CurrentTick() >= 0) {
            // The frame was computed when the audio had run this far.
            flashes.push_back(
                {static_cast<double>(app.Engine().FrameCount() - 1) / 60.0, screen.CurrentTick()});
        }
        last = screen.CurrentTick();
    }
    ASSERT_EQ(flashes.size(), 32U);
    for (std::size_t i = 0; i < flashes.size(); ++i) {
        EXPECT_EQ(flashes[i].slot, static_cast<int>(i % 16)) << "flash " << i;
    }
    std::vector<const platform::NoteEvent*> notes;
    for (std::size_t i = firstEvent; i < app.Audio().Events().size(); ++i) {
        notes.push_back(&app.Audio().Events()[i]);
    }
    ASSERT_FALSE(notes.empty());
    // The first sound is the lead-in's accented click, one beat before the bar.
    EXPECT_EQ(notes.front()->key, kAccent);
    const double start = static_cast<double>(notes.front()->sample) / kRate + beatSeconds;
    int checked = 0;
    for (const platform::NoteEvent* note : notes) {
        const double at = static_cast<double>(note->sample) / kRate;
        if (at < start - 1e-4) {
            continue; // the lead-in
        }
        int step = 0;
        while (step < 32 && std::abs(start + SoundedStep(step, swing) * sixteenth - at) > 1e-4) {
            ++step;
        }
        if (step == 32) {
            EXPECT_GT(at, start + 7.9 * beatSeconds) << "key " << note->key << " off the grid";
            break;
        }
        const Flash& flash = flashes.at(static_cast<std::size_t>(step));
        EXPECT_EQ(flash.slot, step % 16);
        EXPECT_GE(flash.time - at, -1e-9) << "key " << note->key << " at step " << step;
        EXPECT_LE(flash.time - at, 1.0 / 60.0 + 1e-9) << "key " << note->key << " at step " << step;
        ++checked;
    }
    EXPECT_GE(checked, 8);
}

std::string TimingName(const ::testing::TestParamInfo<Timing>& info) {
    static constexpr const char* styles[] = {"Quarters", "Eighths", "Sixteenths"};
    return std::to_string(info.param.clicksPerMinute) + "Clicks" +
           styles[static_cast<std::size_t>(info.param.style)] + (info.param.swing ? "Swung" : "");
}

INSTANTIATE_TEST_SUITE_P(TempoAndSubdivision, FlashTiming,
                         ::testing::Values(Timing{60, 0}, Timing{60, 1}, Timing{60, 2},
                                           Timing{120, 0}, Timing{120, 1}, Timing{120, 2},
                                           Timing{200, 0}, Timing{200, 1}, Timing{200, 2},
                                           Timing{120, 0, true}, Timing{120, 1, true},
                                           Timing{120, 2, true}, Timing{200, 1, true}),
                         TimingName);

} // namespace
} // namespace tamboro
