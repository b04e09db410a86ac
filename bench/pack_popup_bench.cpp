// The pack popup of the real popup menu window over the shipped catalogue, with the
// palette and the settings hub, drawn by the whole-frame renderer at 1080 x 1920.
// Targets in the release build: opening the popup (every pack row built, the current
// pack's variation rows too) up to its first complete frame at most 20 ms; one frame while
// a fling glides through the list with every pack expanded at most 8 ms.
#include "app/model/catalogue_loader.h"
#include "app/profile/server_controller.h"
#include "app/profile/settings_manager.h"
#include "app/scenes/notation_templates.h"
#include "app/scenes/popup_menu_scene.h"
#include "app/screens/pack_list_controller.h"
#include "app/screens/popup_menu_activator.h"
#include "app/shell/game_window.h"
#include "app/ui/colour_controller.h"
#include "app/ui/tamboro_colours.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/render/frame_renderer.h"
#include "platform/scroll_view.h"
#include "platform/ui.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

using namespace tamboro;

constexpr double kFrame = 1.0 / 60.0;
constexpr int kWidth = 1080;
constexpr int kHeight = 1920;

platform::Engine::Options Options() {
    platform::Engine::Options options;
    options.screen = {kWidth, kHeight};
    options.preferences = std::make_unique<platform::MemoryPreferenceStore>();
    return options;
}

struct PopupStage {
    CatalogueLoadResult catalogue = LoadCatalogueFile(ShippedCataloguePath());
    platform::Engine engine{Options()};
    PopupMenuActivator* popups = nullptr;
    platform::FrameRenderer renderer;
    platform::Image frame = platform::Image::Create(kWidth, kHeight).Value();

    PopupStage() {
        const platform::LogCapture quiet; // start-up lines
        RegisterNotationTemplates(engine);
        engine.RegisterScene("Hub", [this](platform::Scene& scene) {
            platform::SceneObject& logic = scene.CreateRoot("GlobalLogic");
            auto& server = logic.AddComponent<ServerController>();
            auto& colours = logic.AddComponent<ColourController>();
            colours.tamboroColours = LoadTamboroColours(ShippedPalettePath());
            auto& hub = logic.AddComponent<SettingsManager>();
            hub.settings = catalogue.settings.get();
            hub.serverController = server.SelfRef<ServerController>();
            hub.colourController = colours.SelfRef<ColourController>();
        });
        RegisterPopupMenuScene(engine);
        engine.LoadSceneNow("Hub");
        engine.LoadSceneNow(GameWindowNames::SceneName(GameWindow::PopupMenu));
        popups = PopupMenuActivator::Instance();
        popups->Show(false);
        Frame();
    }
    void Frame() {
        engine.Tick(kFrame);
        renderer.RenderFrame(engine, frame);
    }
    PackListController& List() const {
        return *popups->PackState->Object().GetComponentInChildren<PackListController>(true);
    }
};

void BM_OpenPackPopup(benchmark::State& state) {
    PopupStage stage;
    // Timed: the frame of the tap, which builds the rows, and the drawing of the popup at
    // rest, every row in view; the slide between them is not.
    for (auto _ : state) {
        stage.popups->ChangePackPressed(nullptr);
        stage.Frame();
        state.PauseTiming();
        for (int i = 0; i < 25; ++i) {
            stage.engine.Tick(kFrame);
        }
        state.ResumeTiming();
        stage.renderer.RenderFrame(stage.engine, stage.frame);
        benchmark::DoNotOptimize(stage.renderer.LastStats().graphics);
        state.PauseTiming();
        state.counters["graphics"] = static_cast<double>(stage.renderer.LastStats().graphics);
        stage.popups->PackState->DismissPopup();
        for (int i = 0; i < 30; ++i) {
            stage.Frame();
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenPackPopup)->Unit(benchmark::kMillisecond);

void BM_FlingFrame(benchmark::State& state) {
    PopupStage stage;
    stage.popups->ChangePackPressed(nullptr);
    for (int i = 0; i < 30; ++i) {
        stage.Frame();
    }
    PackListController& list = stage.List();
    for (const auto& pack : list.activePacks) {
        if (!pack->IsExpanded()) {
            pack->ToggleVariations();
        }
    }
    stage.Frame();
    platform::ScrollView& scroll = *list.scrollRect;
    int frames = 0;
    for (auto _ : state) {
        if (frames++ % 40 == 0) {
            state.PauseTiming();
            // A fast upward flick from low on the list, through the scroll view's own drag.
            scroll.StopMovement();
            scroll.SetVerticalNormalizedPosition(1.0f);
            scroll.BeginDrag({540.0f, 400.0f});
            for (int step = 1; step <= 4; ++step) {
                stage.engine.Tick(kFrame);
                scroll.Drag({540.0f, 400.0f + 150.0f * static_cast<float>(step)});
            }
            scroll.EndDrag({540.0f, 1000.0f});
            state.ResumeTiming();
        }
        stage.Frame();
    }
    state.counters["graphics"] = static_cast<double>(stage.renderer.LastStats().graphics);
    state.counters["content_y"] = scroll.content->AnchoredPosition().y;
}
BENCHMARK(BM_FlingFrame)->Unit(benchmark::kMillisecond);

} // namespace
