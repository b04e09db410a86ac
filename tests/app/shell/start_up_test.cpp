// The start-up sequence through the engine: the registry loads the loading window, whose
// initialisation loads the five main windows; their callback pulses the logo, and the end
// of the logo animation shows the main windows, sets up the spinners, warms up playback
// and, after 0.2 s, starts the tutorial if it is not complete. The global-logic window is
// the real one; the four screens are recording stand-ins.

#include "app/model/catalogue_loader.h"
#include "app/profile/server_controller.h"
#include "app/scenes/global_logic_scene.h"
#include "app/shell/interface_controller.h"
#include "app/shell/loading_menu_activator.h"
#include "app/shell/logo_animation_events.h"
#include "platform/analytics.h"
#include "platform/prefs.h"
#include "platform/sequencer.h"
#include "tests/app/shell/shell_test_support.h"
#include "tests/support/app_test_kit.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace tamboro {
namespace {

using platform::Engine;
using platform::LogCapture;
using platform::SceneObject;
using testing::Concat;
using testing::Journal;
using testing::kFrame;
using testing::LoadLines;
using testing::RecordingActivator;
using testing::WindowLoadLines;

const platform::AudioKit& Kit() {
    return test_support::ShippedAppKit<24000>();
}

// The defaults describe a first launch: a stored player is absent and the logo animator exists.
// Tests override single fields by name and keep the rest.
struct StartUpSetup {
    float loadSleepTimeout = 0.05f;
    float pulseSeconds = 0.5f;
    bool tutorialComplete = false;
    bool logoAnimator = true;
};

// Owns everything a launch needs and drives it by ticks. Tests call Start once, advance with
// RunUntil or RunSeconds, then read the log capture and the journal.
class StartUpTest : public ::testing::Test {
protected:
    // Declaration order matters here. Members are destroyed in reverse, so the engine goes before
    // the audio, catalogue and journal that its scenes point to, and the capture outlives them
    // all.
    LogCapture capture;
    Journal journal;
    CatalogueLoadResult catalogue = LoadCatalogueFile(ShippedCataloguePath());
    std::unique_ptr<platform::OfflineAudio> audio;
    std::unique_ptr<Engine> engine;

    void Start(const StartUpSetup& setup = {}) {
        ASSERT_TRUE(catalogue.Ok());
        audio = std::make_unique<platform::OfflineAudio>(Kit(), 256);
        platform::Engine::Options options;
        // The player record has to be in the store before the engine is constructed, because the
        // options are moved into it on the next line.
        options.preferences = std::make_unique<platform::MemoryPreferenceStore>(Record(setup));
        engine = std::make_unique<Engine>(std::move(options));
        // Registration comes before the boot scene is loaded, since the registry in that scene
        // goes on to load the other windows by name.
        RegisterScenes(setup);
        engine->LoadSceneNow("Boot");
    }

    // Ticks until `done` holds (at most 10 s of frames); false when it never did.
    template <typename Done>
    bool RunUntil(Done done) {
        // 600 frames of 1/60 s make the 10 s limit. The condition is tested before each tick, so
        // one that already holds costs no engine time.
        for (int frame = 0; frame < 600; ++frame) {
            if (done()) {
                return true;
            }
            engine->Tick(kFrame);
        }
        // The loop ends with a tick, so this last test sees what the 600th frame did.
        return done();
    }

    void RunSeconds(double seconds) {
        // Adding 0.5 before the cast rounds to the nearest frame. One second gives 60 ticks even
        // if the division comes out slightly under 60.
        for (int frame = 0; frame < static_cast<int>(seconds / kFrame + 0.5); ++frame) {
            engine->Tick(kFrame);
        }
    }

