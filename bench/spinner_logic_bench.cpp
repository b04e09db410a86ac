// One frame of four pattern-spinner-like drums of 10 panels each: one finger dragging the
// first drum, the snap animation running on the other three, and every drum relabelling
// all its faces. Target: at most 0.2 ms of spinner logic per frame in the release build
// on one core.
#include "app/spinners/flick_rotation.h"
#include "platform/engine.h"
#include "platform/physics.h"
#include "platform/ui.h"

#include <array>
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <string>

namespace {

using namespace tamboro;
using namespace tamboro::platform;

constexpr float kOrthographicSize = 4.2473845f / 1080.0f * 1920.0f * 0.5f;
constexpr float kViewWidth = 4.2473845f;
constexpr double kFrame = 1.0 / 60.0;

/// A face that formats its value into text, as the number and pattern faces do work per
/// label.
class TextFace : public SpinnerFace {
public:
    std::string text;
    void ShowValue(int value) override { text = fmt::format("{}", value); }
};

class BenchSpinner : public FlickRotation {
public:
    Template<TextFace> faceTemplate{"face.text", [](SceneObject& parent) -> TextFace& {
                                        SceneObject& root = parent.CreateChild("face");
                                        root.SetLocalScale({1.0f, 0.9f, 1.0f});
                                        return root.AddComponent<TextFace>();
                                    }};

protected:
    void OnActivated() override { AddPanels(faceTemplate); }
    void OnDeactivated() override { DestroyPanels(); }
};

BenchSpinner& MakeSpinner(Engine& engine, int index) {
    const Engine::BuildScope scope(engine);
    SceneObject& root = engine.CreateObject(fmt::format("spinner{}", index));
    const float x = (static_cast<float>(index) - 1.5f) * 1.0f;
    root.SetLocalPosition({x, 0.0f, 0.0f});
    root.AddComponent<BoxCollider>().SetSize({0.9f, 2.0f, 1.0f});
    SceneObject& drum = root.CreateChild("cylinder");
    BenchSpinner& spinner = root.AddComponent<BenchSpinner>();
    spinner.cylinder = drum.Self();
    spinner.panelCount = 10;
    spinner.minRow = 1;
    spinner.maxRow = 16;
    spinner.isOdd = index % 2 == 1;
    spinner.MoveHandler = [](FlickRotation&, int) {};
    return spinner;
}

void BM_SpinnerLogicFrame(benchmark::State& state) {
    Engine engine;
    SceneObject& cameraObject = engine.CreateObject("camera");
    cameraObject.SetLocalPosition({0.0f, 0.0f, -10.0f});
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.SetOrthographicSize(kOrthographicSize);
    camera.SetMain(true);

    std::array<BenchSpinner*, 4> spinners{};
    for (int i = 0; i < 4; ++i) {
        spinners[static_cast<std::size_t>(i)] = &MakeSpinner(engine, i);
    }
    // The finger lands on the first drum.
    const float fingerX = (-1.5f / kViewWidth + 0.5f) * 1080.0f;
    glm::vec2 finger{fingerX, 960.0f};
    engine.GetInput().QueueTouch(1, TouchPhase::Began, finger);
    engine.Tick(kFrame);
    if (!spinners[0]->IsTouching()) {
        state.SkipWithError("the finger missed the first drum");
        return;
    }

    std::uint64_t frame = 0;
    for (auto _ : state) {
        // Up for half a second, then down: the stroke restarts at each turn.
        finger.y += (frame / 30) % 2 == 0 ? 8.0f : -8.0f;
        engine.GetInput().QueueTouch(1, TouchPhase::Moved, finger);
        for (std::size_t i = 1; i < spinners.size(); ++i) {
            if (!spinners[i]->IsFlicked()) {
                spinners[i]->cylinder->RotateLocal({1.0f, 0.0f, 0.0f}, 20.0f);
                spinners[i]->ResetSpinnerHandler();
            }
        }
        engine.Tick(kFrame);
        for (BenchSpinner* spinner : spinners) {
            spinner->UpdatePanels();
        }
        ++frame;
    }
    if (!spinners[0]->IsDragged()) {
        state.SkipWithError("the first drum was not dragged");
    }
    benchmark::DoNotOptimize(spinners[0]->DragAngle());
    state.counters["spinners"] = 4;
    state.counters["panels"] = 40;
}
BENCHMARK(BM_SpinnerLogicFrame)->Unit(benchmark::kMicrosecond);

} // namespace
