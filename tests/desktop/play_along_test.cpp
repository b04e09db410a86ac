// The play-along screen, the popup menu and the settings panel in the whole app, on the
// script runner's 60 fps clock with offline audio in lockstep.

#include "app/audio/sound_player.h"
#include "app/model/picker_settings.h"
#include "app/profile/settings_manager.h"
#include "app/scenes/play_along_layout.h"
#include "app/screens/main_scene_activator.h"
#include "app/screens/playhead_controller.h"
#include "app/screens/popup_menu_activator.h"
#include "app/screens/settings_panel_manager.h"
#include "app/screens/tamboro_scene_activator.h"
#include "app/shell/global_logic_activator.h"
#include "app/spinners/spinner_scene_activator.h"
#include "app/ui/custom_button.h"
#include "tests/desktop/play_along_app.h"
#include "tests/support/app_test_kit.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <ostream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace tamboro {
namespace {

using test_support::FindNamed;
using test_support::PlayAlongApp;

// The note events carry keys, and these two are the metronome's: 71 for an accented click, such as
// the first of the lead-in, and 70 for a plain one. The tests tell clicks from drums by key alone.
constexpr int kClick = 70;
constexpr int kAccent = 71;
// Event positions are sample counts, so dividing by this gives seconds that can be compared with
// the engine's frame clock: sample 24000 lies at 0.5 s.
constexpr double kRate = 48000.0;

bool IsClick(int key) {
    return key == kClick || key == kAccent;
}
// The drums take keys 60 to 63, both ends included. The range must stay clear of the click keys,
// because several tests split one event list into clicks and drums with these two checks.
bool IsDrum(int key) {
    return key >= 60 && key <= 63;
}

// Drives the whole app through its singletons. The accessors look the instance up on each call and
// dereference it unchecked, so they depend on `app` having built the objects first.
class PlayAlong : public ::testing::Test {
protected:
    // googletest builds a new fixture for each test, so a setting flipped in one test does not
    // reach the next through this member.
    PlayAlongApp app;

    TamboroSceneActivator& Screen() { return *TamboroSceneActivator::Instance(); }
    PopupMenuActivator& Popups() { return *PopupMenuActivator::Instance(); }
    SettingsManager& Settings() { return *SettingsManager::Instance(); }
    SoundPlayer& Player() { return *GlobalLogicActivator::Instance()->soundPlayer; }
    CustomButton& PlayButton() { return *Screen().playButton.Get(); }

    // Looks a control up by name below `root` and throws when there is none, which fails the test
    // with the name in the message instead of dereferencing null. Calls can be nested to narrow
    // the search: the settings rows hold a child with the same name, "Toggle", so a test finds the
    // row first and the toggle inside it.
    const platform::SceneObject& Control(const platform::SceneObject& root,
                                         const std::string& name) {
        const platform::SceneObject* found = FindNamed(root, name);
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
    // The line's left edge in the canvas's units. A slot is 37 units wide, so eighth click 3
    // stands on slot 6 at 222.
    float LineX() { return Screen().metronomeLine->OffsetMin().x; }
    // Judges by the active flag alone, so a popup that is still sliding counts as open for as long
    // as its object is active. The result follows the order settings, help, view-it, which matters
    // when it is compared with a list.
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
    // Gives "<hidden>" for an inactive label, so that a label switched off can be told from one
    // that is shown with empty text, as the slot after a triplet is. A slot out of range throws
    // from `at`.
    std::string Label(int slot, bool sticking) {
        VerticalBarController& line = *Screen().verticalLines.at(static_cast<std::size_t>(slot));
        const platform::Label& label = sticking ? *line.stickinglabel : *line.countlabel;
        return label.Object().ActiveSelf() ? label.Text() : "<hidden>";
    }
    // Asks the slot's animator, which belongs to the slot and not to one of its two labels, so the
    // answer holds for counting and for sticking alike. It stays true for as long as the animation
    // runs, not just in the frame that began it.
    bool LabelFlashing(int slot) {
        return Screen().verticalLines.at(static_cast<std::size_t>(slot))->animator->IsPlaying();
    }
};

// Checks what the change of screen switches on and off together: canvas, camera, tempo spinner and
// notation come on, while the groove spinners go off. The rate label and the counting labels must
// already match the stored settings.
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
        // An assertion and not an expectation, because the next lines dereference the face.
        ASSERT_NE(face, nullptr) << "quarter " << quarter;
        // Quarters are numbered from 0 here, so the faces marked odd are the bar's second and
        // fourth.
        EXPECT_EQ(face->isOdd, quarter % 2 == 1) << "quarter " << quarter;
        EXPECT_EQ(face->spinnerType, variation.spinnerType) << "quarter " << quarter;
    }
    EXPECT_EQ(Screen().bpmRateLabel->Text(), "1/4");
    const std::vector<std::string> counting = {"1", "+", "+", "+", "2", "+", "+", "+"};
    for (int slot = 0; slot < 8; ++slot) {
        EXPECT_EQ(Label(slot, false), counting.at(static_cast<std::size_t>(slot)));
    }
}

// Steps one frame at a time and compares line, playhead and count chip with the click counter. The
// limit of 13 s leaves room for the 1.33 s lead-in and sixteen clicks of 0.67 s, 12 s in all; the
// loop ends sooner, at the sixteenth flash.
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
        // Has to be read before the frame runs. Read afterwards, it could already hold a click
        // from that frame's audio, which the screen has not drawn yet, and the comparison would
        // fail at each click's edge.
        const int count = Settings().BpmTickCount();
        app.RunFrames(1);
        if (!playing) {
            continue;
        }
        // Eighth clicks are two slots apart, hence 74 units a click: count 5 puts the line at 370.
        ASSERT_FLOAT_EQ(LineX(), 74.0f * static_cast<float>(count)) << "frame " << frame;
        EXPECT_FLOAT_EQ(Screen().metronomeLine->OffsetMax().x, LineX() + 1.0f);
        // The playhead in the notation stands on the click's slot, on its system.
        const PlayheadController& playhead = *Screen().playhead;
        ASSERT_EQ(playhead.Slot(), count * 2) << "frame " << frame;
        EXPECT_TRUE(playhead.column->ActiveInHierarchy());
        // The layout gives the slot's centre in pixels from the left edge, while the column sits
        // in world units from the middle of the screen. So half the reference width is taken off
        // before scaling.
        EXPECT_NEAR(playhead.column->LocalPosition().x,
                    (layout::play::SlotCentreX(count * 2) - layout::REFERENCE_WIDTH * 0.5f) *
                        layout::play::WORLD_PER_PIXEL,
                    1e-4f);
        seen.insert(LineX());
        // A flash is looked for just in the frame where the count changes. Starting from -1 makes
        // click 0 of the first bar count as a change, and the step from 7 back to 0 does the same
        // for the second bar.
        if (count != lastCount) {
            EXPECT_TRUE(LabelFlashing(count * 2)) << "click " << count;
            ++flashes;
            lastCount = count;
        }
    }
    // The set folds the two bars into eight places, so a line that stopped between slots or ran
    // past the last click would add a ninth.
    EXPECT_EQ(seen, (std::set<float>{0, 74, 148, 222, 296, 370, 444, 518}));
    EXPECT_EQ(flashes, 16);
}

