/*
 * Checks how InterfaceController turns requests for windows into loaded scenes, registered
 * activators and calls on them. The windows are built from recording activators that write their
 * calls to a shared journal, while log captures collect the registry's own lines; together they
 * show the order of events. A request loads its missing windows one after another, then runs
 * Initialize and Hide over the windows it covers, and then calls back. Most tests use a registry
 * whose start is already over; those about the start and the back key build their own engine and
 * tick it themselves.
 */
#include "app/shell/interface_controller.h"
#include "platform/prefs.h"
#include "tests/app/shell/shell_test_support.h"

#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace tamboro {
namespace {

using platform::Engine;
using platform::LogCapture;
using platform::LogLevel;
using testing::Concat;
using testing::Journal;
using testing::kFrame;
using testing::LoadLines;
using testing::RecordingActivator;
using testing::RegisterWindow;
using testing::WindowLoadLines;

// References in the list can outlive their activators; an expired one is shown as a placeholder
// instead of being followed.
std::vector<std::string> Names(const InterfaceController::ActivatorList& list) {
    std::vector<std::string> names;
    for (const auto& ref : list) {
        names.push_back(ref ? ref->name() : "<gone>");
    }
    return names;
}

// A registry in a boot object that has started (its own request for NoWindow has ended and
// the social client has reported itself initialised), with windows Main (MainA, MainB),
// Popup (Popup) and GlobalLogic (Logic) registered with the engine.
class InterfaceControllerTest : public ::testing::Test {
protected:
    LogCapture quiet; // every line of the fixture's engine; tests capture their own
    // The activators write into it, so it is declared before the engine and outlives them.
    Journal journal;
    Engine engine;
    InterfaceController& registry = MakeRegistry(engine);

    // The fields are set before the first tick because Start reads them then. With NoWindow as the
    // start window, the registry's own request leaves no scene and no journal entry behind.
    static InterfaceController& MakeRegistry(Engine& engine) {
        auto& made = engine.CreateObject("Registry").AddComponent<InterfaceController>();
        made.startSceneName = GameWindow::NoWindow;
        made.showLogs = true;
        made.loadSleepTimeout = 0.1f;
        return made;
    }

    // Registering only hands the engine the builders; activators come into being when a window is
    // loaded, so the journal is still empty after this. The two frames keep the start's log lines
    // out of captures opened by the tests.
    void SetUp() override {
        RegisterWindow(engine, GameWindow::MainScene, {{"MainA"}, {"MainB"}}, journal);
        RegisterWindow(engine, GameWindow::PopupMenu, {{"Popup"}}, journal);
        RegisterWindow(engine, GameWindow::GlobalLogic, {{"Logic"}}, journal);
        engine.Tick(kFrame); // Start
        engine.Tick(kFrame); // the social client reports back
    }

    void TickUntil(const std::function<bool()>& done, int maxFrames = 600) {
        // The condition is tested before the first frame, so a request that ended inside Load
        // costs no tick. The default limit of 600 frames is ten seconds of engine time.
        for (int i = 0; i < maxFrames && !done(); ++i) {
            engine.Tick(kFrame);
        }
        // An ASSERT leaves only the function it stands in: the test is marked as failed, but its
        // body goes on after this helper.
        ASSERT_TRUE(done()) << "not done after " << maxFrames << " frames";
    }

