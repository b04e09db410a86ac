// The main screen through the real app: start-up to the main screen, then taps on its
// canvas controls and touches on the spinner window's drums, one frame per touch sample.
#include "app/audio/sound_player.h"
#include "app/model/catalogue_loader.h"
#include "app/profile/server_controller.h"
#include "app/profile/settings_manager.h"
#include "app/scenes/app_scenes.h"
#include "app/screens/main_scene_activator.h"
#include "app/screens/pack_list_controller.h"
#include "app/screens/pack_object_controller.h"
#include "app/screens/popup_menu_activator.h"
#include "app/screens/popup_state.h"
#include "app/screens/variation_controller.h"
#include "app/services/analytics_controller.h"
#include "app/shell/global_logic_activator.h"
#include "app/spinners/spinner_scene_activator.h"
#include "app/ui/custom_button.h"
#include "platform/animator.h"
#include "platform/button.h"
#include "platform/canvas.h"
#include "platform/graphics.h"
#include "platform/prefs.h"
#include "platform/sequencer.h"
#include "platform/ui.h"
#include "tests/support/app_test_kit.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <utility>

namespace tamboro {
namespace {

using platform::SceneObject;
using platform::TouchPhase;

// One frame at 60 Hz, in seconds. The engine and the offline audio both advance by this step.
constexpr double kFrame = 1.0 / 60.0;

const platform::AudioKit& Kit() {
    return test_support::ShippedAppKit<24000>();
}

using test_support::FindNamed;

// Compares colours channel by channel with a tolerance of 0.01. Alpha counts too, so two colours
// that differ only in opacity do not match.
bool Near(const glm::vec4& a, const glm::vec4& b) {
    const glm::vec4 d = glm::abs(a - b);
    return d.r < 0.01f && d.g < 0.01f && d.b < 0.01f && d.a < 0.01f;
}

// Each test gets a freshly started app in which time moves only through Tick. The helpers turn a
// control or drum into a pixel position and queue real touches there, so a press passes through
// the engine's input handling instead of calling a handler directly. Expectations then read the
// state of the main window, the spinner window and the sound player.
class MainScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(catalogue.Ok());
        platform::Engine::Options options;
        options.platform = platform::RuntimePlatform::Desktop;
        // A returning player: the first-run tour would stand over the controls pressed here.
        Player returning = ServerController::CreateDefaultPlayer();
        returning.isFtueComplete = true;
        // The saved player goes in as JSON under the key the app reads its player from, so
        // start-up finds it like data from an earlier session.
        options.preferences = std::make_unique<platform::MemoryPreferenceStore>(
            platform::PreferenceValues{{std::string(ServerController::PlayerDataPrefsName),
                                        ServerController::PlayerToJson(returning)}});
        engine = std::make_unique<platform::Engine>(std::move(options));
        RegisterAppScenes(*engine, AppContext{catalogue.settings.get(), &audio.System()});
        StartApp(*engine);
        // Gives start-up at most 300 frames, which is five simulated seconds, and stops as soon as
        // the screen is ready.
        for (int frame = 0; frame < 300 && !Ready(); ++frame) {
            Tick();
        }
        ASSERT_TRUE(Ready()) << "the main screen never came up";
        Run(0.5);
        // These pointers are borrowed from the running app, so they can be fetched only once
        // start-up has created the objects.
        main = MainSceneActivator::Instance();
        spinners = SpinnerSceneActivator::Instance();
        player = GlobalLogicActivator::Instance()->soundPlayer;
    }

    // Every test also fails if the app logged a line at a level other than Info, even when its own
    // expectations hold.
    void TearDown() override {
        for (const platform::LogLine& line : log.Lines()) {
            EXPECT_EQ(line.level, platform::LogLevel::Info) << line.message;
        }
    }

    // The checks run from the outside in, because during start-up the window, its controller or
    // the first drum may not exist yet. The main screen counts as up once the first pattern drum
    // is active.
    bool Ready() const {
        const SpinnerSceneActivator* window = SpinnerSceneActivator::Instance();
        return window != nullptr && window->spinController && window->spinController->spinnerOne &&
               window->spinController->spinnerOne->Object().ActiveSelf();
    }