// Reads the labels directly after each settings call with no frame in between, so the screen has
// to rewrite them within the call itself.
TEST_F(PlayAlong, StickingReadsRightOrLeftHandedAcrossTheBarAndFollowsTheSetting) {
    Settings().UpdateCurrentVariation("SRV05"); // hi-hat hand to hand, a hand moves to the snare
    app.RunSeconds(1.0);
    // This call flips the stored setting, it does not set it. The second call further down
    // therefore brings the counting back.
    Settings().UpdateDrumSticking();
    app.OpenPlayAlong();
    for (int slot = 0; slot < 16; ++slot) {
        EXPECT_EQ(Label(slot, true), slot % 2 == 0 ? "R" : "L") << "slot " << slot;
    }
    Settings().UpdateDrumStickingHand();
    for (int slot = 0; slot < 16; ++slot) {
        EXPECT_EQ(Label(slot, true), slot % 2 == 0 ? "L" : "R") << "slot " << slot;
    }
    // Back to counting: the count label returns and the sticking label is switched off, not merely
    // emptied.
    Settings().UpdateDrumSticking();
    EXPECT_EQ(Label(0, false), "1");
    EXPECT_EQ(Label(0, true), "<hidden>");
}

// One-handed sixteenths: the lead hand keeps the hi-hat, the other hand plays the backbeat
// with it.
TEST_F(PlayAlong, StickingOfAOneHandedGrooveGivesTheBackbeatToTheOtherHand) {
    Settings().UpdateCurrentVariation("SRV01");
    app.RunSeconds(1.0);
    Settings().UpdateDrumSticking();
    app.OpenPlayAlong();
    for (int slot = 0; slot < 16; ++slot) {
        // Slots 4 and 12 are beats 2 and 4, at four slots a beat. Both hands strike there, which
        // the label writes as "RL".
        const bool backbeat = slot == 4 || slot == 12;
        EXPECT_EQ(Label(slot, true), backbeat ? "RL" : "R") << "slot " << slot;
    }
}

// A bar of straight eighths and a triplet fill on 4: the fill counts "4 trip let" and its
// sticking alternates; with eighth clicks the line ticks the fill's thirds, flashing each
// count as it sounds, and the playhead stands on each triplet note.
TEST_F(PlayAlong, ATripletBeatCountsTripLetAndTheLineTicksItsThirds) {
    Settings().UpdateCurrentVariation("TFV01"); // straight rock, triplet fills on the odd list
    Settings().UpdateMetroStyle(1);
    app.RunSeconds(1.0);
    // The fourth spinner turned to the first fill.
    Settings().UpdateSpinnerIndexes(PickerSettings(0, 0, 0, 1));
    SpinnerSceneActivator::Instance()->SetupSpinners();
    GlobalLogicActivator::Instance()->LoadBeat(PickerSettings(0, 0, 0, 1));
    app.RunFrames(2);
    ASSERT_EQ(SpinnerSceneActivator::Instance()->CurrentSelection(), PickerSettings(0, 0, 0, 1));
    app.OpenPlayAlong();
    const std::vector<std::string> counting = {"1", "+", "+", "+", "2", "+",    "+",   "+",
                                               "3", "+", "+", "+", "4", "trip", "let", ""};
    for (int slot = 0; slot < 16; ++slot) {
        EXPECT_EQ(Label(slot, false), counting.at(static_cast<std::size_t>(slot))) << slot;
    }
    app.Tap(PlayButton().Object());
    std::set<float> seen;
    std::set<int> flashed;
    std::set<int> playheads;
    // At the variation's 80 clicks per minute: the lead-in beat and one bar, 7.5 s.
    for (int frame = 0; frame < 60 * 8; ++frame) {
        // The screen places the line from what it read before the frame's audio.
        const bool playing = Settings().IsTamboroPlaying();
        app.RunFrames(1);
        // Drops the lead-in frames. The lead-in is counted on the fourth beat's slots, and before
        // this straight first beat its second click stands on slot 14, at 518. That place is not
        // among the bar's expected ones and would spoil the set.
        if (!playing) {
            continue;
        }
        seen.insert(LineX());
        // The playhead works in whole slots although the line does not: the fill's second note
        // puts the line at slot 13.33 but the playhead on 13.
        playheads.insert(Screen().playhead->Slot());
        for (const int slot : {12, 13, 14}) {
            if (LabelFlashing(slot)) {
                flashed.insert(slot);
            }
        }
    }
    // Eighth clicks over beats 1 to 3, the fill's thirds on beat 4 (37 units a slot).
    const std::set<float> expected = {0,
                                      74,
                                      148,
                                      222,
                                      296,
                                      370,
                                      37.0f * 12.0f,
                                      37.0f * (12.0f + 4.0f / 3.0f),
                                      37.0f * (12.0f + 8.0f / 3.0f)};
    // The sizes must agree first, since the loop below walks both sets together and would run past
    // the end of the shorter one. Both are sorted, so places pair up from left to right; the
    // fill's are 444, 493.33 and 542.67.
    ASSERT_EQ(seen.size(), expected.size()) << ::testing::PrintToString(seen);
    auto want = expected.begin();
    for (const float x : seen) {
        EXPECT_NEAR(x, *want++, 1e-3f);
    }
    EXPECT_EQ(flashed, (std::set<int>{12, 13, 14}));
    EXPECT_TRUE(playheads.contains(13) && playheads.contains(14));
    EXPECT_FALSE(playheads.contains(15)) << "a triplet has no fourth slot";
    app.Tap(PlayButton().Object());
    Settings().UpdateDrumSticking();
    for (int slot = 12; slot < 15; ++slot) {
        EXPECT_EQ(Label(slot, true), slot == 13 ? "L" : "R") << "slot " << slot;
    }
    // Empty and not "<hidden>": the label is still active, it just has no text.
    EXPECT_EQ(Label(15, true), "") << "no fourth slot";
}