    bool Noted(const std::string& entry) const {
        return std::find(journal.begin(), journal.end(), entry) != journal.end();
    }
    // Matches the plain show call of whichever recording window made it. An animated show ends in
    // ".Show(animated)" and would not count.
    bool AnyShown() const {
        return std::any_of(journal.begin(), journal.end(),
                           [](const std::string& entry) { return entry.ends_with(".Show"); });
    }
    bool TutorialBeginLogged() const {
        return capture.Contains(
            platform::LogLevel::Info,
            platform::analytics::EventLine(platform::analytics::kEventTutorialBegin));
    }
    const platform::Animator* Logo() const { return logo_.Get(); }

private:
    // An empty store leaves the tutorial incomplete. For a finished player the controller's own
    // default player, key and JSON writer are used, so the record has the form the app reads back.
    static platform::PreferenceValues Record(const StartUpSetup& setup) {
        if (!setup.tutorialComplete) {
            return {};
        }
        Player player = ServerController::CreateDefaultPlayer();
        player.isFtueComplete = true;
        return {{std::string(ServerController::PlayerDataPrefsName),
                 ServerController::PlayerToJson(player)}};
    }

    void RegisterScenes(const StartUpSetup& setup) {
        engine->RegisterScene("Boot", [setup](platform::Scene& scene) {
            auto& registry = scene.CreateRoot("Registry").AddComponent<InterfaceController>();
            registry.showLogs = true;
            registry.loadSleepTimeout = setup.loadSleepTimeout;
        });
        // The setup is copied into the builder because the loading scene may be built during later
        // ticks, when the argument of Start no longer exists.
        engine->RegisterScene(
            "LoadingScene", [this, setup](platform::Scene& scene) { BuildLoading(scene, setup); });
        // The context holds plain pointers into the catalogue and the audio object, so both must
        // stay alive while the window can use them.
        RegisterGlobalLogicScene(*engine, AppContext{catalogue.settings.get(), &audio->System()});
        // Each of these four windows gets one root with the default activator. The root's name
        // becomes the prefix of its journal entries.
        testing::RegisterWindow(*engine, GameWindow::MainScene, {{"MainSceneActivator"}}, journal);
        testing::RegisterWindow(*engine, GameWindow::SpinnerScene, {{"SpinnerSceneActivator"}},
                                journal);
        testing::RegisterWindow(*engine, GameWindow::TamboroScene, {{"TamboroSceneActivator"}},
                                journal);
        testing::RegisterWindow(*engine, GameWindow::PopupMenu, {{"PopupMenuActivator"}}, journal);
    }

    // The loading window: the activator, and a logo whose "Pulse" clip ends the logo
    // animation after `pulseSeconds`.
    void BuildLoading(platform::Scene& scene, const StartUpSetup& setup) {
        SceneObject& root = scene.CreateRoot("LoadingMenu");
        auto& loading = root.AddComponent<LoadingMenuActivator>();
        // Both calls write to the same journal as the windows, so one comparison covers the order
        // of shows, spinner set-up and tutorial hint.
        loading.calls = {[this] { journal.push_back("SetupSpinners"); },
                         [this] { journal.push_back("StartFtueSequence"); }};
        // Returning here leaves the activator's animator reference empty, which is the case the
        // last test examines.
        if (!setup.logoAnimator) {
            return;
        }
        SceneObject& logo = root.CreateChild("Logo");
        auto& events = logo.AddComponent<LogoAnimationEvents>();
        auto& animator = logo.AddComponent<platform::Animator>();
        animator.AddClip({"Pulse", setup.pulseSeconds, false, {}});
        // The end of a clip is forwarded whatever its name. The events component sits on the same
        // object as the animator, so the captured reference stays valid as long as that object
        // does.
        animator.onClipEnd = [&events](const std::string&) { events.LogoAnimationOver(); };
        loading.logoAnimator = animator.SelfRef<platform::Animator>();
        // The fixture keeps its own reference so that tests can watch the animation. Before the
        // loading window is built, Logo() gives null.
        logo_ = loading.logoAnimator;
    }

