// The view popup's picture: a preview of a variation set up on the preview camera's
// anchors (four panels instantiated from the real templates) and drawn into its texture at
// the size the popup shows it, through the whole-frame renderer. Target: at most 10 ms per
// picture in the release build. Each iteration previews the next variation of the
// catalogue, so every iteration builds new panels and redraws.
#include "app/model/catalogue_loader.h"
#include "app/notation/preview_renderer_controller.h"
#include "app/scenes/notation_snapshot_scene.h"
#include "app/scenes/notation_templates.h"
#include "app/scenes/preview_scene.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/render/frame_renderer.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

using namespace tamboro;

struct PreviewStage {
    CatalogueLoadResult catalogue = LoadCatalogueFile(ShippedCataloguePath());
    std::unique_ptr<platform::Engine> engine;
    PreviewRendererController* renderer = nullptr;
    std::vector<const VariationData*> variations;
    platform::FrameRenderer frames;
    platform::Result<platform::Image> screen = platform::Image::Create(16, 16);

    PreviewStage() {
        platform::Engine::Options options;
        options.preferences = std::make_unique<platform::MemoryPreferenceStore>();
        engine = std::make_unique<platform::Engine>(std::move(options));
        RegisterNotationTemplates(*engine);
        engine->RegisterScene("Preview", [this](platform::Scene& scene) {
            BuildSnapshotHub(scene, *catalogue.settings);
            renderer = &BuildPreviewRenderer(scene.CreateRoot("Popup"));
        });
        const platform::LogCapture quiet; // the hub's start-up lines
        engine->LoadSceneNow("Preview");
        for (const PackData& pack : catalogue.settings->catalogue.availablePacks) {
            for (const VariationData& variation : pack.variations) {
                variations.push_back(&variation);
            }
        }
    }
};

void BM_PreviewTexture(benchmark::State& state) {
    PreviewStage stage;
    stage.renderer->SetTextureSize(
        {static_cast<int>(state.range(0)), static_cast<int>(state.range(1))});
    std::size_t next = 0;
    for (auto _ : state) {
        stage.renderer->TextureForVariation(*stage.variations[next]);
        next = (next + 1) % stage.variations.size();
        stage.engine->Tick(1.0 / 60.0);
        stage.frames.RenderFrame(*stage.engine, stage.screen.Value());
        benchmark::DoNotOptimize(stage.frames.LastStats().sceneItems);
    }
    state.counters["items"] = static_cast<double>(stage.frames.LastStats().sceneItems);
}

// The popup's picture on a 1080-pixel-wide phone and on a HiDPI window twice that wide.
BENCHMARK(BM_PreviewTexture)->Args({960, 280})->Args({1920, 560})->Unit(benchmark::kMillisecond);

} // namespace