    void LoadAndWait(std::vector<GameWindow> scenes) {
        bool done = false;
        registry.Load(std::move(scenes), [&] { done = true; });
        TickUntil([&] { return done; });
    }
};

// The window counts as registered with an empty list. The lookup with at would throw if the entry
// were missing.
TEST_F(InterfaceControllerTest, RequestForNoWindowLoadsNothingAndEndsAtOnce) {
    LogCapture capture;
    const std::size_t scenesBefore = engine.LoadedScenes().size();
    bool called = false;
    registry.Load({GameWindow::NoWindow}, [&] { called = true; });
    EXPECT_TRUE(called) << "the callback runs before Load returns";
    EXPECT_EQ(LoadLines(capture), (std::vector<std::string>{"[LOAD] Start loading routine",
                                                            "[LOAD] Callback", "[LOAD] End"}));
    EXPECT_EQ(engine.LoadedScenes().size(), scenesBefore);
    EXPECT_TRUE(registry.activators.at(GameWindow::NoWindow).empty());
}

TEST_F(InterfaceControllerTest, PassesRunInOrderAcrossAllWindowsOfARequest) {
    LogCapture capture;
    bool done = false;
    // The callback writes to the same journal as the activators, which places it after both passes
    // and not merely somewhere in the request.
    registry.Load({GameWindow::MainScene, GameWindow::PopupMenu}, [&] {
        journal.push_back("callback");
        done = true;
    });
    TickUntil([&] { return done; });

    // Both windows are loaded before the first Initialize, and the last Initialize comes before
    // the first Hide of the passes, so the passes span the request instead of running window by
    // window.
    EXPECT_EQ(LoadLines(capture),
              Concat({{"[LOAD] Start loading routine"},
                      WindowLoadLines("MainScene"),
                      WindowLoadLines("PopupMenu"),
                      {"[LOAD] Initialize: MainA", "[LOAD] Initialize: MainB",
                       "[LOAD] Initialize: Popup", "[LOAD] Hide: MainA", "[LOAD] Hide: MainB",
                       "[LOAD] Hide: Popup", "[LOAD] Callback", "[LOAD] End"}}));
    // Each activator hides itself when created, then gets the request's two passes.
    EXPECT_EQ(journal, (Journal{"MainA.Hide", "MainB.Hide", "Popup.Hide", "MainA.Initialize",
                                "MainB.Initialize", "Popup.Initialize", "MainA.Hide", "MainB.Hide",
                                "Popup.Hide", "callback"}));
    EXPECT_EQ(Names(registry.activators.at(GameWindow::MainScene)),
              (std::vector<std::string>{"MainA", "MainB"}));
    EXPECT_TRUE(registry.currentlyLoading.empty());
}

TEST_F(InterfaceControllerTest, WindowsLoadOneAfterAnotherPolledEveryTimeout) {
    // Frames are counted from here because the setup has already used some.
    const std::uint64_t start = engine.FrameCount();
    std::vector<std::uint64_t> registeredAt;
    bool popupLoadedAtFirstProgress = true;
    // No end callback is given, which the registry accepts; the test waits for the second progress
    // report instead.
    registry.LoadWithProgress(
        {GameWindow::MainScene, GameWindow::PopupMenu}, nullptr, [&](std::int32_t index) {
            registeredAt.push_back(engine.FrameCount() - start);
            // Looks for the second scene at the moment the first window reports. If both loads
            // were started together, it could already be there.
            if (index == 0) {
                popupLoadedAtFirstProgress = engine.FindScene("PopupMenu") != nullptr;
            }
        });
    TickUntil([&] { return registeredAt.size() == 2; });
    // 0.1 s at 60 frames per second is six frames per window.
    EXPECT_EQ(registeredAt, (std::vector<std::uint64_t>{6, 12}));
    EXPECT_FALSE(popupLoadedAtFirstProgress) << "the second load starts after the first ends";
}

TEST_F(InterfaceControllerTest, RequestOfRegisteredWindowsEndsBeforeLoadReturnsAndRepeatsPasses) {
    LoadAndWait({GameWindow::MainScene});
    // Drops the first load's entries. The repeated request then shows no Hide ahead of Initialize,
    // which means that no activator was created again.
    journal.clear();
    LogCapture capture;
    bool called = false;
    registry.Load({GameWindow::MainScene}, [&] { called = true; });
    EXPECT_TRUE(called);
    EXPECT_EQ(journal,
              (Journal{"MainA.Initialize", "MainB.Initialize", "MainA.Hide", "MainB.Hide"}));
    EXPECT_EQ(LoadLines(capture),
              (std::vector<std::string>{"[LOAD] Start loading routine", "[LOAD] Initialize: MainA",
                                        "[LOAD] Initialize: MainB", "[LOAD] Hide: MainA",
                                        "[LOAD] Hide: MainB", "[LOAD] Callback", "[LOAD] End"}));
}

// The lookup must not add an entry: afterwards the window still counts as unregistered, so a later
// request would load it.
TEST_F(InterfaceControllerTest, ShowAndHideOfAWindowNeverLoadedDoNothing) {
    LogCapture capture;
    registry.Show(GameWindow::TamboroScene, true);
    registry.Hide(GameWindow::TamboroScene);
    EXPECT_TRUE(capture.Lines().empty());
    EXPECT_FALSE(registry.IsRegistered(GameWindow::TamboroScene));
}

// The second argument of Show is passed on to the activators, where true appears in the journal as
// (animated).
TEST_F(InterfaceControllerTest, ShowAndHideCallEveryActivatorInListOrder) {
    LoadAndWait({GameWindow::MainScene});
    journal.clear();
    LogCapture capture;
    registry.Show(GameWindow::MainScene, true);
    registry.Hide(GameWindow::MainScene);
    EXPECT_EQ(journal, (Journal{"MainA.Show(animated)", "MainB.Show(animated)", "MainA.Hide",
                                "MainB.Hide"}));
    EXPECT_EQ(LoadLines(capture),
              (std::vector<std::string>{"[LOAD] Show call to MainA", "[LOAD] Show call to MainB",
                                        "[LOAD] Hide call to MainA", "[LOAD] Hide call to MainB"}));
}

TEST_F(InterfaceControllerTest, ObjectsWithoutAnActivatorAreLeftOut) {
    // The false marks an object built without an activator. Decor stands between A and B to show
    // that a skipped object leaves no gap in the list.
    RegisterWindow(engine, GameWindow::TamboroScene, {{"A"}, {"Decor", false}, {"B"}}, journal);
    RegisterWindow(engine, GameWindow::FTUEOverlay, {{"Backdrop", false}}, journal);
    // Built by hand to put two activators on one root object, of which the list should take one.
    engine.RegisterScene("SpinnerScene", [this](platform::Scene& scene) {
        platform::SceneObject& root = scene.CreateRoot("Double");
        root.AddComponent<RecordingActivator>(journal);
        root.AddComponent<RecordingActivator>(journal);
    });
    LoadAndWait({GameWindow::TamboroScene, GameWindow::FTUEOverlay, GameWindow::SpinnerScene});

    EXPECT_EQ(Names(registry.activators.at(GameWindow::TamboroScene)),
              (std::vector<std::string>{"A", "B"}));
    // A window without any activator is still registered, with an empty list. Otherwise it would
    // look as if it had not been loaded.
    ASSERT_TRUE(registry.IsRegistered(GameWindow::FTUEOverlay));
    EXPECT_TRUE(registry.activators.at(GameWindow::FTUEOverlay).empty());

    const auto& spinner = registry.activators.at(GameWindow::SpinnerScene);
    ASSERT_EQ(spinner.size(), 1u) << "only the first activator of an object";
    EXPECT_EQ(spinner.front().Get(), engine.FindScene("SpinnerScene")
                                         ->RootObjects()
                                         .front()
                                         ->GetComponent<ISceneActivationBehaviour>());
}

// The index is the window's place in the request, not a count of loads. With GlobalLogic
// registered beforehand, the second case reports 1 for MainScene and nothing for index 0. In the
// third case nothing is left to load, so there is no report.
TEST_F(InterfaceControllerTest, ProgressCarriesTheIndexWithinTheRequest) {
    struct Case {
        std::vector<GameWindow> preloaded;
        std::vector<GameWindow> request;
        std::vector<std::int32_t> expected;
    };
    const Case cases[] = {
        {{}, {GameWindow::MainScene, GameWindow::PopupMenu}, {0, 1}},
        {{GameWindow::GlobalLogic}, {GameWindow::GlobalLogic, GameWindow::MainScene}, {1}},
        {{GameWindow::MainScene}, {GameWindow::MainScene, GameWindow::NoWindow}, {}},
    };
    for (const Case& c : cases) {
        for (const GameWindow window :
             {GameWindow::GlobalLogic, GameWindow::MainScene, GameWindow::PopupMenu}) {
            // The cases share one engine, so the windows of the previous case are forgotten first.
            // In the first round none of them is loaded, which Unload has to accept.
            registry.Unload(window);
        }
        if (!c.preloaded.empty()) {
            LoadAndWait(c.preloaded);
        }
        std::vector<std::int32_t> progress;
        bool done = false;
        registry.LoadWithProgress(
            c.request, [&] { done = true; },
            [&](std::int32_t index) { progress.push_back(index); });
        TickUntil([&] { return done; });
        EXPECT_EQ(progress, c.expected) << "request of " << c.request.size() << " windows";
    }
}

TEST_F(InterfaceControllerTest, ProgressComesAfterTheWindowsActivatorsAreRegistered) {
    const std::vector<GameWindow> request = {GameWindow::MainScene, GameWindow::PopupMenu};
    std::vector<std::vector<std::string>> registeredAtProgress;
    bool done = false;
    registry.LoadWithProgress(
        request, [&] { done = true; },
        [&](std::int32_t index) {
            // Maps the reported index back to its window, as a caller would. An unregistered
            // window gives a marker text in place of an exception from at.
            const GameWindow window = request[static_cast<std::size_t>(index)];
            registeredAtProgress.push_back(registry.IsRegistered(window)
                                               ? Names(registry.activators.at(window))
                                               : std::vector<std::string>{"<not registered>"});
        });
    TickUntil([&] { return done; });
    EXPECT_EQ(registeredAtProgress,
              (std::vector<std::vector<std::string>>{{"MainA", "MainB"}, {"Popup"}}));
}

// No builder is registered for SpinnerScene in this test, so the engine cannot load it. The
// failure costs an error line, but the request carries on with MainScene.
TEST_F(InterfaceControllerTest, WindowWhoseSceneCannotBeLoadedIsRegisteredEmptyAtOnce) {
    LogCapture capture;
    std::vector<std::int32_t> progress;
    bool done = false;
    registry.LoadWithProgress(
        {GameWindow::SpinnerScene, GameWindow::MainScene}, [&] { done = true; },
        [&](std::int32_t index) { progress.push_back(index); });
    // Checked before any tick: the report for the failed window arrives inside LoadWithProgress,
    // without waiting for the poll timeout.
    EXPECT_EQ(progress, std::vector<std::int32_t>{0}) << "no operation: it goes on at once";
    EXPECT_TRUE(registry.IsRegistered(GameWindow::SpinnerScene));
    EXPECT_TRUE(registry.activators.at(GameWindow::SpinnerScene).empty());
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Window [SpinnerScene]"));

    TickUntil([&] { return done; });
    EXPECT_EQ(progress, (std::vector<std::int32_t>{0, 1}));
    EXPECT_TRUE(registry.IsRegistered(GameWindow::MainScene));
}

TEST_F(InterfaceControllerTest, WindowAnotherRequestIsLoadingIsSkipped) {
    bool firstDone = false;
    registry.Load({GameWindow::PopupMenu, GameWindow::MainScene}, [&] { firstDone = true; });
    // PopupMenu comes first in the request, so this stops at the point where it is finished and
    // MainScene is under way.
    TickUntil([&] { return registry.IsLoading(GameWindow::MainScene); });

    LogCapture capture;
    bool secondDone = false;
    registry.Load({GameWindow::MainScene}, [&] { secondDone = true; });
    // The second request ends while MainScene is still loading. Its callback therefore does not
    // promise that the window is registered; only the first request's callback does.
    EXPECT_TRUE(secondDone);
    EXPECT_EQ(LoadLines(capture), (std::vector<std::string>{"[LOAD] Start loading routine",
                                                            "[LOAD] Callback", "[LOAD] End"}));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "Window [MainScene] is still being loaded"));

    TickUntil([&] { return firstDone; });
    // The skipped request runs no pass over the window, so only the first request initialises it.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "MainA.Initialize"), 1);
    EXPECT_EQ(engine.LoadedScenes().size(), 3u) << "Default, PopupMenu and MainScene once";
}

