#include "app/scenes/app_scenes.h"

#include "app/scenes/global_logic_scene.h"
#include "app/scenes/loading_scene.h"
#include "app/scenes/main_scene.h"
#include "app/scenes/notation_templates.h"
#include "app/scenes/popup_menu_scene.h"
#include "app/scenes/spinner_scene.h"
#include "app/scenes/tamboro_scene.h"
#include "app/screens/main_scene_activator.h"
#include "app/shell/game_window.h"
#include "app/shell/interface_controller.h"
#include "app/shell/start_up_calls.h"
#include "app/spinners/spinner_scene_activator.h"
#include "platform/log.h"

#include <string>

namespace tamboro {
namespace {

// Seconds between two checks of a running window load: a few frames, so that the five
// main windows are up well within the logo's time.
constexpr float LOAD_SLEEP_TIMEOUT = 0.05f;

void BuildFirstScene(platform::Scene& scene) {
    auto& registry = scene.CreateRoot("InterfaceController").AddComponent<InterfaceController>();
    registry.startSceneName = GameWindow::LoadingScene;
    registry.loadSleepTimeout = LOAD_SLEEP_TIMEOUT;
    registry.showLogs = true;
}

// The start-up sequence's calls into the spinner and main windows, made through their
// activators once those exist. This is the one place to wire them.
StartUpCalls CallsIntoLaterWindows() {
    StartUpCalls calls;
    calls.setupSpinners = [] {
        if (SpinnerSceneActivator* spinners = SpinnerSceneActivator::Instance()) {
            spinners->SetupSpinners();
        } else {
            platform::Log::Error("No spinner window: the pattern spinners are not set up");
        }
    };
    calls.startFtueSequence = [] {
        if (MainSceneActivator* main = MainSceneActivator::Instance()) {
            main->StartFtueSequence();
        } else {
            platform::Log::Error("No main window: the tutorial is not started");
        }
    };
    return calls;
}

// A window whose screen is not built yet: an empty scene, registered without activators.
void RegisterEmptyWindow(platform::Engine& engine, GameWindow window) {
    engine.RegisterScene(GameWindowNames::SceneName(window), [](platform::Scene&) {});
}

} // namespace

void RegisterAppScenes(platform::Engine& engine, const AppContext& context) {
    engine.RegisterScene(std::string(FIRST_SCENE_NAME), BuildFirstScene);
    RegisterLoadingScene(engine, CallsIntoLaterWindows());
    RegisterGlobalLogicScene(engine, context);
    RegisterNotationTemplates(engine);
    RegisterMainScene(engine, context);
    RegisterSpinnerScene(engine, context);
    RegisterTamboroScene(engine, context);
    RegisterPopupMenuScene(engine, ShippedHelpPath(), context.midiPorts);
    for (const GameWindow window : {GameWindow::FTUEOverlay}) {
        RegisterEmptyWindow(engine, window);
    }
}

void StartApp(platform::Engine& engine) {
    // An unregistered first scene is logged by the engine; nothing starts then.
    if (platform::Scene* first = engine.LoadSceneNow(std::string(FIRST_SCENE_NAME))) {
        engine.SetActiveScene(*first);
    }
}

} // namespace tamboro
