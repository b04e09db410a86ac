// A small app of a boot scene, a loading window and three windows, run through start-up:
// the registry loads the loading window, whose initialisation loads the three windows in
// one request; its callback shows them.

#include "app/shell/interface_controller.h"
#include "app/shell/scene_activation_behaviour.h"
#include "tests/app/shell/shell_test_support.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tamboro {
namespace {

using platform::AnimatedProperty;
using platform::Animator;
using platform::Button;
using platform::Camera;
using platform::Canvas;
using platform::Engine;
using platform::LogCapture;
using platform::Scene;
using platform::SceneObject;
using testing::Concat;
using testing::kFrame;
using testing::LoadLines;
using testing::WindowLoadLines;

// The order matters: loading, initialising, hiding and showing all follow it, and the expected log
// in the start-up test spells it out.
constexpr GameWindow kAppWindows[] = {GameWindow::GlobalLogic, GameWindow::MainScene,
                                      GameWindow::PopupMenu};

/// A window whose show also lets its buttons take input.
template <GameWindow W>
class AppWindow : public SceneActivationBehaviour<AppWindow<W>> {
public:
    // SetButtonsEnabled reaches only buttons that Initialize has collected, so the registry has to
    // initialise the window before showing it. The button is built non-interactable and becomes
    // usable through this call.
    void Show(bool animated) override {
        SceneActivationBehaviour<AppWindow<W>>::Show(animated);
        this->SetButtonsEnabled(true);
    }
};

/// The loading window: once initialised it waits for the end of the frame, so that it is
/// on screen first, then asks for the three windows and shows them when they are ready.
class LoadingWindow : public SceneActivationBehaviour<LoadingWindow> {
public:
    // Set after the last Show call in the callback, so a test that sees it true knows all three
    // windows have been asked to show.
    bool windowsShown = false;

    // Replaces the base version without calling it, which is why this window's interactables list
    // stays empty. The routine suspends at its first wait, so the registry can go on to hide and
    // show this window.
    void Initialize() override { StartRoutine(LoadWindows()); }

private:
    platform::Routine LoadWindows() {
        co_await platform::WaitEndOfFrame{};
        InterfaceController* registry = InterfaceController::Instance();
        // The callback keeps plain pointers to this window and to the registry, so both have to
        // stay alive until the three scenes have loaded.
        registry->Load({std::begin(kAppWindows), std::end(kAppWindows)}, [this, registry] {
            for (const GameWindow window : kAppWindows) {
                registry->Show(window, false);
            }
            windowsShown = true;
        });
    }
};

// Camera, root canvas with a button and a "Show" clip that grows the canvas to full size,
// and a backdrop object without an activator.
template <typename Activator>
void BuildWindow(Scene& scene, const std::string& activatorName) {
    // The root takes the activator's name, which differs from the scene's: the log shows
    // "GlobalLogic" while loading but "GlobalLogicWindow" when initialising, hiding and showing.
    SceneObject& root = scene.CreateRoot(activatorName);
    auto& activator = root.AddComponent<Activator>();
    activator.canvasCamera = root.CreateChild("Camera").AddComponent<Camera>().SelfRef<Camera>();
    SceneObject& canvasObject = root.CreateChild("Canvas");
    activator.canvasRoot = canvasObject.AddComponent<Canvas>().SelfRef<Canvas>();
    Animator& animator = canvasObject.AddComponent<Animator>();
    // The last key sits at 0.25 s, the clip's full length, so the canvas reaches scale 1 just as
    // the clip ends.
    animator.AddClip({"Show",
                      0.25f,
                      false,
                      {{AnimatedProperty::LocalScale,
                        canvasObject.Self(),
                        {{0.0f, glm::vec4(0.5f)}, {0.25f, glm::vec4(1.0f)}}}}});
    activator.canvasAnimator = animator.SelfRef<Animator>();
    // Starts switched off so that a usable button later proves that Initialize collected it and
    // Show enabled it.
    canvasObject.CreateChild("Button").AddComponent<Button>().SetInteractable(false);
    scene.CreateRoot("Backdrop");
}

template <GameWindow W>
void RegisterAppWindow(Engine& engine, const std::string& activatorName) {
    // The name is captured by value because the builder runs when the registry loads the scene,
    // long after this function has returned.
    engine.RegisterScene(GameWindowNames::SceneName(W), [activatorName](Scene& scene) {
        BuildWindow<AppWindow<W>>(scene, activatorName);
    });
}

class ShellAppTest : public ::testing::Test {
protected:
    LogCapture quiet;
    Engine engine;

    // Only registers the scenes. Nothing is loaded until a test loads "Boot", whose registry then
    // starts the chain with the loading window.
    void SetUp() override {
        engine.RegisterScene("Boot", [](Scene& scene) {
            auto& registry = scene.CreateRoot("Registry").AddComponent<InterfaceController>();
            registry.startSceneName = GameWindow::LoadingScene;
            registry.showLogs = true;
            registry.loadSleepTimeout = 0.05f;
        });
        engine.RegisterScene(
            "LoadingScene", [](Scene& scene) { BuildWindow<LoadingWindow>(scene, "LoadingMenu"); });
        RegisterAppWindow<GameWindow::GlobalLogic>(engine, "GlobalLogicWindow");
        RegisterAppWindow<GameWindow::MainScene>(engine, "MainWindow");
        RegisterAppWindow<GameWindow::PopupMenu>(engine, "PopupWindow");
    }