TEST_F(InterfaceControllerTest, UnloadOfAWindowWhoseSceneIsNotLoadedStillForgetsIt) {
    LoadAndWait({GameWindow::MainScene});
    // The registry is not told, so its list keeps references to activators that are gone. The
    // frame completes the unload before the routines are counted.
    engine.UnloadSceneAsync("MainScene"); // behind the registry's back
    engine.Tick(kFrame);
    const std::size_t routines = engine.RunningRoutineCount();

    // The entry has to go even though there is no scene to remove. Left in place, it would make
    // later requests treat the window as loaded.
    registry.Unload(GameWindow::MainScene);
    EXPECT_FALSE(registry.IsRegistered(GameWindow::MainScene));
    EXPECT_EQ(engine.RunningRoutineCount(), routines) << "nothing to unload, no clean-up";

    LogCapture capture;
    journal.clear();
    registry.Show(GameWindow::MainScene, false);
    EXPECT_TRUE(capture.Lines().empty());
    EXPECT_TRUE(journal.empty());
}

// The count of running routines follows the clean-up: one more after Unload, still one more after
// a frame, and back to the start value after the second.
TEST_F(InterfaceControllerTest, UnloadRemovesTheSceneCleansUpAndAllowsALaterLoad) {
    LoadAndWait({GameWindow::MainScene});
    const std::size_t routines = engine.RunningRoutineCount();
    registry.Unload(GameWindow::MainScene);
    EXPECT_FALSE(registry.IsRegistered(GameWindow::MainScene));
    // The scene can no longer be found as soon as Unload returns, before any frame has run.
    EXPECT_EQ(engine.FindScene("MainScene"), nullptr);
    EXPECT_EQ(engine.RunningRoutineCount(), routines + 1) << "the clean-up routine runs";

    engine.Tick(kFrame); // the unload finishes; unused assets are released
    EXPECT_EQ(engine.RunningRoutineCount(), routines + 1);
    engine.Tick(kFrame); // the release finishes; the clean-up ends
    EXPECT_EQ(engine.RunningRoutineCount(), routines);

    journal.clear();
    LoadAndWait({GameWindow::MainScene});
    // Hide comes first only when an activator has just been created; a request for a window that
    // is still registered would begin with MainA.Initialize.
    EXPECT_EQ(journal.front(), "MainA.Hide") << "a fresh scene was built";
    EXPECT_EQ(Names(registry.activators.at(GameWindow::MainScene)),
              (std::vector<std::string>{"MainA", "MainB"}));
}

