// The first-run tour through the whole app in the engine: the start-up shows the first
// step, the hint card's buttons walk or end the tour, and the cards, masks and pointers
// keep to the elements of their steps at every screen size.
#include "app/audio/sound_player.h"
#include "app/model/catalogue_loader.h"
#include "app/profile/server_controller.h"
#include "app/profile/settings_manager.h"
#include "app/scenes/app_scenes.h"
#include "app/screens/main_scene_activator.h"
#include "app/shell/global_logic_activator.h"
#include "app/spinners/spinner_scene_activator.h"
#include "app/tutorial/ftue_controller.h"
#include "app/tutorial/ftue_hint_controller.h"
#include "app/tutorial/ftue_manager.h"
#include "app/tutorial/ftue_pointer_controller.h"
#include "app/ui/custom_button.h"
#include "platform/button.h"
#include "platform/canvas.h"
#include "platform/graphics.h"
#include "platform/prefs.h"
#include "platform/sequencer.h"
#include "tests/support/app_test_kit.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace tamboro {
namespace {

using platform::LayoutRect;
using platform::SceneObject;
using platform::TouchPhase;

// The length of one simulated frame. Tick hands it to the engine and to the audio alike, and Run
// divides by it to turn seconds into a number of frames.
constexpr double kFrame = 1.0 / 60.0;

const platform::AudioKit& Kit() {
    return test_support::ShippedAppKit<24000>();
}

using test_support::FindNamed;

/// The app from its first scene, with the preference store's `values`, on a `screen` of
/// that size. `beforeTour` runs once the settings hub has registered, before the start-up
/// reaches the tour.
class TutorialApp {
public:
    // Leaves the app with the tour's first card faded in, unless `values` or `beforeTour` keep the
    // tour from starting. The scenes are registered before StartApp, and `main` and `controller`
    // are looked up last, because the main scene comes into being while the frames run. Without a
    // main scene `controller` stays null.
    explicit TutorialApp(platform::PreferenceValues values = {},
                         platform::ScreenSize screen = {1080, 1920},
                         const std::function<void()>& beforeTour = {})
        : screen_(screen) {
        platform::Engine::Options options;
        options.platform = platform::RuntimePlatform::Desktop;
        options.screen = screen;
        options.preferences = std::make_unique<platform::MemoryPreferenceStore>(std::move(values));
        engine = std::make_unique<platform::Engine>(std::move(options));
        RegisterAppScenes(*engine, AppContext{catalogue.settings.get(), &audio.System()});
        StartApp(*engine);
        // Steps frame by frame so that `beforeTour` runs as soon as the hub exists. The limit of 5
        // s of engine time ends the loop if the hub never registers, so a broken start-up cannot
        // hang the test.
        while (SettingsManager::Instance() == nullptr && engine->Time() < 5.0) {
            Tick();
        }
        if (beforeTour) {
            beforeTour();
        }
        // The logo's pulse, the main windows, and the first card faded in.
        Run(3.0);
        main = MainSceneActivator::Instance();
        controller = main != nullptr ? main->ftueController.Get() : nullptr;
    }

    // Moves the engine first and then the audio by the same span, so the clock of the frames and
    // the clock of the sound stay together. Waiting goes through here, never through the engine
    // alone.
    void Tick() {
        engine->Tick(kFrame);
        audio.AdvanceSeconds(kFrame);
    }
    void Run(double seconds) {
        // Adding 0.5 before the cast picks the nearest whole number of frames: 0.4 s gives 24 and
        // 1.5 s gives 90. A bare cast would drop a frame whenever the division came out a hair
        // below a whole number.
        for (int frame = 0; frame < static_cast<int>(seconds / kFrame + 0.5); ++frame) {
            Tick();
        }
    }