    // Engine and audio move together, so playback time and screen time stay in step.
    void Tick() {
        engine->Tick(kFrame);
        audio.AdvanceSeconds(kFrame);
    }
    // Rounds to the nearest whole frame: 0.5 s gives 30 frames and 0.4 s gives 24. Without the
    // added half, a quotient just under a whole number would lose a frame.
    void Run(double seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds / kFrame + 0.5); ++frame) {
            Tick();
        }
    }
    // Queues one sample and runs one frame, so a press and its release are never handled in the
    // same frame. All samples use finger id 1 and therefore form one gesture.
    void Touch(TouchPhase phase, glm::vec2 pixel) {
        engine->GetInput().QueueTouch(1, phase, pixel);
        Tick();
    }

    /// The main window's control of that object name.
    SceneObject& Control(const std::string& name) const {
        SceneObject* found = FindNamed(main->Object(), name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    /// Presses and releases a canvas control where the screen shows it.
    void TapControl(const SceneObject& control) {
        // The bounds are measured at the moment of the tap, so a control that has moved is pressed
        // where it is now. A tap takes two frames.
        const platform::RectTransform& rect = *control.GetComponent<platform::RectTransform>();
        rect.RootCanvas()->Layout(); // the canvas lays out on its first hit test or frame
        const platform::LayoutRect bounds = rect.CanvasBounds();
        const glm::vec2 pixel = bounds.Centre(); // one layout unit is one pixel at 1080 wide
        Touch(TouchPhase::Began, pixel);
        Touch(TouchPhase::Ended, pixel);
    }
    void TapControl(const std::string& name) { TapControl(Control(name)); }
    /// A flick of `pixels` (positive up) on a drum.
    void Flick(const FlickRotation& spinner, float pixels) {
        // Projects the drum's world position through the orthographic camera onto a 1080 by 1920
        // screen. The orthographic size is half the view height, and a drum straight ahead of the
        // camera lands on pixel (540, 960). The release repeats the moved position, so the whole
        // travel happens in a single frame.
        const platform::Camera& camera = *spinners->RootCamera();
        const float height = 2.0f * camera.OrthographicSize();
        const float width = height * 1080.0f / 1920.0f;
        const glm::vec3 at = spinner.Object().WorldPosition() - camera.Object().WorldPosition();
        const glm::vec2 pixel{(at.x / width + 0.5f) * 1080.0f, (at.y / height + 0.5f) * 1920.0f};
        Touch(TouchPhase::Began, pixel);
        Touch(TouchPhase::Moved, pixel + glm::vec2(0.0f, pixels));
        Touch(TouchPhase::Ended, pixel + glm::vec2(0.0f, pixels));
    }

    // Takes a zero-based quarter, while the control names count from one: "Range2" and "Lock2"
    // belong to Pattern(1). An index out of range throws.
    FlickRotationSpinIt& Pattern(int quarter) const {
        return *spinners->spinController->Spinners().at(static_cast<std::size_t>(quarter)).Get();
    }
    bool Interactable(const platform::Ref<CustomButton>& button) const {
        return button->button->Interactable();
    }

    // Order matters here. Members are destroyed in reverse, so the engine goes before the audio
    // and the catalogue settings it was given pointers to. The log capture is built first, so it
    // is in place before the catalogue loads.
    platform::LogCapture log;
    CatalogueLoadResult catalogue = LoadCatalogueFile(ShippedCataloguePath());
    platform::OfflineAudio audio{Kit(), 256};
    std::unique_ptr<platform::Engine> engine;
    MainSceneActivator* main = nullptr;
    SpinnerSceneActivator* spinners = nullptr;
    SoundPlayer* player = nullptr;
};

TEST_F(MainScreenTest, ResetDisablesOnlyResetUntilItsSequenceEnds) {
    TapControl("ResetButton");
    EXPECT_FALSE(Interactable(main->ResetButton));
    EXPECT_TRUE(Interactable(main->SpinItButton)) << "spin it stays usable";
    // The two waits bracket the end of the sequence: the button is still off 24 frames after the
    // tap and on again 12 frames later.
    Run(0.4);
    EXPECT_FALSE(Interactable(main->ResetButton));
    Run(0.2);
    EXPECT_TRUE(Interactable(main->ResetButton)) << "the reset sequence switches it back on";
    // The single tap leaves one collected action; the waiting adds none.
    EXPECT_EQ(AnalyticsController::Instance()->Events().size(), 1U);
}

TEST_F(MainScreenTest, SpinItsLabelIsBlack80WhileDisabledAndBlackWhenEnabled) {
    const SettingsManager& hub = *SettingsManager::Instance();
    // Expected colours come from the hub's palette instead of literals, so a palette change does
    // not break this test.
    const glm::vec4 black = hub.ColourForEnum(static_cast<int>(TamboroColour::Black));
    const glm::vec4 busy = hub.ColourForEnum(static_cast<int>(TamboroColour::Black80));
    EXPECT_TRUE(Near(main->SpinItLabel->Colour(), black));

    TapControl("SpinItButton");
    EXPECT_FALSE(Interactable(main->SpinItButton));
    EXPECT_FALSE(Interactable(main->ResetButton));
    EXPECT_TRUE(Near(main->SpinItLabel->Colour(), busy));
    Run(0.5);
    EXPECT_TRUE(Near(main->SpinItLabel->Colour(), busy)) << "still spinning";
    // The first drum has finished turning by now although the button is still disabled, so a
    // positive rotation time here would mean that this second tap had started a new spin.
    TapControl("SpinItButton");
    EXPECT_LE(Pattern(0).RotationTime(), 0.0f) << "a disabled spin it starts no spin";
    Run(0.5);
    EXPECT_TRUE(Interactable(main->SpinItButton));
    EXPECT_TRUE(Near(main->SpinItLabel->Colour(), black));
}

TEST_F(MainScreenTest, ChangePackStopsHearItAndUnpressesItButSettingsAndHelpDoNot) {
    TapControl("HearItButton");
    ASSERT_TRUE(player->IsPlayRequested());
    EXPECT_TRUE(main->HearItButton->IsSelected());
    EXPECT_EQ(main->HearItButton->label->Text(), "STOP");

    // Settings and help open their popups over the screen and leave playback alone; each
    // un-presses its button when it closes.
    PopupMenuActivator& popups = *PopupMenuActivator::Instance();
    // Both popups go through the same round: open, check that playback continues, dismiss, check
    // the button. The button is checked a full second after the dismissal, which leaves time for
    // the popup to close.
    for (const auto& [name, state] : {std::pair{"SettingsButton", popups.SettingsState},
                                      std::pair{"HelpButton", popups.HelpState}}) {
        SCOPED_TRACE(name);
        TapControl(name);
        Run(0.5);
        EXPECT_TRUE(Control(name).GetComponent<CustomButton>()->IsSelected());
        EXPECT_TRUE(player->IsPlayRequested());
        state->DismissPopup();
        Run(1.0);
        EXPECT_FALSE(Control(name).GetComponent<CustomButton>()->IsSelected());
    }
    EXPECT_TRUE(player->IsPlayRequested());
    EXPECT_TRUE(main->HearItButton->IsSelected());

    // Changing the pack differs from the two popups above: playback stops in the same tap, with no
    // wait before the checks.
    TapControl("ChangePackButton");
    EXPECT_FALSE(player->IsPlayRequested());
    EXPECT_FALSE(main->HearItButton->IsSelected());
    EXPECT_EQ(main->HearItButton->label->Text(), "HEAR IT");
}

TEST_F(MainScreenTest, TheSpaceKeyPlaysAndStopsHearItLikeItsButtonButNotOverPlayAlong) {
    // The key is only queued, so the frame that follows is needed for the app to see it.
    auto space = [this] {
        engine->GetInput().QueueKey(platform::Key::Space);
        Tick();
    };
    space();
    EXPECT_TRUE(player->IsPlayRequested());
    EXPECT_EQ(main->HearItButton->label->Text(), "STOP");
    space();
    EXPECT_FALSE(player->IsPlayRequested());
    EXPECT_EQ(main->HearItButton->label->Text(), "HEAR IT");

    TapControl("PlayAlongButton");
    Run(0.5);
    space(); // the play-along screen's own key now
    EXPECT_FALSE(main->HearItButton->IsSelected());
    // Playback on its own is not ruled out, since the play-along screen now owns the key. Only
    // playback in hear-it mode would show that the main screen had reacted as well.
    EXPECT_FALSE(player->IsHearItMode() && player->IsPlayRequested()) << "no hear it";
}

TEST_F(MainScreenTest, SpaceOverAPopupOnlyStopsWhatPlaysAndStartsNothing) {
    auto space = [this] {
        engine->GetInput().QueueKey(platform::Key::Space);
        Tick();
    };
    PopupMenuActivator& popups = *PopupMenuActivator::Instance();
    // Opens the chooser and waits 0.6 s, so that the key arrives while the popup is over the
    // screen.
    TapControl("ChangePackButton");
    Run(0.6);
    space();
    EXPECT_FALSE(player->IsPlayRequested()) << "hear it does not start under the chooser";
    EXPECT_EQ(main->HearItButton->label->Text(), "HEAR IT");

    // A row's preview: space stops it, un-presses the row's button and leaves hear it be.
    ASSERT_FALSE(popups.packList->activePacks.empty());
    // Packs without built rows are passed over, and the first row found supplies the preview
    // button. The pointer is borrowed from the chooser and used only while that is open.
    CustomButton* rowHearIt = nullptr;
    for (const auto& pack : popups.packList->activePacks) {
        if (!pack->activeVariations.empty()) {
            rowHearIt = pack->activeVariations.front()->hearItButton.Get();
            break;
        }
    }
    ASSERT_NE(rowHearIt, nullptr) << "the chooser opens on the current pack's rows";
    TapControl(rowHearIt->Object());
    Run(0.2);
    ASSERT_TRUE(player->IsPlayRequested()) << "the row's preview plays";
    ASSERT_TRUE(rowHearIt->IsSelected());
    space();
    EXPECT_FALSE(player->IsPlayRequested());
    EXPECT_FALSE(rowHearIt->IsSelected());
    EXPECT_FALSE(main->HearItButton->IsSelected());
    EXPECT_EQ(main->HearItButton->label->Text(), "HEAR IT");

    // The wait lets the chooser finish closing; the same key that did nothing above must now start
    // playback.
    popups.PackState->DismissPopup();
    Run(1.0);
    space();
    EXPECT_TRUE(player->IsPlayRequested()) << "with the chooser gone space plays hear it again";
    EXPECT_EQ(main->HearItButton->label->Text(), "STOP");

    // Over help, space stops hear it and the button says so; it does not start it again.
    TapControl("HelpButton");
    Run(0.5);
    space();
    EXPECT_FALSE(player->IsPlayRequested());
    EXPECT_EQ(main->HearItButton->label->Text(), "HEAR IT");
    // A second press separates "stops only" from "toggles": a toggle would start playback again
    // here.
    space();
    EXPECT_FALSE(player->IsPlayRequested());
}

TEST_F(MainScreenTest, PlayAlongStopsHearItAndPlaysTheExitAnimation) {
    TapControl("HearItButton");
    ASSERT_TRUE(player->IsPlayRequested());
    TapControl("PlayAlongButton");
    EXPECT_FALSE(player->IsPlayRequested());
    EXPECT_FALSE(main->HearItButton->IsSelected());
    // The trigger is read straight after the tap. What the animation's end brings about is checked
    // only after the half second below.
    EXPECT_EQ(main->mainAnimator->LastTrigger(), MainSceneActivator::HideKey);
    Run(0.5);
    // The exit animation's end has swapped the spinners and hidden the main window.
    EXPECT_FALSE(main->canvasRoot->Object().ActiveSelf());
    EXPECT_FALSE(Pattern(0).Object().ActiveSelf());
    EXPECT_TRUE(spinners->bpmController->bpmSpinner->ActiveSelf());
    const std::vector<std::string>& actions = AnalyticsController::Instance()->Events();
    EXPECT_TRUE(actions.empty()) << "entering play-along sends the collected actions";
}

TEST_F(MainScreenTest, ASpinnersRangeControlSwapsOnlyThatSpinnerForItsPanelAndConfirmRestoresIt) {
    // "Range2" is the second spinner, index 1, so each loop below expects quarter 1 to differ from
    // the other three.
    TapControl("Range2");
    for (int quarter = 0; quarter < 4; ++quarter) {
        SCOPED_TRACE(fmt::format("spinner {}", quarter + 1));
        EXPECT_EQ(Pattern(quarter).Object().ActiveSelf(), quarter != 1);
        EXPECT_EQ(main->settingMasks.at(static_cast<std::size_t>(quarter))->ActiveSelf(),
                  quarter == 1);
        EXPECT_EQ(main->frontFrames.at(static_cast<std::size_t>(quarter))->ActiveSelf(),
                  quarter != 1);
    }
    const SettingsSpinnerController& panel = *spinners->settingsController->Panels()[1];
    ASSERT_TRUE(panel.Object().ActiveInHierarchy());
    // A 200 pixel flick turns a drum by one row. Two flicks up take the lower limit from 1 to 3,
    // and one flick down takes the upper limit from 8 to 7.
    Flick(*panel.minSpinner, 200.0f);
    Flick(*panel.minSpinner, 200.0f);
    Flick(*panel.maxSpinner, -200.0f);
    EXPECT_EQ(panel.minSpinner->CurrentValue(), 3);
    EXPECT_EQ(panel.maxSpinner->CurrentValue(), 7);

    // Confirm is looked up beneath RangeMask2, so the tap goes to the second spinner's panel.
    TapControl(*FindNamed(Control("RangeMask2"), "Confirm"));
    for (int quarter = 0; quarter < 4; ++quarter) {
        EXPECT_TRUE(Pattern(quarter).Object().ActiveSelf());
        EXPECT_FALSE(main->settingMasks.at(static_cast<std::size_t>(quarter))->ActiveSelf());
        EXPECT_TRUE(main->frontFrames.at(static_cast<std::size_t>(quarter))->ActiveSelf());
    }
    EXPECT_FALSE(panel.Object().ActiveSelf());
    EXPECT_EQ(Pattern(1).minRow, 3);
    EXPECT_EQ(Pattern(1).maxRow, 7);
    // The drum shows row 3, the first of its new band, and the hub stores the same choice counted
    // from zero, as 2.
    EXPECT_EQ(Pattern(1).CurrentValue(), 3);
    EXPECT_EQ(SettingsManager::Instance()->CurrentPickerValues()[1], 2);
    EXPECT_EQ(Pattern(0).maxRow, 8) << "the other spinners keep their rows";
}

TEST_F(MainScreenTest, PlayAlongClosesAnOpenRangePanelWithoutItsBand) {
    TapControl("Range3");
    const SettingsSpinnerController& panel = *spinners->settingsController->Panels()[2];
    // Moves the lower limit without confirming it, so the panel holds a value that the pattern
    // spinner has not received.
    Flick(*panel.minSpinner, 200.0f);
    TapControl("PlayAlongButton");
    // The panel and its mask must be gone at once. The pattern spinners leave only when the exit
    // animation ends, hence the later check.
    EXPECT_FALSE(panel.Object().ActiveSelf()) << "no range drums over the play-along screen";
    EXPECT_FALSE(main->settingMasks[2]->ActiveSelf());
    EXPECT_EQ(Pattern(2).minRow, 1) << "the unconfirmed band is dropped";
    Run(0.5);
    EXPECT_FALSE(Pattern(2).Object().ActiveSelf()) << "the pattern spinners give way as usual";
}

TEST_F(MainScreenTest, ALockButtonLocksItsSpinnerUntilReset) {
    TapControl("Lock3");
    ASSERT_TRUE(main->spinnerLocks[2]->IsSelected());
    EXPECT_EQ(main->spinnerLocks[2]->iconImage->GetSprite().asset, "icons/lock.svg");
    // The same flick goes to a locked and an unlocked drum. The unlocked one moving from 1 to 2
    // proves that the gesture is strong enough, so the locked one stays at 1 because of its lock.
    Flick(Pattern(2), 200.0f);
    EXPECT_EQ(Pattern(2).CurrentValue(), 1) << "a locked spinner does not turn";
    Flick(Pattern(3), 200.0f);
    EXPECT_EQ(Pattern(3).CurrentValue(), 2);

    TapControl("ResetButton");
    Run(0.6);
    EXPECT_FALSE(main->spinnerLocks[2]->IsSelected()) << "reset releases every lock";
    EXPECT_EQ(main->spinnerLocks[2]->iconImage->GetSprite().asset, "icons/unlock.svg");
    // Repeats the flick that had no effect earlier; reaching 2 shows that the drum really turns
    // again, not just that the icon changed.
    Flick(Pattern(2), 200.0f);
    EXPECT_EQ(Pattern(2).CurrentValue(), 2);
}

TEST_F(MainScreenTest, ThePackLabelNamesTheCurrentPackAndVariationAndTheBarsTempo) {
    EXPECT_EQ(Control("PackName").GetComponent<platform::Label>()->Text(), "ROCK FOUNDATIONS");
    EXPECT_EQ(Control("VariationName").GetComponent<platform::Label>()->Text(), "Eighth-Note Rock");
    EXPECT_EQ(Control("Tempo").GetComponent<platform::Label>()->Text(), "\u2669 = 92");
    // The hub is changed directly, without the chooser, so the test asks for the label refresh
    // itself.
    SettingsManager::Instance()->UpdateCurrentVariation("FKV02");
    main->RefreshPackLabel();
    EXPECT_EQ(Control("PackName").GetComponent<platform::Label>()->Text(), "FUNK");
    EXPECT_EQ(Control("VariationName").GetComponent<platform::Label>()->Text(), "Sixteenth Funk");
    EXPECT_EQ(Control("Tempo").GetComponent<platform::Label>()->Text(), "\u2669 = 84")
        << "hear it plays Sixteenth Funk at 84";
}

} // namespace
} // namespace tamboro