// The entry stems from the registry's own start request. Keeping it means that NoWindow continues
// to count as loaded.
TEST_F(InterfaceControllerTest, UnloadOfNoWindowKeepsItRegistered) {
    registry.Unload(GameWindow::NoWindow);
    EXPECT_TRUE(registry.IsRegistered(GameWindow::NoWindow));
}

// Goes through loading, showing, hiding and unloading, the calls that write diagnostic lines, and
// then checks that the work itself was still done.
TEST_F(InterfaceControllerTest, WithShowLogsOffNoLoadLineIsWritten) {
    registry.showLogs = false;
    LogCapture capture;
    LoadAndWait({GameWindow::MainScene, GameWindow::PopupMenu});
    registry.Show(GameWindow::MainScene, true);
    registry.Hide(GameWindow::PopupMenu);
    registry.Unload(GameWindow::PopupMenu);
    engine.Tick(kFrame);
    EXPECT_TRUE(LoadLines(capture).empty());
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "MainA.Initialize"), 1);
}

// The window is shown without animation, hence the plain Show in the journal. A second call on the
// active scene has to pass without an exception.
TEST_F(InterfaceControllerTest, ShowAndSetActiveShowsAndMakesTheSceneActive) {
    LoadAndWait({GameWindow::MainScene});
    journal.clear();
    registry.ShowAndSetActive(GameWindow::MainScene);
    EXPECT_EQ(journal, (Journal{"MainA.Show", "MainB.Show"}));
    ASSERT_NE(engine.ActiveScene(), nullptr);
    EXPECT_EQ(engine.ActiveScene()->Name(), "MainScene");
    EXPECT_NO_THROW(registry.ShowAndSetActive(GameWindow::MainScene)) << "already active";
}