    // Asks the controller afresh on each call, because Next puts another card in place and the old
    // one is destroyed after its fade. Do not keep the result across TapNext.
    FTUEHintController* Hint() const { return controller->CurrentHint(); }
    /// Lays the main canvas out for the screen and returns the object's box in layout units.
    LayoutRect Bounds(const SceneObject& object) const {
        const auto& rect = *object.GetComponent<platform::RectTransform>();
        // Laying out again before reading matters: text, step or mask may have changed since the
        // last frame, and the box would otherwise be that of the earlier layout. The object must
        // carry a RectTransform and sit under a canvas.
        rect.RootCanvas()->Layout(screen_);
        return rect.CanvasBounds();
    }
    /// Presses and releases where the screen shows `object`.
    void Tap(const SceneObject& object) {
        const auto& rect = *object.GetComponent<platform::RectTransform>();
        // Bounds answers in layout units while touches arrive in screen pixels, so the centre is
        // multiplied by the canvas's scale for this screen. Without that, taps would miss wherever
        // the scale is not 1.
        const glm::vec2 pixel = Bounds(object).Centre() * rect.RootCanvas()->ScaleFactor(screen_);
        // The press and the release get a frame each, so a tap costs two frames, about 0.033 s, of
        // engine and audio time. Tests that measure a delay from a tap have to count them.
        for (const TouchPhase phase : {TouchPhase::Began, TouchPhase::Ended}) {
            engine->GetInput().QueueTouch(1, phase, pixel);
            Tick();
        }
    }
    // Returns as soon as the release has been handled, with the new card current but its fade
    // still running. Use it to watch a step from its start, and NextStep to look at a settled
    // card.
    void TapNext() { Tap(Hint()->nextButton->Object()); }
    void TapDismiss() { Tap(Hint()->dismissButton->Object()); }
    /// The next step's card, faded in.
    void NextStep() {
        TapNext();
        Run(1.5);
    }
    // Searches below the main scene's object. The name has to exist there, as the caller gets a
    // reference; a miss is reported with the name that was looked for.
    SceneObject& Control(const std::string& name) const {
        SceneObject* found = FindNamed(main->Object(), name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    /// The names of the masks shown.
    std::vector<std::string> ShownMasks() const {
        std::vector<std::string> shown;
        // The names come out in the order of allMasks, and ActiveSelf reads the mask's own switch,
        // whatever its parents are doing.
        for (const auto& mask : controller->allMasks) {
            if (mask->ActiveSelf()) {
                shown.push_back(mask->Name());
            }
        }
        return shown;
    }
    /// The names of the pointers shown on the current card.
    std::vector<std::string> ShownPointers() const {
        std::vector<std::string> shown;
        for (const auto& child : Hint()->Object().Children()) {
            // The card's children are its pointers and one object named Face, so whatever else is
            // active counts as a pointer. A new kind of child under the card would have to be left
            // out here and in the placement test.
            if (child->ActiveSelf() && child->Name() != "Face") {
                shown.push_back(child->Name());
            }
        }
        return shown;
    }
    // Gives the player's record as it stands in the preference store, or an empty string when none
    // was written, so a search in it simply finds nothing.
    std::string StoredRecord() const {
        const auto& values = engine->Preferences().Values();
        const auto found = values.find(ServerController::PlayerDataPrefsName);
        return found == values.end() ? std::string() : found->second;
    }

    // The order of these members matters, since they are destroyed from the last to the first. The
    // engine's scenes are given plain pointers to the catalogue's settings and the audio system,
    // so both are declared before the engine and outlive it. The log comes first and so also
    // captures the lines of start-up and shutdown.
    platform::LogCapture log;
    CatalogueLoadResult catalogue = LoadCatalogueFile(ShippedCataloguePath());
    platform::OfflineAudio audio{Kit(), 256};
    std::unique_ptr<platform::Engine> engine;
    MainSceneActivator* main = nullptr;
    FTUEController* controller = nullptr;

private:
    platform::ScreenSize screen_;
};

// Counts matching lines, not matches: a line holding the fragment twice adds one. The fragment may
// sit anywhere in the line, so "Tutorial_Step_1" would match a step 10 as well; with five steps no
// two numbers clash.
std::size_t Count(const platform::LogCapture& log, const std::string& fragment) {
    std::size_t count = 0;
    for (const platform::LogLine& line : log.Lines()) {
        count += line.message.find(fragment) != std::string::npos ? 1 : 0;
    }
    return count;
}

// Both fields hold names parted by single spaces, in the order ShownMasks and ShownPointers return
// them, so a joined list can be compared as one string.
struct ExpectedStep {
    const char* masks;
    const char* pointers;
};

TEST(TutorialFlowTest, NextWalksEveryStepWithItsCounterMasksPointersAndEvent) {
    TutorialApp app;
    ASSERT_NE(app.controller, nullptr);
    const ExpectedStep expected[] = {
        {"SpinItMask", "BottomLeft"},
        {"SpinnerMask", "TopLeft TopMiddleLeft TopMiddleRight TopRight"},
        {"PadlockMask", "TopLeft TopMiddleLeft TopMiddleRight TopRight"},
        {"HearItMask", "BottomMiddleLeft"},
        {"TamboroMask", "BottomTamboro"},
    };
    for (int step = 1; step <= 5; ++step) {
        SCOPED_TRACE(fmt::format("step {}", step));
        const FTUEHintController& hint = *app.Hint();
        EXPECT_EQ(hint.currentCounterLabel->Text(), std::to_string(step));
        EXPECT_EQ(hint.totalCounterLabel->Text(), "/5");
        EXPECT_EQ(hint.nextButton->Object().ActiveSelf(), step < 5);
        EXPECT_TRUE(hint.dismissButton->Object().ActiveSelf());
        EXPECT_EQ(hint.dismissButtonLabel->Text(), step < 5 ? "DISMISS" : "FINISH");
        EXPECT_FLOAT_EQ(hint.hintGroup->Alpha(), 1.0f) << "faded in";
        EXPECT_EQ(fmt::format("{}", fmt::join(app.ShownMasks(), " ")), expected[step - 1].masks);
        EXPECT_EQ(fmt::format("{}", fmt::join(app.ShownPointers(), " ")),
                  expected[step - 1].pointers);
        // Read while the step's own card is up, this proves that the event was sent on showing the
        // step. The total of five after the loop then proves that no earlier step's event was sent
        // a second time.
        EXPECT_EQ(Count(app.log, fmt::format("[analytics] Tutorial_Step_{}", step)), 1u);
        if (step < 5) {
            app.NextStep();
        }
    }
    EXPECT_EQ(Count(app.log, "Tutorial_Step_"), 5u) << "one event per step shown";
    std::size_t cards = 0;
    for (const auto& child : app.controller->hintParent->Children()) {
        // A destroyed object can still be listed among its parent's children until the engine
        // removes it, so those with a pending destroy are not counted as cards.
        cards += child->IsDestroyPending() ? 0 : 1;
    }
    EXPECT_EQ(cards, 1u) << "the old cards faded out and were destroyed";

    app.TapDismiss(); // Finish
    app.Run(0.5);
    EXPECT_TRUE(SettingsManager::Instance()->IsFtueComplete());
    EXPECT_EQ(Count(app.log, "[analytics] tutorial_complete"), 1u);
    EXPECT_TRUE(app.ShownMasks().empty());
}

// The parameter is the time in seconds between pressing HEAR IT and pressing Next.
class TutorialHearItTest : public ::testing::TestWithParam<double> {};

// During the lead-in beat the player does not read as playing yet, but the button shows STOP.
TEST_P(TutorialHearItTest, NextStopsHearItAndUnpressesItsButtonBeforeTheNextStep) {
    TutorialApp app;
    app.Tap(app.Control("HearItButton"));
    app.Run(GetParam());
    SoundPlayer* player = GlobalLogicActivator::Instance()->soundPlayer;
    // These two must hold before Next is tapped. If the sound had never been requested or the
    // button never selected, the checks after the tap would pass without proving anything.
    ASSERT_TRUE(player->IsPlayRequested());
    ASSERT_TRUE(app.main->HearItButton->IsSelected());

    app.TapNext();
    EXPECT_FALSE(player->IsPlayRequested());
    EXPECT_FALSE(app.main->HearItButton->IsSelected());
    EXPECT_EQ(app.main->HearItButton->label->Text(), "HEAR IT");
    EXPECT_EQ(app.Hint()->data.currentCount, 2);
}

INSTANTIATE_TEST_SUITE_P(Moments, TutorialHearItTest, ::testing::Values(0.2, 1.5),
                         [](const ::testing::TestParamInfo<double>& param) {
                             // Test names may hold only letters, digits and underscores, so a
                             // value such as 0.2 cannot serve as one. The limit of 1.0 sorts the
                             // two moments: 0.2 becomes InTheLeadIn and 1.5 becomes InTheBar.
                             return param.param < 1.0 ? std::string("InTheLeadIn")
                                                      : std::string("InTheBar");
                         });

TEST(TutorialFlowTest, DismissAtStepTwoHidesEverythingMarksCompleteAndNeverStartsAgain) {
    // Carries the preferences from the first app to the second. The inner block ends the first app
    // before the second starts, so the two never share the global instances, and the values are
    // copied out while the first engine still lives.
    platform::PreferenceValues stored;
    {
        TutorialApp app;
        app.NextStep();
        app.TapDismiss();
        EXPECT_FALSE(app.controller->hintParent->ActiveSelf()) << "the card vanishes at once";
        EXPECT_TRUE(app.ShownMasks().empty());
        EXPECT_TRUE(SettingsManager::Instance()->IsFtueComplete());
        EXPECT_NE(app.StoredRecord().find(R"("isFtueComplete":true)"), std::string::npos);
        EXPECT_EQ(Count(app.log, "[analytics] tutorial_complete"), 1u);
        app.Run(1.0);
        EXPECT_TRUE(app.controller->hintParent->Children().empty())
            << "the card's fade finished unseen and destroyed it";
        stored = app.engine->Preferences().Values();
    }
    // The second app runs through the same start-up time in which the first one showed its card,
    // so the zero counts below mean that the tour stayed away, not that it had yet to come.
    TutorialApp again(stored);
    EXPECT_EQ(Count(again.log, "Tutorial_Step_"), 0u);
    EXPECT_EQ(Count(again.log, "tutorial_begin"), 0u);
    EXPECT_FALSE(again.controller->hintParent->ActiveSelf());
}

TEST(TutorialFlowTest, AnEmptyStepListShowsNothingAndNeverMarksTheTourComplete) {
    // The list has to be emptied in this hook, between the hub's registration and the tour's
    // start. By the time the constructor returns, the first card would already be up.
    TutorialApp app({}, {1080, 1920}, [] {
        auto* steps = SettingsManager::Instance()->Object().GetComponent<FTUEManager>();
        ASSERT_NE(steps, nullptr);
        steps->ftueSteps.clear();
    });
    EXPECT_EQ(Count(app.log, "Tutorial_Step_"), 0u);
    EXPECT_FALSE(app.controller->hintParent->ActiveSelf());
    EXPECT_TRUE(app.ShownMasks().empty());
    EXPECT_FALSE(SettingsManager::Instance()->IsFtueComplete());
}

TEST(TutorialFlowTest, AStepOfAnUnknownTypeIsShownInTheMiddleWithoutMaskOrPointer) {
    TutorialApp app({}, {1080, 1920}, [] {
        auto* steps = SettingsManager::Instance()->Object().GetComponent<FTUEManager>();
        ASSERT_NE(steps, nullptr);
        // The value 9 is outside the types the tour's own steps use, so no mask or pointer belongs
        // to it. With both counts at 1 the step is first and last at once, which is why its button
        // reads FINISH.
        steps->ftueSteps = {{.FTUEString = "?",
                             .currentCount = 1,
                             .totalCount = 1,
                             .stepType = static_cast<FTUEStepType>(9)}};
    });
    ASSERT_NE(app.Hint(), nullptr);
    EXPECT_EQ(app.Hint()->mainLabel->Text(), "?");
    EXPECT_TRUE(app.ShownMasks().empty());
    EXPECT_TRUE(app.ShownPointers().empty());
    const glm::vec2 centre = app.Bounds(app.Hint()->Object()).Centre();
    // The middle of a 1080 by 1920 layout is (540, 960); half a unit is allowed for rounding.
    EXPECT_NEAR(centre.x, 540.0f, 0.5f);
    EXPECT_NEAR(centre.y, 960.0f, 0.5f);
    EXPECT_EQ(app.Hint()->dismissButtonLabel->Text(), "FINISH") << "a one-step tour";
}

TEST(TutorialFlowTest, TheLocksStepPopsEveryLockIconAtTheSameMoment) {
    TutorialApp app;
    app.NextStep();
    // TapNext instead of NextStep, because the pop begins with the step and the extra 1.5 s would
    // let it pass unseen.
    app.TapNext();
    std::vector<SceneObject*> icons;
    for (const auto& icon : app.controller->padlockIcons) {
        icons.push_back(icon.Get());
    }
    ASSERT_EQ(icons.size(), 4u);
    float largest = 1.0f;
    // Ninety frames are 1.5 s, longer than the pop, so the loop sees the icons grow and come back.
    // Comparing all of them with the first icon in the same frame catches a pop that is staggered
    // by even one frame, and the assertion stops at the first frame that differs.
    for (int frame = 0; frame < 90; ++frame) {
        app.Tick();
        const float scale = icons[0]->LocalScale().x;
        for (const SceneObject* icon : icons) {
            ASSERT_FLOAT_EQ(icon->LocalScale().x, scale) << "frame " << frame;
        }
        largest = std::max(largest, scale);
    }
    EXPECT_NEAR(largest, 1.1f, 1e-4f);
    EXPECT_FLOAT_EQ(icons[0]->LocalScale().x, 1.0f) << "back by 1.25 s";
}

TEST(TutorialFlowTest, TheSpinnersStepTurnsTheSpinnersBackToTheirFirstRows) {
    TutorialApp app;
    SpinnerSceneActivator& spinners = *SpinnerSceneActivator::Instance();
    SettingsManager& hub = *SettingsManager::Instance();
    // None of the four rows is 0, so the return to the first row has to show on all the spinners;
    // one that started at 0 would pass without turning.
    hub.UpdateSpinnerIndexes(PickerSettings{3, 1, 2, 1});
    spinners.SetupSpinners();
    app.Run(0.5);
    app.TapNext();
    // The tap's two frames and these 24 come to about 0.43 s, just short of the 0.5 s at which the
    // turn may begin. A longer wait here would make the next check fail.
    app.Run(0.4);
    EXPECT_EQ(hub.CurrentPickerValues(), (std::vector<std::int32_t>{3, 1, 2, 1}))
        << "not before 0.5 s";
    app.Run(2.0);
    EXPECT_EQ(hub.CurrentPickerValues(), (std::vector<std::int32_t>{0, 0, 0, 0}));
}

// The veil is one piece whose windows take the shape of what they show: a pill's window
// is a pill, a column's a rounded box, each window within its ring.
TEST(TutorialFlowTest, EachMaskIsOneVeilWithAWindowOfItsElementsShapeInsideEachRing) {
    TutorialApp app;
    for (const auto& mask : app.controller->allMasks) {
        SCOPED_TRACE(mask->Name());
        const auto* veil = mask->GetComponent<platform::SpriteImage>();
        ASSERT_NE(veil, nullptr);
        std::vector<const platform::SpriteImage*> rings;
        for (const auto& child : mask->Children()) {
            rings.push_back(child->GetComponent<platform::SpriteImage>());
        }
        // Window and ring are paired by their index below, so the two lists must be of equal
        // length and in the same order before the loop can compare them.
        ASSERT_EQ(veil->Cutouts().size(), rings.size());
        const bool columns = mask->Name() == "SpinnerMask";
        for (std::size_t i = 0; i < rings.size(); ++i) {
            const float corner = veil->Cutouts()[i].cornerRadius;
            EXPECT_EQ(rings[i]->CornerRadius(), corner) << "the ring follows the window";
            // One check covers both shapes: on SpinnerMask `columns` is true and the corner must
            // not be kPill, while on the other masks it must be.
            EXPECT_EQ(corner == platform::SpriteImage::kPill, !columns);
        }
    }
}

TEST(TutorialFlowTest, TheVeilFadesInWithTheFirstCardAndCardsFitTheirText) {
    TutorialApp app({}, {1080, 1920}, [] {});
    ASSERT_NE(app.controller->masksGroup.Get(), nullptr);
    EXPECT_FLOAT_EQ(app.controller->masksGroup->Alpha(), 1.0f);
    EXPECT_FLOAT_EQ(app.Hint()->hintGroup->Alpha(), 1.0f);

    // A card of one short line is shorter than a card of three.
    const float threeLines = app.Bounds(app.Hint()->Object()).Height();
    // Gives the same card a shorter text, with callbacks that do nothing. The next call to Bounds
    // lays the canvas out again, and the card takes its new height there.
    app.Hint()->UpdateWithFTUEData(
        {.FTUEString = "Go.", .currentCount = 1, .totalCount = 5}, [] {}, [](std::int32_t) {});
    const float oneLine = app.Bounds(app.Hint()->Object()).Height();
    // Dropping two lines must take more than 60 units off the card. The check after it sets the
    // lower limit: the card stays taller than its fixed heightAroundText, so the one line still
    // adds height.
    EXPECT_LT(oneLine, threeLines - 60.0f);
    EXPECT_GT(oneLine, app.Hint()->heightAroundText);
}

TEST(TutorialFlowTest, FinishOnTheLastCardIsFilledAsNextIs) {
    TutorialApp app;
    for (int step = 1; step < 5; ++step) {
        app.NextStep();
    }
    const FTUEHintController& hint = *app.Hint();
    const auto* finish = hint.dismissButton->targetGraphic->GetComponent<platform::SpriteImage>();
    // Next is hidden on the last card, but its graphic keeps its border and colour, so it can
    // still serve as the pattern for FINISH.
    const auto* next = hint.nextButton->targetGraphic->GetComponent<platform::SpriteImage>();
    EXPECT_EQ(hint.dismissButtonLabel->Text(), "FINISH");
    EXPECT_EQ(finish->BorderWidth(), next->BorderWidth());
    EXPECT_EQ(finish->Colour(), next->Colour());
    EXPECT_EQ(hint.dismissButtonLabel->Colour(), hint.nextButtonLabel->Colour());
}

// ---------------------------------------------------------------------------------------
// Placement at every size

bool Overlap(const LayoutRect& a, const LayoutRect& b) {
    // The comparisons are strict, so boxes that merely share an edge do not overlap: one ending at
    // x = 10 and one starting at x = 10 give false.
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}
// Edges may coincide, so a box counts as inside itself.
bool Inside(const LayoutRect& inner, const LayoutRect& outer) {
    return inner.min.x >= outer.min.x && inner.max.x <= outer.max.x && inner.min.y >= outer.min.y &&
           inner.max.y <= outer.max.y;
}
std::string Describe(const LayoutRect& rect) {
    return fmt::format("({}, {})-({}, {})", rect.min.x, rect.min.y, rect.max.x, rect.max.y);
}

// The parameter is the screen size the app starts on.
class TutorialPlacementTest : public ::testing::TestWithParam<platform::ScreenSize> {};

TEST_P(TutorialPlacementTest, CardsMasksAndPointersKeepToTheElementOfTheirStep) {
    TutorialApp app({}, GetParam());
    // The elements of the five steps: the main window's controls (for the spinners, the
    // frames round their front panels).
    const std::vector<std::vector<std::string>> elements = {
        {"SpinItButton"},
        {"FrontFrame1", "FrontFrame2", "FrontFrame3", "FrontFrame4"},
        {"Lock1", "Lock2", "Lock3", "Lock4"},
        {"HearItButton"},
        {"PlayAlongButton"}};
    for (int step = 1; step <= 5; ++step) {
        SCOPED_TRACE(fmt::format("step {}", step));
        app.Run(1.0); // the pops are over
        const LayoutRect card = app.Bounds(app.Hint()->Object());
        std::vector<LayoutRect> rings;
        for (const auto& mask : app.controller->allMasks) {
            if (!mask->ActiveSelf()) {
                continue;
            }
            for (const auto& child : mask->Children()) {
                if (child->Name() == "Ring") {
                    rings.push_back(app.Bounds(*child));
                }
            }
        }
        std::vector<SceneObject*> pointers;
        for (const auto& child : app.Hint()->Object().Children()) {
            if (child->ActiveSelf() && child->Name() != "Face") {
                pointers.push_back(child.get());
            }
        }
        const auto& names = elements[static_cast<std::size_t>(step - 1)];
        // Rings, pointers and names are matched by index from here on, so the rings and pointers
        // must come in the order the elements are listed above, one for each.
        ASSERT_EQ(rings.size(), names.size());
        ASSERT_EQ(pointers.size(), names.size());
        for (std::size_t i = 0; i < names.size(); ++i) {
            const LayoutRect element = app.Bounds(app.Control(names[i]));
            EXPECT_TRUE(Inside(element, rings[i]))
                << names[i] << " " << Describe(element) << " in " << Describe(rings[i]);
            EXPECT_FALSE(Overlap(card, rings[i])) << "the card covers " << names[i];
            // The pointer's centre must fall within the element's width. Height is not checked for
            // the pointer itself; the gap below covers how near the card stands.
            const glm::vec2 tip = app.Bounds(*pointers[i]).Centre();
            EXPECT_GE(tip.x, element.min.x) << names[i];
            EXPECT_LE(tip.x, element.max.x) << names[i];
            const bool above = card.min.y > element.max.y;
            // Measures the free space between the card and the ring on whichever side the card
            // stands; y grows upwards. For a card whose lower edge is at 900 above a ring ending
            // at 860 the gap is 40, which passes, as it must lie between 0 and 72.
            const float gap = above ? card.min.y - rings[i].max.y : rings[i].min.y - card.max.y;
            EXPECT_GT(gap, 0.0f);
            EXPECT_LT(gap, 72.0f) << "the card stands right by " << names[i];
        }
        if (step < 5) {
            // No wait is needed after the tap, as the loop starts with one.
            app.TapNext();
        }
    }
}

// The first two sizes share the ratio 9:16 and differ in scale alone, which tests the conversion
// to layout units. The third is as wide as the first but taller, which tests placement when the
// shape changes.
INSTANTIATE_TEST_SUITE_P(Sizes, TutorialPlacementTest,
                         ::testing::Values(platform::ScreenSize{1080, 1920},
                                           platform::ScreenSize{405, 720},
                                           platform::ScreenSize{1080, 2400}),
                         [](const ::testing::TestParamInfo<platform::ScreenSize>& param) {
                             return fmt::format("{}x{}", param.param.width, param.param.height);
                         });

} // namespace
} // namespace tamboro
