// One app frame of the main screen: the whole app (every window, started as `tamboro
// script` starts it), on the main screen with the current variation's four pattern
// spinners, a finger dragging spinner two; the engine's frame (logic) and the whole-frame
// render of cameras and canvases at 1080 × 1920. The audio renders on its own thread in
// the app and is left out. Target: at most 8 ms median per frame in the release build.
#include "app/profile/settings_manager.h"
#include "app/spinners/spinner_scene_activator.h"
#include "desktop/app_session.h"
#include "platform/camera.h"
#include "platform/log.h"
#include "platform/render/frame_renderer.h"
#include "platform/render/image.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace tamboro;

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
constexpr double kFrame = 1.0 / 60.0;
/// Finger movement per frame: a steady drag.
constexpr float kDragPixels = 6.0f;

struct MainScreen {
    std::unique_ptr<desktop::AppSession> session;
    SpinnerSceneActivator* spinners = nullptr;
    glm::vec2 finger{0.0f};

    explicit MainScreen(const std::string& sku) {
        const desktop::SharedOptions shared;
        desktop::AppSessionOptions options;
        options.screen = {kWidth, kHeight};
        session = desktop::AppSession::Start(desktop::LoadAppCatalogue(shared, "bench"), shared,
                                             options, "bench");
        if (!session) {
            return;
        }
        platform::Engine& engine = session->Engine();
        for (int frame = 0; frame < 300 && !Ready(); ++frame) {
            engine.Tick(kFrame);
        }
        SettingsManager::Instance()->UpdateCurrentVariation(sku);
        spinners = SpinnerSceneActivator::Instance();
        spinners->RefreshSpinners();
        for (int frame = 0; frame < 90; ++frame) {
            engine.Tick(kFrame);
        }
        // The finger lands on spinner two's front panel.
        const platform::Camera& camera = *spinners->RootCamera();
        const glm::vec3 at = spinners->spinController->spinnerTwo->Object().WorldPosition();
        const float height = 2.0f * camera.OrthographicSize();
        const float width = height * kWidth / kHeight;
        finger = {(at.x / width + 0.5f) * kWidth, (at.y / height + 0.5f) * kHeight};
        engine.GetInput().QueueTouch(1, platform::TouchPhase::Began, finger);
        engine.Tick(kFrame);
    }

    static bool Ready() {
        const SpinnerSceneActivator* window = SpinnerSceneActivator::Instance();
        return window != nullptr && window->spinController && window->spinController->spinnerOne &&
               window->spinController->spinnerOne->Object().ActiveSelf();
    }

    // Drags up for 30 frames, then down for 30, so the drum turns back and forth.
    void Frame(int frame) {
        finger.y += (frame / 30) % 2 == 0 ? kDragPixels : -kDragPixels;
        session->Engine().GetInput().QueueTouch(1, platform::TouchPhase::Moved, finger);
        session->Engine().Tick(kFrame);
    }
};

void MainScreenFrame(benchmark::State& state, const std::string& sku) {
    // The start-up's log lines are not what is measured.
    const platform::LogCapture quiet;
    MainScreen screen(sku);
    if (screen.spinners == nullptr) {
        state.SkipWithError("the app did not start");
        return;
    }
    platform::Image image = platform::Image::Create(kWidth, kHeight).Value();
    platform::FrameRenderer renderer;
    int frame = 0;
    for (auto _ : state) {
        screen.Frame(frame++);
        renderer.RenderFrame(screen.session->Engine(), image);
        benchmark::DoNotOptimize(image.RawPixel(540, 960));
    }
    // Set TAMBORO_BENCH_PNG to a folder to look at the last frame measured.
    if (const char* folder = std::getenv("TAMBORO_BENCH_PNG")) {
        (void)image.WritePng(std::string(folder) + "/main_screen_" + sku + ".png");
    }
    const platform::FrameRenderStats& stats = renderer.LastStats();
    state.counters["sceneItems"] = static_cast<double>(stats.sceneItems);
    state.counters["graphics"] = static_cast<double>(stats.graphics);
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

// The frame as the window draws it: only the box around the parts that changed (the
// dragged spinner), into the picture that holds the frame before. Target for a 120 Hz
// display: under 4 ms median per frame on FKV02 at 1080 x 1920.
void MainScreenWindowFrame(benchmark::State& state, const std::string& sku) {
    const platform::LogCapture quiet;
    MainScreen screen(sku);
    if (screen.spinners == nullptr) {
        state.SkipWithError("the app did not start");
        return;
    }
    platform::Image image = platform::Image::Create(kWidth, kHeight).Value();
    platform::FrameRenderer renderer;
    renderer.RenderFrameIfChanged(screen.session->Engine(), image);
    int frame = 0;
    std::vector<double> seconds;
    double redrawn = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        screen.Frame(frame++);
        renderer.RenderFrameIfChanged(screen.session->Engine(), image);
        seconds.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        redrawn += static_cast<double>(renderer.LastStats().redrawn.Area());
        benchmark::DoNotOptimize(image.RawPixel(540, 960));
    }
    std::sort(seconds.begin(), seconds.end());
    state.counters["median_ms"] = seconds[seconds.size() / 2] * 1e3;
    state.counters["over_8_3ms"] = static_cast<double>(
        std::count_if(seconds.begin(), seconds.end(), [](double s) { return s > 0.0083; }));
    state.counters["redrawn_share"] =
        redrawn / static_cast<double>(seconds.size()) / (static_cast<double>(kWidth) * kHeight);
}

void BM_MainScreenWindowFrame_FKV02(benchmark::State& state) {
    MainScreenWindowFrame(state, "FKV02");
}
BENCHMARK(BM_MainScreenWindowFrame_FKV02)->Iterations(1200)->Unit(benchmark::kMillisecond);

} // namespace