// Records each click from the start of play and looks at the gaps between neighbours, on both
// sides of the moment when the subdivision was changed with the music running.
TEST_F(PlayAlong, ChangingTheSubdivisionInTheSettingsChangesTheClickFromTheNextClick) {
    Settings().UpdateMetroStyle(1);
    app.OpenPlayAlong();
    // Events are kept from the app's start, so the index of the first one that belongs to this
    // test is remembered before play is pressed.
    const std::size_t first = app.Audio().Events().size();
    app.Tap(PlayButton().Object());
    app.RunSeconds(2.0);
    app.Tap(ScreenControl("SettingsButton"));
    app.RunSeconds(0.5);
    ASSERT_EQ(OpenPopups(), std::vector<PopupState*>{Popups().SettingsState.Get()});
    const std::size_t before = app.Audio().Events().size();
    const double changedAt = app.Engine().Time();
    app.Tap(PopupControl("Position2"));
    // Read with no further frames run after the tap, so the label has to follow the setting at
    // once while the sound follows at the next click.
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
    // Finds the first click at or after the change. The gap that ends at this click spans both
    // rates and is judged by its own bounds below.
    while (firstAfter < clicks.size() && clicks[firstAfter] < changedAt) {
        ++firstAfter;
    }
    // At least two clicks before the change and three from it on are required, so that there are
    // ordinary gaps on both sides and neither range given to `softest` is empty.
    ASSERT_GT(firstAfter, 1U);
    ASSERT_LT(firstAfter + 2, clicks.size());
    for (std::size_t i = 1; i < clicks.size(); ++i) {
        if (i == firstAfter) {
            // The normal gap is 0.667 s. Half of it, 0.333 s, would point to a doubled click and
            // twice of it, 1.333 s, to a missed one.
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
    // The player runs on quarter-note beats: 90 sixteenth clicks a minute make 22.5 beats a
    // minute.
    EXPECT_FLOAT_EQ(Player().ModifiedBpm(), 90.0f / 4.0f);
}

// The switch has to act on a beat that is already sounding, without stopping it.
TEST_F(PlayAlong, DrumSoundsOffSilencesTheDrumsWhileTheClickGoesOn) {
    app.OpenPlayAlong();
    app.Tap(PlayButton().Object());
    app.RunSeconds(2.0);
    app.Tap(ScreenControl("SettingsButton"));
    app.RunSeconds(0.5);
    // Taken immediately before the tap, so a drum that still sounds while the tap is being handled
    // fails the test as well.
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
    // Four seconds at 90 clicks a minute hold about six clicks. Asking for five leaves room for
    // where the window happens to begin and still shows that the metronome went on.
    EXPECT_GE(clicks, 5);
    EXPECT_TRUE(Player().IsPlayRequested());
}

// Leaves the screen with both the music and a popup open. The stop and the button are checked
// before another frame runs; the popup and the windows are checked after half a second, which
// gives their animations time to end.
TEST_F(PlayAlong, HomeWhilePlayingStopsShowsPlayClosesSettingsAndBringsBackTheSpinners) {
    app.OpenPlayAlong();
    app.Tap(PlayButton().Object());
    app.RunSeconds(1.5);
    ASSERT_TRUE(PlayButton().IsSelected());
    app.Tap(ScreenControl("SettingsButton"));
    app.RunSeconds(0.5);
    // Called directly, because the open settings popup lies over the screen and could take a tap
    // meant for the home button.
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

// The key and the button must share one state: after each press the player's request and the
// button's look have to agree with no time given for them to catch up.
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

// Sends requests faster than the slides can finish and then watches every frame of the next 1.5 s,
// so a state that is wrong for a single frame is caught too. The screen may end with any one popup
// or none, but not with two.
TEST_F(PlayAlong, ABurstOfTapsDuringSlidesLeavesOnePopupNoStuckButtonAndAnHonestPlayButton) {
    app.OpenPlayAlong();
    const platform::SceneObject& settings = ScreenControl("SettingsButton");
    const platform::SceneObject& play = PlayButton().Object();
    app.Tap(play);
    app.Tap(settings);                 // settings slides in
    app.Tap(PopupControl("Backdrop")); // and out again mid-slide
    app.Tap(settings);                 // opened again while closing
    // The handler is called without a sender and without a tap, so the request arrives whatever
    // lies over the screen at that moment.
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
    // Both rules are assertions, so the run stops at the first frame that breaks one and names it.
    // Later frames would only repeat the same failure.
    for (int frame = 0; frame < 90; ++frame) {
        app.RunFrames(1);
        ASSERT_LE(OpenPopups().size(), 1U) << "frame " << frame;
        ASSERT_EQ(PlayButton().IsSelected(), Player().IsPlayRequested()) << "frame " << frame;
    }
    // A popup button that was pressed while its popup was still moving must not stay drawn as
    // selected.
    EXPECT_FALSE(Control(Screen().canvasRoot->Object(), "SettingsButton")
                     .GetComponent<CustomButton>()
                     ->IsSelected());
    EXPECT_FALSE(Player().IsPlayRequested());
}

// Style 7 stands for a value outside the three known ones; it must read as quarters, as style 0
// does.
TEST_F(PlayAlong, TheRateLabelNamesTheSubdivisionOfEveryStyle) {
    app.OpenPlayAlong();
    for (const auto& [style, text] :
         {std::pair{0, "1/4"}, std::pair{1, "1/8"}, std::pair{2, "1/16"}, std::pair{7, "1/4"}}) {
        Screen().UpdateBpmRateLabel(style);
        EXPECT_EQ(Screen().bpmRateLabel->Text(), text) << "style " << style;
    }
}

// The line's setting governs the count chips as well as the line itself, while the flashes of the
// notation go on. The two are watched side by side over 4 s.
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
        // Counts a change to a real slot. `last` is updated even when the tick is -1, so the same
        // slot is counted again after a pause with nothing lit.
        noteFlashes += Screen().CurrentTick() != last && Screen().CurrentTick() >= 0 ? 1 : 0;
        last = Screen().CurrentTick();
    }
    EXPECT_GT(noteFlashes, 4);
}

// The reverse of the test before it: the tick has to stay at -1 in each frame, which is how the
// screen reports that no slot is lit, and the sticking labels must stay still, yet the line must
// reach at least three places.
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

// The second round shows that stopping clears what was remembered of the last slot and click. If
// it did not, slot 0 or the lead-in's click could look unchanged on the new start and not flash.
TEST_F(PlayAlong, PlayStopPlayFlashesTheFirstSlotAndClickAgain) {
    app.OpenPlayAlong();
    for (int start = 0; start < 2; ++start) {
        app.Tap(PlayButton().Object());
        EXPECT_EQ(Screen().CurrentTick(), -1);
        // The lead-in beat's click is counted as the bar's fourth beat.
        EXPECT_EQ(Screen().CurrentMetroTick(), 3);
        // Quarter click 3 belongs to slot 12, as each beat has four slots.
        EXPECT_TRUE(LabelFlashing(12));
        // The lead-in beat lasts 40 frames at 90 a minute. The limit of 120 just keeps the loop
        // finite if the bar does not start.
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

// Both settings are changed before the panel is first opened, so the controls must take their
// state from what is stored and not from a tap.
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
    // The colours alone could be right while the slider rests elsewhere, so the state machine's
    // position is compared as well.
    EXPECT_EQ(panel.metroSliderController->stateMachine->CurrentState(),
              panel.metroSliderController->stateMachine->StateAt(1));
    ToggleButtonController& drums = *panel.drumSoundController;
    EXPECT_EQ(drums.label->Text(), "Drum Sounds");
    EXPECT_FALSE(drums.isOn);
    // An off toggle is recognised by its half-transparent label; the metronome's click toggle
    // below is the one left on, with a plain white label.
    EXPECT_EQ(drums.label->Colour(), colours.white50);
    EXPECT_EQ(panel.metroClickController->label->Colour(), colours.white);
    EXPECT_EQ(panel.metroClickController->stateMachine->CurrentState(),
              panel.metroClickController->stateMachine->StateAt(0));

    app.Tap(Control(PopupControl("DrumSounds"), "Toggle"));
    EXPECT_TRUE(drums.isOn);
    EXPECT_TRUE(Settings().IsDrumSoundEnabled());
    EXPECT_EQ(drums.label->Colour(), colours.white);

    // Scrolls to the bottom, which is 0, so that finding 1 after reopening proves the panel was
    // put back to its top and had not simply stayed there.
    panel.scrollRect->SetVerticalNormalizedPosition(0.0f);
    // The close button: the backdrop's middle lies under the panel, so a tap there would
    // leave the popup open and the next tap on the settings button would close it.
    app.Tap(PopupControl("Close"));
    app.RunSeconds(0.5);
    app.Tap(ScreenControl("SettingsButton"));
    app.RunSeconds(0.5);
    EXPECT_FLOAT_EQ(panel.scrollRect->VerticalNormalizedPosition(), 1.0f);
}

// The stored settings ask for sticking and for the left hand, yet the variation has none to show.
// The screen has to fall back to counting, and the rows must be both hidden and off.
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
    EXPECT_FALSE(panel.stickingHeading->ActiveSelf()) << "the group's sub-header goes too";
    // The swing row belongs to another group and must stay, so hiding has to be limited to the
    // sticking rows.
    EXPECT_TRUE(panel.swingBeatController->Object().ActiveInHierarchy());
}

// Slot 1 is the telling one: it reads "+" when counting, "L" for a right-handed player and "R" for
// a left-handed one, so each of the three taps shows in the same label.
TEST_F(PlayAlong, ShowStickingInThePanelRewritesTheLabelsAtOnce) {
    Settings().UpdateCurrentVariation("SRV05");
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

// Play pressed while the main screen is still leaving waits for the bar's notation, then
// starts; pressed twice there it starts nothing. No flash ever looks for a face not drawn.
TEST_F(PlayAlong, PlayDuringTheMainScreensExitStartsWhenTheBarIsDrawn) {
    for (const int presses : {1, 2}) {
        // The second round needs the main screen again, and half a second for it to come back
        // before it is left once more.
        if (presses == 2) {
            Screen().HomeHandler();
            app.RunSeconds(0.5);
        }
        // Made anew in each round, so an error logged in the first is not charged to the second.
        platform::LogCapture capture;
        MainSceneActivator::Instance()->TamboroHandler();
        // Two frames leave the main screen still on its way out, which is the state under test:
        // the script test allows that exit up to 30 frames.
        app.RunFrames(2);
        for (int press = 0; press < presses; ++press) {
            app.PressKey(platform::Key::Space);
        }
        EXPECT_EQ(Screen().IsStartPending(), presses == 1) << presses;
        EXPECT_FALSE(Player().IsPlayRequested()) << presses;
        // A start that is waiting already shows on the button, although the player has not been
        // asked to play. The second press has to take back both the wait and the look.
        EXPECT_EQ(PlayButton().IsSelected(), presses == 1) << presses;
        app.RunSeconds(0.4);
        EXPECT_EQ(Player().IsPlayRequested(), presses == 1) << presses;
        EXPECT_FALSE(Screen().IsStartPending());
        app.RunSeconds(2.0);
        // Two seconds are enough to pass the lead-in, so a real slot must be lit after one press.
        // After two presses the tick must still be -1.
        EXPECT_EQ(Screen().CurrentTick() >= 0, presses == 1) << presses;
        EXPECT_FALSE(capture.Contains(platform::LogLevel::Error, "no face for tick")) << presses;
        // Stops the first round's music, so that the second begins from a stopped player.
        if (Player().IsPlayRequested()) {
            app.Tap(PlayButton().Object());
        }
    }
}

// With the music stopped no click arrives to redraw the line, so the setting itself has to make
// the screen hide it and bring it back within one frame.
TEST_F(PlayAlong, TurningTheLineOffWhileStoppedHidesItAtOnce) {
    app.OpenPlayAlong();
    app.Tap(PlayButton().Object());
    app.RunSeconds(2.0);
    app.Tap(PlayButton().Object());
    app.RunFrames(1);
    ASSERT_TRUE(Screen().metronomeLine->Object().ActiveSelf());
    Settings().UpdateMetroLine();
    app.RunFrames(1);
    EXPECT_FALSE(Screen().metronomeLine->Object().ActiveSelf());
    Settings().UpdateMetroLine();
    app.RunFrames(1);
    EXPECT_TRUE(Screen().metronomeLine->Object().ActiveSelf()) << "back where it stood";
}

// Eighth-note hi-hats leave every odd slot without a stroke: its sticking label is empty
// and its chip must never blink.
TEST_F(PlayAlong, OnlyStickingLabelsWithTextFlash) {
    Settings().UpdateDrumSticking();
    app.OpenPlayAlong();
    // Gathered before play starts, from the labels as drawn, so the test does not depend on which
    // groove is selected beyond slots 1 and 3 being empty.
    std::set<int> empty;
    for (int slot = 0; slot < 16; ++slot) {
        if (Label(slot, true).empty()) {
            empty.insert(slot);
        }
    }
    ASSERT_TRUE(empty.contains(1) && empty.contains(3)) << "eighth-note hi-hats";
    app.Tap(PlayButton().Object());
    std::set<int> flashed;
    for (int frame = 0; frame < 60 * 8; ++frame) {
        app.RunFrames(1);
        for (int slot = 0; slot < 16; ++slot) {
            if (LabelFlashing(slot)) {
                flashed.insert(slot);
                ASSERT_FALSE(empty.contains(slot)) << "slot " << slot << " frame " << frame;
            }
        }
    }
    // No empty slot can have got into the set, so equal sizes mean that each label with text
    // blinked at least once. Eight seconds cover the lead-in and more than a whole bar.
    EXPECT_EQ(flashed.size(), 16U - empty.size());
}

// The tempo drum counts clicks per minute: the label names the note that clicks and, when
// that is not the quarter, the quarter-note tempo.
TEST_F(PlayAlong, TheTempoLabelNamesTheClickingNoteAndTheQuarterTempo) {
    // An odd tempo is chosen so that both divisions leave a fraction: 85 / 2 = 42.5 and 85 / 4 =
    // 21.25. The 84 further down gives 84 / 4 = 21, which must be written without decimals.
    Settings().UpdateMetroSpeed(85);
    app.OpenPlayAlong();
    for (const auto& [style, note, quarter] :
         {std::tuple{0, "\u2669 =", ""}, std::tuple{1, "\u266a =", "\u2669 = 42.5"},
          std::tuple{2, "\u266c =", "\u2669 = 21.25"}}) {
        Settings().UpdateMetroStyle(style);
        app.RunFrames(1);
        EXPECT_EQ(Screen().clickNoteLabel->Text(), note) << "style " << style;
        EXPECT_EQ(Screen().quarterTempoLabel->Text(), quarter) << "style " << style;
    }
    // The loop ended on sixteenth clicks, and that style still holds here.
    Settings().UpdateMetroSpeed(84);
    app.RunFrames(1);
    EXPECT_EQ(Screen().quarterTempoLabel->Text(), "\u2669 = 21");
}

// The beat from the start to the bar is a count-in: the clicks of the rate sound in it, the
// first accented; the line and the count labels count it as the bar's fourth beat, each
// chip in its click's frame; the status line says so. Nothing of the bar flashes yet.
class LeadIn : public PlayAlong, public ::testing::WithParamInterface<int> {};

// Collects what the screen counted and what the audio played as two separate lists, then pairs
// them click by click.
TEST_P(LeadIn, TheBeatBeforeTheBarClicksAndIsCounted) {
    const int style = GetParam();
    const int clicks = style == 1 ? 2 : style == 2 ? 4 : 1;
    // Slots from one click to the next: 4 for quarters, 2 for eighths, 1 for sixteenths.
    const int multiplier = 4 / clicks;
    Settings().UpdateMetroStyle(style);
    app.OpenPlayAlong();
    const platform::Label& status =
        *ScreenControl("PracticeStatus").GetComponent<platform::Label>();
    const std::size_t firstEvent = app.Audio().Events().size();
    Screen().PlayKeyPressed();
    struct Count {
        double time;
        int slot;
    };
    std::vector<Count> counted;
    int last = -1;
    while (!Settings().IsTamboroPlaying()) {
        app.RunFrames(1);
        // A fatal assertion leaves the function, so this is also what ends the loop if the bar
        // fails to start. It counts frames from the start of the engine, a minute's worth.
        ASSERT_LT(app.Engine().FrameCount(), 60 * 60) << "the bar never starts";
        // Asked a second time because the bar may have begun during the frame just run. That frame
        // belongs to the bar, and the lead-in's rules below do not hold in it.
        if (Settings().IsTamboroPlaying()) {
            break;
        }
        EXPECT_EQ(Screen().CurrentTick(), -1);
        EXPECT_EQ(status.Text(), "count-in 4");
        if (Screen().CurrentMetroTick() != last) {
            last = Screen().CurrentMetroTick();
            // The counter goes on in the bar's own numbers: with eighths the lead-in is clicks 6
            // and 7, which gives slots 12 and 14.
            const int slot = last * multiplier;
            // The frame count has already moved on, so one is taken off to get the time at which
            // the frame just drawn was computed.
            counted.push_back({static_cast<double>(app.Engine().FrameCount() - 1) / 60.0, slot});
            EXPECT_TRUE(LabelFlashing(slot)) << "slot " << slot;
            EXPECT_FLOAT_EQ(LineX(), TamboroSceneActivator::tickSpace * static_cast<float>(slot));
        }
    }
    app.RunFrames(3); // the bar's first notes
    std::vector<const platform::NoteEvent*> leadIn;
    for (std::size_t i = firstEvent; i < app.Audio().Events().size(); ++i) {
        const platform::NoteEvent& event = app.Audio().Events()[i];
        // The first drum marks the bar. This relies on it being listed ahead of the bar's own
        // first click, which would otherwise be taken for one more lead-in click and upset the
        // count below.
        if (IsDrum(event.key)) {
            break;
        }
        leadIn.push_back(&event);
    }
    ASSERT_EQ(leadIn.size(), static_cast<std::size_t>(clicks));
    ASSERT_EQ(counted.size(), static_cast<std::size_t>(clicks));
    for (int i = 0; i < clicks; ++i) {
        const platform::NoteEvent& click = *leadIn[static_cast<std::size_t>(i)];
        EXPECT_EQ(click.key, i == 0 ? kAccent : kClick) << "click " << i;
        const double at = static_cast<double>(click.sample) / kRate;
        const Count& count = counted[static_cast<std::size_t>(i)];
        EXPECT_EQ(count.slot, 12 + i * multiplier);
        // The picture may follow the sound by up to one frame but must not come before it. The
        // tiny margin takes up floating-point rounding.
        EXPECT_GE(count.time - at, -1e-9) << "click " << i;
        EXPECT_LE(count.time - at, 1.0 / 60.0 + 1e-9) << "click " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryRate, LeadIn, ::testing::Values(0, 1, 2),
                         [](const ::testing::TestParamInfo<int>& rate) {
                             return std::string(rate.param == 0   ? "Quarters"
                                                : rate.param == 1 ? "Eighths"
                                                                  : "Sixteenths");
                         });

// The lead-in beat clicks the bar's first beat on that beat's grid, so that it counts in the
// feel that follows, and is counted on the fourth beat's slots: before a triplet beat its
// subdivided clicks fall at exact thirds and count "4 trip let"; before a straight beat they
// stay straight even when the bar's fourth beat is a triplet fill. Until the bar starts the
// fourth beat's labels count what clicks; then they count the bar again.
struct LeadInGridCase {
    // Becomes part of the test's name, so it has to be unique and made of letters and digits.
    std::string name;
    std::string sku;
    PickerSettings picks;
    int style;                             // 0 quarter, 1 eighth, 2 sixteenth clicks
    // Must not be empty, since the first click is the origin for the rest. 1/3 means a third of a
    // beat after it.
    std::vector<double> clicks;            // each lead-in click, as a fraction of the beat
    std::vector<int> slots;                // the slot each click is counted on
    std::vector<std::string> leadInCounts; // labels of slots 12-15 during the lead-in
    std::vector<std::string> barCounts;    // labels of slots 12-15 once the bar plays
};

// googletest picks this up by its name and argument types, and a failing case is then reported by
// name and not as raw bytes.
void PrintTo(const LeadInGridCase& c, std::ostream* os) {
    *os << c.name;
}

class LeadInGrid : public PlayAlong, public ::testing::WithParamInterface<LeadInGridCase> {};

TEST_P(LeadInGrid, TheLeadInClicksAndCountsTheFirstBeatsGrid) {
    const LeadInGridCase& c = GetParam();
    Settings().UpdateCurrentVariation(c.sku);
    Settings().UpdateMetroStyle(c.style);
    app.RunSeconds(1.0);
    // The picks are set after the variation has had a second to go through, and the assertion
    // below confirms that they are still the ones in force when the screen opens.
    Settings().UpdateSpinnerIndexes(c.picks);
    SpinnerSceneActivator::Instance()->SetupSpinners();
    GlobalLogicActivator::Instance()->LoadBeat(c.picks);
    app.RunFrames(2);
    ASSERT_EQ(SpinnerSceneActivator::Instance()->CurrentSelection(), c.picks);
    app.OpenPlayAlong();
    const std::size_t firstEvent = app.Audio().Events().size();
    Screen().PlayKeyPressed();
    std::vector<int> counted;
    std::vector<float> places;
    // Not a place the line can take, so the first place seen counts as new.
    float lastX = -1.0f;
    while (!Settings().IsTamboroPlaying()) {
        app.RunFrames(1);
        ASSERT_LT(app.Engine().FrameCount(), 60 * 60) << "the bar never starts";
        if (Settings().IsTamboroPlaying()) {
            break;
        }
        for (int slot = 12; slot < 16; ++slot) {
            EXPECT_EQ(Label(slot, false), c.leadInCounts.at(static_cast<std::size_t>(slot - 12)))
                << "slot " << slot;
        }
        // A move of the line is taken as a new click. Unlike the click counter this also works for
        // triplets, whose clicks do not fall on whole slots.
        if (LineX() != lastX) {
            lastX = LineX();
            places.push_back(lastX);
            int flashing = -1;
            for (int slot = 12; slot < 16; ++slot) {
                // The highest flashing slot wins. An earlier chip may still be playing its
                // animation, and as the lead-in counts upwards, the highest is the newest. If none
                // flashes, -1 is recorded and the comparison with the expected slots fails.
                flashing = LabelFlashing(slot) ? slot : flashing;
            }
            counted.push_back(flashing);
        }
    }
    app.RunFrames(3); // the bar's first notes
    for (int slot = 12; slot < 16; ++slot) {
        EXPECT_EQ(Label(slot, false), c.barCounts.at(static_cast<std::size_t>(slot - 12)))
            << "slot " << slot;
    }
    std::vector<std::int64_t> leadIn;
    std::int64_t barStart = -1;
    for (std::size_t i = firstEvent; i < app.Audio().Events().size(); ++i) {
        const platform::NoteEvent& event = app.Audio().Events()[i];
        if (IsDrum(event.key)) {
            barStart = event.sample;
            break;
        }
        leadIn.push_back(event.sample);
    }
    ASSERT_EQ(leadIn.size(), c.clicks.size());
    ASSERT_GE(barStart, 0);
    // The beat's length is measured from the recording, from the first click to the bar's first
    // drum, so the cases need not know each variation's tempo.
    const auto beat = static_cast<double>(barStart - leadIn.front());
    for (std::size_t i = 0; i < c.clicks.size(); ++i) {
        const double exact = static_cast<double>(leadIn.front()) + c.clicks[i] * beat;
        // One sample of leeway covers rounding to whole samples. With a beat of 48000 samples, a
        // click at a third must lie within one sample of 16000.
        EXPECT_LE(std::abs(static_cast<double>(leadIn[i]) - exact), 1.0) << "click " << i;
    }
    EXPECT_EQ(counted, c.slots);
    ASSERT_EQ(places.size(), c.clicks.size());
    for (std::size_t i = 0; i < places.size(); ++i) {
        // The line stands at the true place in time and not on the chip's slot: a click at a third
        // is drawn at 12 + 4/3 = 13.33 slots, while the chip that flashes is slot 13.
        const float x =
            TamboroSceneActivator::tickSpace * (12.0f + 4.0f * static_cast<float>(c.clicks[i]));
        EXPECT_NEAR(places[i], x, 1e-3f) << "click " << i;
    }
}

// The last text is empty because a triplet fills three of the beat's four slots.
const std::vector<std::string> TRIPLET_FOURTH = {"4", "trip", "let", ""};
const std::vector<std::string> STRAIGHT_FOURTH = {"4", "+", "+", "+"};

// Before a triplet beat, eighth and sixteenth clicks expect the same three clicks, as a beat of
// thirds is not divided further. In the TFV01 cases the lead-in's labels differ from the bar's, so
// they show that the labels are rewritten when the bar starts.
INSTANTIATE_TEST_SUITE_P(
    FirstBeats, LeadInGrid,
    ::testing::Values(LeadInGridCase{"TripletBeatAtQuarterClicks",
                                     "BSV01",
                                     PickerSettings(0, 0, 0, 0),
                                     0,
                                     {0.0},
                                     {12},
                                     TRIPLET_FOURTH,
                                     TRIPLET_FOURTH},
                      LeadInGridCase{"TripletBeatAtEighthClicks",
                                     "BSV01",
                                     PickerSettings(0, 0, 0, 0),
                                     1,
                                     {0.0, 1.0 / 3.0, 2.0 / 3.0},
                                     {12, 13, 14},
                                     TRIPLET_FOURTH,
                                     TRIPLET_FOURTH},
                      LeadInGridCase{"TripletBeatAtSixteenthClicks",
                                     "BSV01",
                                     PickerSettings(0, 0, 0, 0),
                                     2,
                                     {0.0, 1.0 / 3.0, 2.0 / 3.0},
                                     {12, 13, 14},
                                     TRIPLET_FOURTH,
                                     TRIPLET_FOURTH},
                      LeadInGridCase{"StraightBeatBeforeATripletFillAtEighthClicks",
                                     "TFV01",
                                     PickerSettings(0, 0, 0, 1),
                                     1,
                                     {0.0, 0.5},
                                     {12, 14},
                                     STRAIGHT_FOURTH,
                                     TRIPLET_FOURTH},
                      LeadInGridCase{"StraightBeatBeforeATripletFillAtSixteenthClicks",
                                     "TFV01",
                                     PickerSettings(0, 0, 0, 1),
                                     2,
                                     {0.0, 0.25, 0.5, 0.75},
                                     {12, 13, 14, 15},
                                     STRAIGHT_FOURTH,
                                     TRIPLET_FOURTH}),
    [](const ::testing::TestParamInfo<LeadInGridCase>& c) { return c.param.name; });

// With count-in bars the lead-in beat comes first, then the bars count as before.
TEST_F(PlayAlong, TheStatusLineCountsTheLeadInThenTheCountInBars) {
    // The practice settings are copied, changed and stored as a whole, so the values not touched
    // here keep what they were.
    PracticeSettings practice = Settings().Practice();
    practice.countInBars = 1;
    Settings().UpdatePractice(practice);
    app.OpenPlayAlong();
    const platform::Label& status =
        *ScreenControl("PracticeStatus").GetComponent<platform::Label>();
    app.Tap(PlayButton().Object());
    std::vector<std::string> said;
    // One lead-in beat and a bar of four at 90 a minute take 3.33 s, well inside the limit of 6 s.
    for (int frame = 0; frame < 60 * 6 && !Settings().IsTamboroPlaying(); ++frame) {
        // (The frame of the tap may be drawn before the line is written.)
        if (!status.Text().empty() && (said.empty() || said.back() != status.Text())) {
            // A text is kept just when it differs from the one before, so the list holds the
            // sequence of messages and not one entry per frame.
            said.push_back(status.Text());
        }
        app.RunFrames(1);
    }
    app.RunFrames(1);
    // Added without the test for empty text, because an empty line is exactly what is expected
    // once the bar plays.
    said.push_back(status.Text());
    EXPECT_EQ(said, (std::vector<std::string>{"count-in 4", "count-in 1", "count-in 1 2",
                                              "count-in 1 2 3", "count-in 1 2 3 4", ""}));
}

// The speed trainer's tempos count clicks, as the tempo drum does: at eighths the status
// line names the eighth note, and the quarter tempo beside the rate follows the trainer.
TEST_F(PlayAlong, TheTrainersStatusNamesTheClickingNote) {
    PracticeSettings practice = Settings().Practice();
    practice.trainerEnabled = true;
    practice.trainerStartTempo = 80;
    practice.trainerStep = 10;
    practice.trainerEveryBars = 2;
    practice.trainerTargetTempo = 100;
    Settings().UpdatePractice(practice);
    Settings().UpdateMetroStyle(1);
    app.OpenPlayAlong();
    const platform::Label& status =
        *ScreenControl("PracticeStatus").GetComponent<platform::Label>();
    app.Tap(PlayButton().Object());
    // At 80 eighth clicks a minute the lead-in beat takes 1.5 s, so 4 s is ample.
    for (int frame = 0; frame < 60 * 4 && !Settings().IsTamboroPlaying(); ++frame) {
        app.RunFrames(1);
    }
    app.RunFrames(2);
    EXPECT_EQ(status.Text(), "\u266a 80 \u2192 100 \u00b7 next step in 2 bars");
    // This comes from the trainer's start: 80 / 2 = 40. The tempo of 90 that the other tests run
    // at would give 45.
    EXPECT_EQ(Screen().quarterTempoLabel->Text(), "\u2669 = 40");
}

// What is seen matches what is heard.
struct Timing {
    int clicksPerMinute;
    int style;
    // Left out in most cases below, which are then straight.
    bool swing = false;
};

void PrintTo(const Timing& timing, std::ostream* out) {
    *out << timing.clicksPerMinute << " clicks/min, rate " << timing.style
         << (timing.swing ? ", swing" : "");
}

// Where straight sixteenth `step` of a bar sounds, in sixteenths, when the off-beat eighth
// falls at `swing` of the beat: the sixteenths between move to the middle of their halves.
double SoundedStep(int step, double swing) {
    // With `swing` at 2/3, step 6 is the off-beat of beat 1 and sounds at 4 × (1 + 2/3) = 6.67,
    // while steps 5 and 7 come to 5.33 and 7.33. With 0.5 each step maps to itself.
    const int beat = step / 4;
    const double within[] = {0.0, swing / 2.0, swing, swing + (1.0 - swing) / 2.0};
    return 4.0 * (beat + within[step % 4]);
}

// Not built on the fixture above: the test makes its own app and reaches the screen directly.
class FlashTiming : public ::testing::TestWithParam<Timing> {};

// Records when each slot, line move and chip was seen over two bars, then walks through the notes
// that sounded and looks up, for each one, the flash of the step on which it falls.
TEST_P(FlashTiming, EverySlotFlashesWithinOneFrameOfItsNotes) {
    const Timing timing = GetParam();
    PlayAlongApp app;
    SettingsManager& settings = *SettingsManager::Instance();
    settings.UpdateMetroSpeed(timing.clicksPerMinute);
    settings.UpdateMetroStyle(timing.style);
    // The call flips the setting, so it is made only when the stored value differs from the wanted
    // one.
    if (settings.IsDrumSwingEnabled() != timing.swing) {
        settings.UpdateDrumSwing();
    }
    const double swing = timing.swing ? 2.0 / 3.0 : 0.5;
    app.OpenPlayAlong();
    TamboroSceneActivator& screen = *TamboroSceneActivator::Instance();
    const std::size_t firstEvent = app.Audio().Events().size();
    app.Tap(screen.playButton->Object());

    const int divider = timing.style == 1 ? 2 : timing.style == 2 ? 4 : 1;
    // The tempo counts clicks, so it is divided by the clicks in a beat: 120 eighth clicks make 60
    // beats a minute, or 1 s a beat, and 120 sixteenths make 2 s.
    const double beatSeconds = 60.0 / (timing.clicksPerMinute / static_cast<double>(divider));
    const double sixteenth = beatSeconds / 4.0;
    struct Flash {
        double time;
        int slot;
    };
    std::vector<Flash> flashes;
    // The line's moves and the count chips of the clicks, as slots.
    std::vector<Flash> lineMoves;
    int last = -1;
    int lastClick = -1;
    const int multiplier = 4 / divider;
    // The lead-in and two bars take nine beats. The tenth is a reserve, and the loop normally ends
    // earlier, at the thirty-second flash.
    const int frames = static_cast<int>((10.0 * beatSeconds) * 60.0) + 2;
    for (int frame = 0; frame < frames && flashes.size() < 32; ++frame) {
        app.RunFrames(1);
        // The frame was computed when the audio had run this far.
        const double seen = static_cast<double>(app.Engine().FrameCount() - 1) / 60.0;
        if (screen.CurrentTick() != last && screen.CurrentTick() >= 0) {
            flashes.push_back({seen, screen.CurrentTick()});
        }
        last = screen.CurrentTick();
        const int click = screen.CurrentMetroTick();
        if (click >= 0 && click != lastClick) {
            const int slot = click * multiplier;
            // Swing changes when a click comes but not where the line stands: the swung eighth is
            // still drawn on its straight slot.
            EXPECT_FLOAT_EQ(screen.metronomeLine->OffsetMin().x,
                            TamboroSceneActivator::tickSpace * static_cast<float>(slot));
            EXPECT_TRUE(
                screen.verticalLines.at(static_cast<std::size_t>(slot))->animator->IsPlaying())
                << "the chip of slot " << slot;
            lineMoves.push_back({seen, slot});
            lastClick = click;
        }
    }
    ASSERT_EQ(flashes.size(), 32U);
    // The lead-in's clicks come first, one per click of a beat.
    ASSERT_GE(lineMoves.size(), static_cast<std::size_t>(divider));
    // After this, entry 0 is the bar's first click, which lets a step be turned into an index by
    // division.
    lineMoves.erase(lineMoves.begin(), lineMoves.begin() + divider);
    for (std::size_t i = 0; i < flashes.size(); ++i) {
        EXPECT_EQ(flashes[i].slot, static_cast<int>(i % 16)) << "flash " << i;
    }
    std::vector<const platform::NoteEvent*> notes;
    for (std::size_t i = firstEvent; i < app.Audio().Events().size(); ++i) {
        // Pointers into the app's own event list. No frame is run from here on, so the list does
        // not grow beneath them.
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
        // Searches for the step whose sounding time lies within 0.1 ms of the note, about five
        // samples. The search ends at 32 when none fits.
        while (step < 32 && std::abs(start + SoundedStep(step, swing) * sixteenth - at) > 1e-4) {
            ++step;
        }
        if (step == 32) {
            // Two bars last eight beats, so a note without a step is accepted only if it comes
            // after them. Events are in order of time, so the rest can be skipped as well.
            EXPECT_GT(at, start + 7.9 * beatSeconds) << "key " << note->key << " off the grid";
            break;
        }
        const Flash& flash = flashes.at(static_cast<std::size_t>(step));
        EXPECT_EQ(flash.slot, step % 16);
        EXPECT_GE(flash.time - at, -1e-9) << "key " << note->key << " at step " << step;
        EXPECT_LE(flash.time - at, 1.0 / 60.0 + 1e-9) << "key " << note->key << " at step " << step;
        ++checked;
        if (IsClick(note->key)) {
            // The line and the chip move with the click, as the notes flash with theirs.
            ASSERT_EQ(step % multiplier, 0) << "a click between clicks";
            // With eighth clicks, step 6 is click 3 of the two bars.
            const auto click = static_cast<std::size_t>(step / multiplier);
            ASSERT_LT(click, lineMoves.size());
            EXPECT_EQ(lineMoves[click].slot, step % 16);
            EXPECT_GE(lineMoves[click].time - at, -1e-9) << "click at step " << step;
            EXPECT_LE(lineMoves[click].time - at, 1.0 / 60.0 + 1e-9) << "click at step " << step;
        }
    }
    // Keeps the test from passing with nothing compared, as it would if the loop left early or
    // skipped the notes.
    EXPECT_GE(checked, 8);
}

std::string TimingName(const ::testing::TestParamInfo<Timing>& info) {
    static constexpr const char* styles[] = {"Quarters", "Eighths", "Sixteenths"};
    // googletest accepts only letters, digits and underscores here, and each name must be unique,
    // hence forms such as "120ClicksEighthsSwung".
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