TEST_F(InterfaceControllerTest, ShowAndSetActiveLogsAndPassesOnTheFailure) {
    // A window whose activator is registered but whose scene is not loaded.
    auto& stray = engine.CreateObject("Stray").AddComponent<RecordingActivator>(journal);
    // Writes the entry directly, so the registry takes the window for a registered one while the
    // engine has no such scene. Showing then works and making it active fails.
    registry.activators[GameWindow::TamboroScene] = {stray.SelfRef<ISceneActivationBehaviour>()};
    registry.showLogs = false; // the error is not a diagnostic line
    // Creating the activator already put a Hide into the journal, which would spoil the comparison
    // below.
    journal.clear();
    LogCapture capture;
    // Stays empty if nothing is thrown, so the check after the catch also covers a failure that
    // was swallowed.
    std::string thrown;
    try {
        registry.ShowAndSetActive(GameWindow::TamboroScene);
    } catch (const std::runtime_error& error) {
        thrown = error.what();
    }
    ASSERT_FALSE(thrown.empty()) << "the failure reaches the caller";
    // Show is not undone when the activation fails: the window stays shown, and the caller learns
    // of the failure from the exception.
    EXPECT_EQ(journal, Journal{"Stray.Show"}) << "the window is shown first";
    ASSERT_EQ(capture.Count(LogLevel::Error), 1u);
    const std::string& line = capture.Lines().back().message;
    EXPECT_TRUE(
        line.starts_with("[LOAD] Cannot set active scene 'TamboroScene' with name 'TamboroScene'"))
        << line;
    EXPECT_NE(line.find(thrown), std::string::npos) << "the cause is logged";
    EXPECT_NE(line.find("'Registry'"), std::string::npos) << "the context is logged";
}

