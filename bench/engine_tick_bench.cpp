// One engine frame with 2,000 scene objects, each carrying two components that work every
// frame and after all update work, and 200 running tweens. Target: at most 0.5 ms per
// Tick in the release build on one core.
#include "platform/engine.h"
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

} // namespace