    // Loading is spread over frames, so this ticks until the flag is set, with 600 frames as the
    // limit. The instance is null until the loading scene exists. FAIL leaves only this function,
    // and the calling test carries on.
    void RunUntilWindowsShown() {
        for (int frame = 0; frame < 600; ++frame) {
            engine.Tick(kFrame);
            const LoadingWindow* loading = LoadingWindow::Instance();
            if (loading != nullptr && loading->windowsShown) {
                return;
            }
        }
        FAIL() << "the three windows were never shown";
    }

    template <GameWindow W>
    void ExpectShownAndUsable() {
        const AppWindow<W>* window = AppWindow<W>::Instance();
        ASSERT_NE(window, nullptr) << GameWindowMemberName(W);
        EXPECT_TRUE(window->canvasRoot->Object().ActiveInHierarchy());
        EXPECT_TRUE(window->canvasCamera->Object().ActiveInHierarchy());
        // Has to be an ASSERT, since front() on an empty list is undefined.
        ASSERT_EQ(window->interactables.size(), 1u);
        EXPECT_TRUE(window->interactables.front()->Interactable());
        EXPECT_FLOAT_EQ(window->canvasRoot->Object().LocalScale().x, 1.0f)
            << "the show clip has played to its end";
    }
};

TEST_F(ShellAppTest, StartUpLoadsInitialisesHidesAndShowsTheWindowsInOrder) {
    LogCapture capture;
    engine.LoadSceneNow("Boot");
    RunUntilWindowsShown();
    // The clip lasts 0.25 s, so 30 frames are enough as long as kFrame is at least about 0.0084 s.
    for (int frame = 0; frame < 30; ++frame) {
        engine.Tick(kFrame); // let the show clips end
    }

    // Each request loads all its scenes, then initialises all, hides all and runs the callback,
    // whose Show calls are logged before "End". The second request starts after the first has
    // ended because LoadingWindow waits for the end of the frame before calling Load.
    EXPECT_EQ(LoadLines(capture),
              Concat({{"[LOAD] Start loading routine"},
                      WindowLoadLines("LoadingScene"),
                      {"[LOAD] Initialize: LoadingMenu", "[LOAD] Hide: LoadingMenu",
                       "[LOAD] Callback", "[LOAD] Show call to LoadingMenu", "[LOAD] End"},
                      {"[LOAD] Start loading routine"},
                      WindowLoadLines("GlobalLogic"),
                      WindowLoadLines("MainScene"),
                      WindowLoadLines("PopupMenu"),
                      {"[LOAD] Initialize: GlobalLogicWindow", "[LOAD] Initialize: MainWindow",
                       "[LOAD] Initialize: PopupWindow", "[LOAD] Hide: GlobalLogicWindow",
                       "[LOAD] Hide: MainWindow", "[LOAD] Hide: PopupWindow", "[LOAD] Callback",
                       "[LOAD] Show call to GlobalLogicWindow", "[LOAD] Show call to MainWindow",
                       "[LOAD] Show call to PopupWindow", "[LOAD] End"}}));

    ExpectShownAndUsable<GameWindow::GlobalLogic>();
    ExpectShownAndUsable<GameWindow::MainScene>();
    ExpectShownAndUsable<GameWindow::PopupMenu>();

    const LoadingWindow* loading = LoadingWindow::Instance();
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(loading->canvasRoot->Object().ActiveInHierarchy()) << "no step hides it";
    EXPECT_TRUE(loading->interactables.empty()) << "its Initialize collects no buttons";

    const InterfaceController* registry = InterfaceController::Instance();
    ASSERT_NE(registry, nullptr);
    EXPECT_TRUE(registry->currentlyLoading.empty());
    EXPECT_EQ(registry->activators.size(), 5u) << "NoWindow, the loading window and three";
    EXPECT_EQ(registry->activators.at(GameWindow::MainScene).size(), 1u)
        << "the backdrop has no activator";
    EXPECT_EQ(capture.Count(platform::LogLevel::Error), 0u);
    EXPECT_EQ(capture.Count(platform::LogLevel::Warning), 0u);
}

TEST_F(ShellAppTest, LoadingWindowIsOnScreenBeforeTheOtherWindowsLoad) {
    engine.LoadSceneNow("Boot");
    const InterfaceController* registry = InterfaceController::Instance();
    ASSERT_NE(registry, nullptr);
    // The condition is tested before each tick, so the loop stops after the first frame in which
    // GlobalLogic, the first window of the second request, counts as loading.
    for (int frame = 0; frame < 600 && !registry->IsLoading(GameWindow::GlobalLogic); ++frame) {
        engine.Tick(kFrame);
    }
    // Tells a real stop from running out of frames, as the loop ends the same way in both cases.
    ASSERT_TRUE(registry->IsLoading(GameWindow::GlobalLogic));
    const LoadingWindow* loading = LoadingWindow::Instance();
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(loading->canvasRoot->Object().ActiveInHierarchy());
    EXPECT_EQ(engine.FindScene("GlobalLogic"), nullptr) << "its load has only begun";
}

} // namespace
} // namespace tamboro