// The call names no window: it goes through the lists of the registered windows, and the empty
// list of NoWindow adds nothing.
TEST_F(InterfaceControllerTest, SetButtonsEnabledReachesEveryRegisteredActivator) {
    LoadAndWait({GameWindow::MainScene, GameWindow::PopupMenu});
    journal.clear();
    registry.SetButtonsEnabled(false);
    EXPECT_EQ(journal, (Journal{"MainA.ButtonsOff", "MainB.ButtonsOff", "Popup.ButtonsOff"}));
}

// Calls the handler directly first, then reaches it through the social client. Pausing is a time
// scale of 0 and resuming sets it back to 1.
TEST_F(InterfaceControllerTest, GameShownChangesPauseAndResume) {
    registry.OnGameShownChanged(false);
    EXPECT_EQ(engine.TimeScale(), 0.0);
    registry.OnGameShownChanged(true);
    EXPECT_EQ(engine.TimeScale(), 1.0);

    ASSERT_NE(registry.social.Get(), nullptr) << "the registry added a client at start";
    registry.social->SetGameShown(false); // the callback the registry handed over
    EXPECT_EQ(engine.TimeScale(), 0.0);
}

// Reports a fixed services status.
class FakeServices : public platform::Component, public IServicesClient {
public:
    bool IsInitialised() const override { return initialised; }
    bool initialised = false;
};

// Follows the status through its four states: no client, a client that is not ready, a ready one,
// and one that has been destroyed.
TEST_F(InterfaceControllerTest, ServicesStatusForwardsToTheClient) {
    EXPECT_FALSE(registry.IsServicesInitialised()) << "no client";
    auto& services = engine.CreateObject("Services").AddComponent<FakeServices>();
    // The registry holds a reference that notices when its target is gone, not ownership.
    // Destroying the client therefore needs no call to the registry.
    registry.services = services.SelfRef<FakeServices>();
    EXPECT_FALSE(registry.IsServicesInitialised());
    services.initialised = true;
    EXPECT_TRUE(registry.IsServicesInitialised());
    engine.Destroy(services.Object());
    engine.Tick(kFrame);
    EXPECT_FALSE(registry.IsServicesInitialised()) << "a destroyed client reads as not ready";
}

TEST_F(InterfaceControllerTest, InstanceIsTheRegistryUntilItIsDestroyed) {
    EXPECT_EQ(InterfaceController::Instance(), &registry);
    // From here on the fixture's registry member refers to a destroyed component, so the test asks
    // only Instance.
    engine.Destroy(registry.Object());
    engine.Tick(kFrame);
    EXPECT_EQ(InterfaceController::Instance(), nullptr);
}

// --- Start, social platform and back key, each on an engine of its own ------------------

struct StartedApp {
    LogCapture quiet;
    Journal journal;
    Engine engine;
    // The platform is an engine option and has to be known when the engine is constructed, so it
    // cannot be changed later in a test.
    explicit StartedApp(platform::RuntimePlatform platform = platform::RuntimePlatform::Headless)
        : engine(OnPlatform(platform)) {}

    // Static because it runs in the constructor's initialiser list, before the engine member
    // exists.
    static Engine::Options OnPlatform(platform::RuntimePlatform platform) {
        Engine::Options options;
        options.platform = platform;
        return options;
    }

    // Call it before the tick that is to run Start. A test can still change the returned registry
    // until then, for example to give it a social client.
    InterfaceController& AddRegistry(GameWindow start) {
        auto& registry = engine.CreateObject("Registry").AddComponent<InterfaceController>();
        registry.startSceneName = start;
        registry.showLogs = true;
        // About three frames per window at 60 frames per second, which keeps the start short
        // enough for tests that tick a fixed number of frames.
        registry.loadSleepTimeout = 0.05f;
        return registry;
    }
    void Tick(int frames) {
        for (int i = 0; i < frames; ++i) {
            engine.Tick(kFrame);
        }
    }
};

