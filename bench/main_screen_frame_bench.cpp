// One app frame of the main screen: the spinner window's four pattern spinners of the
// current variation, a finger dragging the second one, logic and render at 1080 × 1920.
// Target: at most 8 ms median per frame in the release build.
#include "app/model/catalogue_loader.h"
#include "app/profile/settings_manager.h"
#include "app/scenes/notation_snapshot_scene.h"
#include "app/scenes/notation_templates.h"
#include "app/scenes/spinner_scene.h"
#include "app/shell/game_window.h"
#include "app/spinners/spinner_scene_activator.h"
#include "app/ui/tamboro_colours.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/render/image.h"
#include "platform/render/painter.h"
#include "platform/render/scene_renderer.h"
#include "platform/ui.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

using namespace tamboro;

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
constexpr double kFrame = 1.0 / 60.0;
/// Finger movement per frame: a steady drag, about a third of a row per second.
constexpr float kDragPixels = 6.0f;

platform::Engine::Options Options() {
    platform::Engine::Options options;
    options.screen = {kWidth, kHeight};
    options.preferences = std::make_unique<platform::MemoryPreferenceStore>();
    return options;
}

struct MainScreen {
    CatalogueLoadResult catalogue = LoadCatalogueFile(ShippedCataloguePath());
    platform::Engine engine{Options()};
    SpinnerSceneActivator* spinners = nullptr;
    glm::vec2 finger{0.0f};

    explicit MainScreen(const std::string& sku) {
        RegisterNotationTemplates(engine);
        engine.RegisterScene("Hub", [this](platform::Scene& scene) {
            BuildSnapshotHub(scene, *catalogue.settings);
        });
        RegisterSpinnerScene(engine, AppContext{catalogue.settings.get(), nullptr});
        engine.LoadSceneNow("Hub");
        SettingsManager::Instance()->UpdateCurrentVariation(sku);
        SettingsManager::Instance()->UpdateSpinnerIndexes({1, 2, 3, 4});
        engine.LoadSceneNow(GameWindowNames::SceneName(GameWindow::SpinnerScene));
        spinners = SpinnerSceneActivator::Instance();
        spinners->Show(false);
        spinners->SetupSpinners();
        engine.Tick(kFrame);
        // The finger lands on spinner two's front panel.
        const platform::Camera& camera = *spinners->RootCamera();
        const glm::vec3 at = spinners->spinController->spinnerTwo->Object().WorldPosition();
        const float height = 2.0f * camera.OrthographicSize();
        const float width = height * kWidth / kHeight;
        finger = {(at.x / width + 0.5f) * kWidth, (at.y / height + 0.5f) * kHeight};
        engine.GetInput().QueueTouch(1, platform::TouchPhase::Began, finger);
        engine.Tick(kFrame);
    }

    // Drags up for 30 frames, then down for 30, so the drum turns back and forth.
    void Frame(int frame) {
        finger.y += (frame / 30) % 2 == 0 ? kDragPixels : -kDragPixels;
        engine.GetInput().QueueTouch(1, platform::TouchPhase::Moved, finger);
        engine.Tick(kFrame);
    }
};

void MainScreenFrame(benchmark::State& state, const std::string& sku) {
    // The usage-event lines of start-up are not what is measured.
    const platform::LogCapture quiet;
    MainScreen screen(sku);
    platform::Image image = *platform::Image::Create(kWidth, kHeight).image;
    platform::Painter painter(image);
    platform::SceneRenderer renderer;
    renderer.clearColour = LoadTamboroColours(ShippedPalettePath()).lightYellow;
    const platform::Camera& camera = *screen.spinners->RootCamera();
    int frame = 0;
    for (auto _ : state) {
        screen.Frame(frame++);
        renderer.Render(screen.engine, camera, painter, kWidth, kHeight);
        benchmark::DoNotOptimize(image.RawPixel(540, 960));
    }
    // Set TAMBORO_BENCH_PNG to a folder to look at the last frame measured.
    if (const char* folder = std::getenv("TAMBORO_BENCH_PNG")) {
        (void)image.WritePng(std::string(folder) + "/main_screen_" + sku + ".png");
    }
    state.counters["drawn"] = static_cast<double>(renderer.LastStats().drawn);
    state.counters["fills"] = static_cast<double>(renderer.LastStats().fills);
}

// Sixteenth hi-hats over a busy lower voice: the densest faces of the catalogue.
void BM_MainScreenFrame_FKV02(benchmark::State& state) {
    MainScreenFrame(state, "FKV02");
}
BENCHMARK(BM_MainScreenFrame_FKV02)->Unit(benchmark::kMillisecond);

void BM_MainScreenFrame_RFV01(benchmark::State& state) {
    MainScreenFrame(state, "RFV01");
}
BENCHMARK(BM_MainScreenFrame_RFV01)->Unit(benchmark::kMillisecond);

} // namespace
