// One engine frame with 2,000 scene objects, each carrying two components that work every
// frame and after all update work, and 200 running tweens. Target: at most 0.5 ms per
// Tick in the release build on one core.
//
// And the window's tick at rest: the whole app (every window, started as `tamboro script`
// starts it) idle on the main screen, ticked as the window ticks it when nothing moves,
// alone and with the frame renderer's check for a changed picture.
#include "app/spinners/spinner_scene_activator.h"
#include "desktop/app_session.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/render/frame_renderer.h"
#include "platform/render/image.h"
#include "platform/tween.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace tamboro::platform;

class Spin : public Component {
protected:
    void Update() override { Object().RotateLocal({1.0f, 0.0f, 0.0f}, 0.5f); }
};

class Follow : public Component {
public:
    float sum = 0.0f;

protected:
    void LateUpdate() override { sum += Object().LocalRotation().x; }
};

void BM_EngineTick(benchmark::State& state) {
    Engine engine;
    std::vector<SceneObject*> objects;
    SceneObject& root = engine.CreateObject("root");
    for (int i = 0; i < 2000; ++i) {
        SceneObject& object = root.CreateChild("object");
        object.AddComponent<Spin>();
        object.AddComponent<Follow>();
        objects.push_back(&object);
    }
    constexpr int kTweens = 200;
    const auto restartTweens = [&] {
        for (int i = 0; i < kTweens; ++i) {
            SceneObject& object = *objects[static_cast<std::size_t>(i) * 10];
            const float x = std::sin(static_cast<float>(engine.FrameCount() + i));
            // Long tweens, so all 200 are running in every measured frame.
            Tweens::MoveLocal(object, {x, 1.0f, 0.0f}, 1000.0f).Curve(Ease::OutBack).Start();
        }
    };
    restartTweens();
    engine.Tick(1.0 / 60.0);
    for (auto _ : state) {
        engine.Tick(1.0 / 60.0);
    }
    state.counters["objects"] = 2000;
    state.counters["tweens"] = kTweens;
}
BENCHMARK(BM_EngineTick)->Unit(benchmark::kMicrosecond);

// The window's tick when the picture has not changed for a while (its longest step).
constexpr double kRestTick = 0.1;

std::unique_ptr<tamboro::desktop::AppSession> IdleMainScreen() {
    using namespace tamboro;
    const desktop::SharedOptions shared;
    desktop::AppSessionOptions options;
    options.screen = {1080, 1920};
    std::unique_ptr<desktop::AppSession> session = desktop::AppSession::Start(
        desktop::LoadAppCatalogue(shared, "bench"), shared, options, "bench");
    if (!session) {
        return nullptr;
    }
    const auto ready = [] {
        const SpinnerSceneActivator* window = SpinnerSceneActivator::Instance();
        return window != nullptr && window->spinController && window->spinController->spinnerOne &&
               window->spinController->spinnerOne->Object().ActiveSelf();
    };
    for (int frame = 0; frame < 300 && !ready(); ++frame) {
        session->Engine().Tick(1.0 / 60.0);
    }
    if (!ready()) {
        return nullptr;
    }
    // Long enough for every opening animation to end.
    for (int frame = 0; frame < 300; ++frame) {
        session->Engine().Tick(1.0 / 60.0);
    }
    return session;
}

struct ComponentCounts {
    std::size_t all = 0;
    std::size_t active = 0;
};

ComponentCounts CountComponents(const Engine& engine) {
    ComponentCounts counts;
    for (const Scene* scene : engine.LoadedScenes()) {
        for (const SceneObject* root : scene->RootObjects()) {
            for (const Component* component : root->GetComponentsInChildren<Component>(true)) {
                ++counts.all;
                counts.active += component->IsActiveAndEnabled() ? 1 : 0;
            }
        }
    }
    return counts;
}

void BM_IdleMainScreenTick(benchmark::State& state) {
    const LogCapture quiet;
    const std::unique_ptr<tamboro::desktop::AppSession> session = IdleMainScreen();
    if (!session) {
        state.SkipWithError("the app did not start");
        return;
    }
    Engine& engine = session->Engine();
    for (auto _ : state) {
        engine.Tick(kRestTick);
    }
    const ComponentCounts counts = CountComponents(engine);
    state.counters["components"] = static_cast<double>(counts.all);
    state.counters["active"] = static_cast<double>(counts.active);
}
BENCHMARK(BM_IdleMainScreenTick)->Unit(benchmark::kMicrosecond);

void BM_IdleMainScreenRestTick(benchmark::State& state) {
    const LogCapture quiet;
    const std::unique_ptr<tamboro::desktop::AppSession> session = IdleMainScreen();
    if (!session) {
        state.SkipWithError("the app did not start");
        return;
    }
    Engine& engine = session->Engine();
    Image image = Image::Create(1080, 1920).Value();
    FrameRenderer renderer;
    int drawn = 0;
    engine.SetRenderer(
        [&](Engine& ticked) { drawn += renderer.RenderFrameIfChanged(ticked, image) ? 1 : 0; });
    engine.Tick(kRestTick);
    drawn = 0;
    for (auto _ : state) {
        engine.Tick(kRestTick);
    }
    engine.SetRenderer({});
    // At rest nothing should be drawn again.
    state.counters["drawn"] = drawn;
}
BENCHMARK(BM_IdleMainScreenRestTick)->Unit(benchmark::kMicrosecond);

} // namespace