TEST(InterfaceControllerStartTest, StartReportsActivationAndLoadsAndShowsTheStartWindow) {
    StartedApp app;
    RegisterWindow(app.engine, GameWindow::LoadingScene, {{"Loading"}}, app.journal);
    InterfaceController& registry = app.AddRegistry(GameWindow::LoadingScene);
    LogCapture capture;
    // Covers Start and the poll of about three frames, with some to spare. The capture is opened
    // before it so that the lines of the start are included.
    app.Tick(10);

    EXPECT_EQ(app.journal,
              (Journal{"Loading.Hide", "Loading.Initialize", "Loading.Hide", "Loading.Show"}));
    // The Show line stands between Callback and End, so the start window is shown from within the
    // request's callback, after both passes are over.
    EXPECT_EQ(LoadLines(capture),
              Concat({{"[LOAD] Start loading routine"},
                      WindowLoadLines("LoadingScene"),
                      {"[LOAD] Initialize: Loading", "[LOAD] Hide: Loading", "[LOAD] Callback",
                       "[LOAD] Show call to Loading", "[LOAD] End"}}));
    ASSERT_NE(registry.social.Get(), nullptr);
    EXPECT_EQ(registry.social->ActivationCount(), 1);
}

TEST(InterfaceControllerStartTest, FailedSocialStartIsLoggedAndOtherwiseIgnored) {
    StartedApp app;
    InterfaceController& registry = app.AddRegistry(GameWindow::NoWindow);
    // Added and assigned before the first tick, so that Start works with this failing client
    // instead of adding one of its own.
    auto& social = registry.Object().AddComponent<platform::SocialPlatform>(
        platform::SocialPlatform::Options{.failInitialisation = true});
    registry.social = social.SelfRef<platform::SocialPlatform>();
    LogCapture capture;
    app.Tick(3);
    // The failure is reported as information only, and no activation follows, since that depends
    // on a successful initialisation.
    EXPECT_TRUE(capture.Contains(LogLevel::Info, "Failed to initialize the social-platform SDK"));
    EXPECT_EQ(social.ActivationCount(), 0);
    EXPECT_EQ(capture.Count(LogLevel::Error), 0u);
}

TEST(InterfaceControllerStartTest, SocialClientInitialisedAlreadyOnlyGetsAnActivation) {
    StartedApp app;
    auto& social = app.engine.CreateObject("Social").AddComponent<platform::SocialPlatform>();
    // Initialised without callbacks and completed by the tick, before any registry exists. Start
    // therefore meets a client that is ready and has not been activated yet.
    social.Init({}, {});
    app.Tick(1);
    ASSERT_TRUE(social.IsInitialized());

    InterfaceController& registry = app.AddRegistry(GameWindow::NoWindow);
    registry.social = social.SelfRef<platform::SocialPlatform>();
    LogCapture capture;
    app.Tick(1); // Start
    EXPECT_EQ(social.ActivationCount(), 1);
    EXPECT_EQ(capture.Count(LogLevel::Warning), 0u) << "no second Init";
}

TEST(InterfaceControllerBackKeyTest, BackKeyQuitsOnAndroidAndDesktopButNotHeadless) {
    struct Case {
        platform::RuntimePlatform platform;
        bool quits;
    };
    for (const Case c : {Case{platform::RuntimePlatform::Headless, false},
                         Case{platform::RuntimePlatform::Desktop, true},
                         Case{platform::RuntimePlatform::Android, true}}) {
        // A new app for each case, because a quit request from one platform would otherwise carry
        // over into the next.
        StartedApp app(c.platform);
        app.AddRegistry(GameWindow::NoWindow);
        app.Tick(2);
        EXPECT_FALSE(app.engine.QuitRequested()) << "no key, no quit";
        // The key waits in the queue until the next frame, so one tick is enough for the registry
        // to see it. On the headless platform it is queued as well, but has no effect.
        app.engine.GetInput().QueueBackKey();
        app.Tick(1);
        EXPECT_EQ(app.engine.QuitRequested(), c.quits) << platform::RuntimePlatformName(c.platform);
    }
}

} // namespace
} // namespace tamboro