    platform::Ref<platform::Animator> logo_;
};

// Compares the whole launch, once through the log and once through the journal, so a missing,
// repeated or swapped step fails.
TEST_F(StartUpTest, LoadsTheFiveWindowsThenShowsTheMainWindowsInOrder) {
    Start();
    // The tutorial event is the last step of the sequence, so both records are complete when this
    // wait ends.
    ASSERT_TRUE(RunUntil([&] { return TutorialBeginLogged(); }));

    // Initialising and hiding are two full passes over the five windows, not a pair of steps per
    // window. The global-logic window is real, so it appears in this list but not in the journal.
    const std::vector<std::string> initialiseAndHide = {"[LOAD] Initialize: GlobalLogic",
                                                        "[LOAD] Initialize: MainSceneActivator",
                                                        "[LOAD] Initialize: SpinnerSceneActivator",
                                                        "[LOAD] Initialize: TamboroSceneActivator",
                                                        "[LOAD] Initialize: PopupMenuActivator",
                                                        "[LOAD] Hide: GlobalLogic",
                                                        "[LOAD] Hide: MainSceneActivator",
                                                        "[LOAD] Hide: SpinnerSceneActivator",
                                                        "[LOAD] Hide: TamboroSceneActivator",
                                                        "[LOAD] Hide: PopupMenuActivator",
                                                        "[LOAD] Callback",
                                                        "[LOAD] End"};
    // Two loading routines follow each other: one for the loading window, one for the main
    // windows. The show calls stand after the second "End" because they wait for the logo, not for
    // the load.
    EXPECT_EQ(LoadLines(capture),
              Concat({{"[LOAD] Start loading routine"},
                      WindowLoadLines("LoadingScene"),
                      {"[LOAD] Initialize: LoadingMenu", "[LOAD] Hide: LoadingMenu",
                       "[LOAD] Callback", "[LOAD] Show call to LoadingMenu", "[LOAD] End"},
                      {"[LOAD] Start loading routine"},
                      WindowLoadLines("GlobalLogic"),
                      WindowLoadLines("MainScene"),
                      WindowLoadLines("SpinnerScene"),
                      WindowLoadLines("TamboroScene"),
                      WindowLoadLines("PopupMenu"),
                      initialiseAndHide,
                      {"[LOAD] Show call to GlobalLogic", "[LOAD] Show call to MainSceneActivator",
                       "[LOAD] Show call to SpinnerSceneActivator",
                       "[LOAD] Show call to PopupMenuActivator"}}));

    // Each stand-in hides itself when created, then goes through the registry's passes; the
    // play-along window is loaded, initialised and hidden but not shown.
    EXPECT_EQ(journal, (Journal{"MainSceneActivator.Hide", "SpinnerSceneActivator.Hide",
                                "TamboroSceneActivator.Hide", "PopupMenuActivator.Hide",
                                "MainSceneActivator.Initialize", "SpinnerSceneActivator.Initialize",
                                "TamboroSceneActivator.Initialize", "PopupMenuActivator.Initialize",
                                "MainSceneActivator.Hide", "SpinnerSceneActivator.Hide",
                                "TamboroSceneActivator.Hide", "PopupMenuActivator.Hide",
                                "MainSceneActivator.Show", "SpinnerSceneActivator.Show",
                                "PopupMenuActivator.Show", "SetupSpinners", "StartFtueSequence"}));
    EXPECT_FALSE(engine->RunInBackground()) << "the loading window switches it off";
    EXPECT_EQ(capture.Count(platform::LogLevel::Error), 0u);
}

TEST_F(StartUpTest, WarmsUpPlaybackWithTheMainWindowsAndStartsTheTutorialAfterAFifthOfASecond) {
    Start();
    ASSERT_TRUE(RunUntil([&] { return Noted("SetupSpinners"); }));
    EXPECT_TRUE(audio->Sequencer("drums")->IsEnabled()) << "playback warms up, muted";
    // Time is read after the frame that set up the spinners, so the two bounds below measure the
    // delay from that frame.
    const double shownAt = engine->Time();

    ASSERT_TRUE(RunUntil([&] { return TutorialBeginLogged(); }));
    // The tolerance absorbs rounding in the summed frame times. With the next check it pins the
    // event to the first frame at or past the delay: 0.2 s is 12 frames, so a 14th would fail.
    EXPECT_GE(engine->Time() - shownAt, LoadingMenuActivator::TUTORIAL_DELAY - 1e-9);
    EXPECT_LT(engine->Time() - shownAt, LoadingMenuActivator::TUTORIAL_DELAY + kFrame);
    EXPECT_TRUE(Noted("StartFtueSequence")) << "the hint comes first, then the event";
}

TEST_F(StartUpTest, APlayerWhoFinishedTheTutorialGetsNoHintAndNoTutorialEvent) {
    Start({.tutorialComplete = true});
    ASSERT_TRUE(RunUntil([&] { return Noted("SetupSpinners"); }));
    // One second is five times the tutorial delay, so a hint or event that was going to come would
    // have come by now.
    RunSeconds(1.0);
    EXPECT_FALSE(Noted("StartFtueSequence"));
    EXPECT_FALSE(TutorialBeginLogged());
}

// Varies load speed and logo length independently, so the tests can tell waiting for the load from
// waiting for the logo.
struct Pace {
    const char* name;
    float loadSleepTimeout; // how fast the windows load
    float pulseSeconds;     // how long the logo animation runs
};

// Test names show the case's name, not its bytes.
void PrintTo(const Pace& tested, std::ostream* out) {
    *out << tested.name;
}

class StartUpPaceTest : public StartUpTest, public ::testing::WithParamInterface<Pace> {};

TEST_P(StartUpPaceTest, TheMainWindowsAppearOnlyWhenTheLogoAnimationHasEnded) {
    const Pace pace = GetParam();
    Start({.loadSleepTimeout = pace.loadSleepTimeout, .pulseSeconds = pace.pulseSeconds});
    // The null test comes first because the logo does not exist until the loading window has been
    // built.
    ASSERT_TRUE(RunUntil([&] { return Logo() != nullptr && Logo()->IsPlaying(); }))
        << "the five-window load ends with the pulse";
    EXPECT_EQ(Logo()->PlayingClip(), "Pulse");
    EXPECT_FALSE(AnyShown());

    // The clip may have advanced within the frame that started it.
    const double pulseStart = engine->Time() - Logo()->PlayingTime();
    // The loop leaves after the tick in which the clip stopped, so the check below it demands the
    // show in that same frame, not one later.
    while (Logo()->IsPlaying()) {
        EXPECT_FALSE(AnyShown()) << "at " << engine->Time() - pulseStart << " s into the pulse";
        engine->Tick(kFrame);
    }
    EXPECT_TRUE(Noted("MainSceneActivator.Show")) << "shown in the frame the animation ends";
    // Subtracting the clip's own playing time gave its true start, so the span must reach the
    // clip's length. The small tolerance covers float rounding.
    EXPECT_GE(engine->Time() - pulseStart, pace.pulseSeconds - 1e-4);
}

// With instant loads a 1 s logo must still hold the windows back. With 0.5 s loads and a 0.1 s
// logo, the pulse must still start after the load and run its course.
INSTANTIATE_TEST_SUITE_P(LoadAndLogoSpeeds, StartUpPaceTest,
                         ::testing::Values(Pace{"InstantLoadsLongLogo", 0.0f, 1.0f},
                                           Pace{"QuickLoadsShortLogo", 0.05f, 0.1f},
                                           Pace{"SlowLoadsShortLogo", 0.5f, 0.1f}),
                         [](const ::testing::TestParamInfo<Pace>& param) {
                             // GoogleTest needs unique names made of letters and digits here,
                             // which the case names satisfy.
                             return std::string(param.param.name);
                         });

// A missing animator is logged as an error but must not block the launch: the windows are shown
// and the spinners set up without a clip to wait for.
TEST_F(StartUpTest, WithoutALogoAnimatorTheAppStillReachesTheMainScreen) {
    Start({.logoAnimator = false});
    ASSERT_TRUE(RunUntil([&] { return Noted("SetupSpinners"); }));
    EXPECT_TRUE(Noted("MainSceneActivator.Show"));
    EXPECT_TRUE(capture.Contains(platform::LogLevel::Error, "has no logo animator"));
}

} // namespace
} // namespace tamboro
