// The spinner screen's view: four pattern-spinner drums of 10 panels each, the panels built
// from the real face templates and labelled with real beats, drawn by the scene renderer
// into a 1080 × 1920 image. Target: at most 8 ms per frame in the release build on one
// core. The drums stand mid-turn, so the renderer culls the panels that face away.
#include "app/model/catalogue_loader.h"
#include "app/notation/spinner_face_spin_it.h"
#include "app/profile/settings_manager.h"
#include "app/scenes/notation_snapshot_scene.h"
#include "app/scenes/notation_templates.h"
#include "platform/engine.h"
#include "platform/render/image.h"
#include "platform/render/painter.h"
#include "platform/render/scene_renderer.h"
#include "platform/ui.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <string>

namespace {

using namespace tamboro;

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
constexpr int kDrums = 4;
constexpr int kPanels = 10;
constexpr float kDrumSpacing = 1.45f;
constexpr float kTurnDegrees = 12.0f; // mid-flick: neither panel edge-on nor square

struct SpinnerScreen {
    CatalogueLoadResult catalogue = LoadCatalogueFile(ShippedCataloguePath());
    platform::Engine engine;
    platform::Camera* camera = nullptr;

    explicit SpinnerScreen(const std::string& sku) {
        RegisterNotationTemplates(engine);
        engine.RegisterScene("Spinners", [this](platform::Scene& scene) {
            BuildSnapshotHub(scene, *catalogue.settings);
        });
        platform::Scene* scene = engine.LoadSceneNow("Spinners");
        SettingsManager::Instance()->UpdateCurrentVariation(sku);
        const VariationData& variation = *SettingsManager::Instance()->CurrentVariationData();

        platform::SceneObject& root = scene->CreateRoot("Screen");
        platform::SceneObject& eye = root.CreateChild("MainCamera");
        eye.SetLocalPosition({0.0f, 0.0f, -10.0f});
        camera = &eye.AddComponent<platform::Camera>();
        camera->SetOrthographicSize(6.0f / kWidth * kHeight * 0.5f);

        const auto panel = engine.Templates().Find<SpinnerFaceSpinIt>(variation.panelTemplate);
        for (int drum = 0; drum < kDrums; ++drum) {
            platform::SceneObject& cylinder = root.CreateChild("Cylinder");
            cylinder.SetLocalPosition(
                {(static_cast<float>(drum) - 1.5f) * kDrumSpacing, 0.0f, 0.0f});
            cylinder.RotateLocal({1.0f, 0.0f, 0.0f}, kTurnDegrees);
            BuildDrum(cylinder, *panel, drum % 2 == 1,
                      static_cast<int>(drum % 2 == 1 ? variation.oddData.size()
                                                     : variation.evenData.size()));
        }
        engine.Tick(1.0 / 60.0);
    }

    // Panels at (0, r sin θ, −r cos θ), turned θ about X, as the flick spinner builds them.
    void BuildDrum(platform::SceneObject& cylinder,
                   const platform::Template<SpinnerFaceSpinIt>& panel, bool isOdd, int rows) {
        const float step = 360.0f / kPanels;
        float radius = 0.0f;
        for (int j = 0; j < kPanels; ++j) {
            SpinnerFaceSpinIt& face = engine.Instantiate(panel, cylinder);
            if (j == 0) {
                const float height = face.Object().LocalScale().y;
                radius = height * 0.5f / std::tan(step * std::numbers::pi_v<float> / 360.0f);
            }
            const float theta = step * static_cast<float>(j) * std::numbers::pi_v<float> / 180.0f;
            face.Object().SetLocalPosition(
                {0.0f, radius * std::sin(theta), -radius * std::cos(theta)});
            face.Object().RotateLocal({1.0f, 0.0f, 0.0f}, step * static_cast<float>(j));
            face.isOdd = isOdd;
            face.UpdateNumber(j % rows + 1);
        }
    }
};

void RenderSpinners(benchmark::State& state, const std::string& sku) {
    SpinnerScreen screen(sku);
    platform::Image image = platform::Image::Create(kWidth, kHeight).Value();
    platform::Painter painter(image);
    platform::SceneRenderer renderer;
    renderer.clearColour = glm::vec4(0.9f, 0.89f, 0.85f, 1.0f);
    for (auto _ : state) {
        renderer.Render(screen.engine, *screen.camera, painter, kWidth, kHeight);
        benchmark::DoNotOptimize(image.RawPixel(540, 960));
    }
    // Set TAMBORO_BENCH_PNG to a folder to look at the frame that was measured.
    if (const char* folder = std::getenv("TAMBORO_BENCH_PNG")) {
        (void)image.WritePng(std::string(folder) + "/spinner_drums_" + sku + ".png");
    }
    const platform::SceneRenderStats& stats = renderer.LastStats();
    state.counters["drawn"] = static_cast<double>(stats.drawn);
    state.counters["culled"] = static_cast<double>(stats.culled);
    state.counters["fills"] = static_cast<double>(stats.fills);
}

// Sixteenth hi-hats over a busy lower voice: the densest faces of the catalogue.
void BM_SpinnerDrums_FKV02(benchmark::State& state) {
    RenderSpinners(state, "FKV02");
}
BENCHMARK(BM_SpinnerDrums_FKV02)->Unit(benchmark::kMillisecond);

void BM_SpinnerDrums_RFV01(benchmark::State& state) {
    RenderSpinners(state, "RFV01");
}
BENCHMARK(BM_SpinnerDrums_RFV01)->Unit(benchmark::kMillisecond);

} // namespace
