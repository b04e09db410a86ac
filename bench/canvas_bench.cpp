// One frame of a busy canvas at 1080 x 1920: 300 controls (60 labels, 120 images, 60
// buttons and a scroll view of 60 rows), laid out, hit tested and drawn; and the layout of
// an unchanged canvas against one whose every node moved.
//
// Run the release build with repetitions and read the median:
//   build/release/bench/canvas_bench --benchmark_repetitions=9 --benchmark_report_aggregates_only

#include "platform/prefs.h"
#include "platform/render/frame_renderer.h"
#include "platform/ui.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace tamboro::platform {
namespace {

// Fourteen names; the tile loop picks one with a literal % 14, so the list and that number must
// change together.
constexpr const char* kIcons[] = {"help", "settings", "lock",    "unlock", "range",
                                  "play", "stop",     "reset",   "sticks", "pack",
                                  "home", "close",    "chevron", "tick"};

// Callers give y as a distance down from the parent's top edge; it is negated because the
// rectangle's y axis points up, so y = 660 is placed at -660.
void PlaceTopLeft(RectTransform& rect, float x, float y, glm::vec2 size) {
    rect.Place({0.0f, 1.0f}, size, {x, -y}, glm::vec2(0.0f, 1.0f));
}

SpriteImage& Image(SceneObject& parent, const std::string& name, float x, float y, glm::vec2 size) {
    SceneObject& object = parent.CreateChild(name);
    PlaceTopLeft(object.AddComponent<RectTransform>(), x, y, size);
    return object.AddComponent<SpriteImage>();
}

// Builds the whole scene in its constructor, including a first tick and render, so a benchmark
// that creates it before its loop times only repeated work.
class BusyCanvas {
public:
    BusyCanvas()
        : engine_(Options()), canvas_(engine_.CreateObject("Canvas").AddComponent<Canvas>()) {
        SceneObject& root = canvas_.Object();
        // 60 icon tiles: a plate and an icon each (120 images).
        for (int i = 0; i < 60; ++i) {
            // Ten tiles a row, 99 apart: i = 23 is column 3, row 2, at x = 345, y = 246. Plates of
            // 90 leave gaps of 9.
            const float x = 48.0f + static_cast<float>(i % 10) * 99.0f;
            const float y = 48.0f + static_cast<float>(i / 10) * 99.0f;
            SpriteImage& plate = Image(root, "Plate", x, y, {90, 90});
            plate.SetColour({1.0f, 0.77f, 0.18f, 1.0f});
            plate.SetCornerRadius(24.0f);
            // Positioned from the plate's corner, not the canvas: 9 + 72 + 9 = 90 centres the icon
            // on its plate.
            SpriteImage& icon = Image(plate.Object(), "Icon", 9, 9, {72, 72});
            icon.SetSprite({std::string("icons/") + kIcons[i % 14] + ".svg"});
            icon.SetColour({0.086f, 0.086f, 0.086f, 1.0f});
        }
        // 60 buttons in pills.
        for (int i = 0; i < 60; ++i) {
            // Six pills a row, ten rows. The last, i = 59, is at x = 878, y = 1146 and ends at
            // 1194, above the labels that start at 1220.
            const float x = 48.0f + static_cast<float>(i % 6) * 166.0f;
            const float y = 660.0f + static_cast<float>(i / 6) * 54.0f;
            SpriteImage& pill = Image(root, "Button", x, y, {156, 48});
            pill.SetColour({0.086f, 0.086f, 0.086f, 1.0f});
            pill.SetCornerRadius(SpriteImage::kPill);
            pill.Object().AddComponent<Button>().targetGraphic = pill.Object().Self();
        }
        // 60 labels.
        for (int i = 0; i < 60; ++i) {
            // Rows step by 16 while each label's box is 40 high, so the boxes of neighbouring rows
            // overlap; the twentieth row starts at 1524.
            SceneObject& object = root.CreateChild("Label");
            PlaceTopLeft(object.AddComponent<RectTransform>(),
                         48.0f + static_cast<float>(i % 3) * 330.0f,
                         1220.0f + static_cast<float>(i / 3) * 16.0f, {320, 40});
            Label& label = object.AddComponent<Label>();
            // The three escapes are the UTF-8 bytes of an em dash; the space after them also ends
            // the last hex escape.
            label.SetText("Variation " + std::to_string(i + 1) + " \xE2\x80\x94 96 bpm");
            label.SetFontSize(30.0f);
            label.SetColour({0.086f, 0.086f, 0.086f, 1.0f});
        }
        // A scroll view of 60 rows, most of them outside its viewport.
        SpriteImage& viewport = Image(root, "List", 48, 1560, {984, 312});
        viewport.SetColour({1, 1, 1, 1});
        ScrollView& list = viewport.Object().AddComponent<ScrollView>();
        SceneObject& content = viewport.Object().CreateChild("Content");
        auto& contentRect = content.AddComponent<RectTransform>();
        contentRect.SetAnchors({0, 1}, {1, 1});
        contentRect.SetPivot({0.5f, 1.0f});
        // The anchors span the viewport's width, so a width delta of 0 means equally wide. The
        // height comes from the stack: 60 rows of 96 and 59 gaps of 12 make 6468, while the
        // viewport's 312 holds just three rows with their two gaps.
        contentRect.SetSizeDelta({0, 0});
        auto& stack = content.AddComponent<StackLayout>();
        stack.spacing = 12.0f;
        stack.fitContent = true;
        for (int i = 0; i < 60; ++i) {
            SceneObject& row = content.CreateChild("Row");
            row.AddComponent<RectTransform>().SetSizeDelta({0, 96});
            SpriteImage& plate = row.AddComponent<SpriteImage>();
            plate.SetColour({0.086f, 0.086f, 0.086f, 1.0f});
            plate.SetCornerRadius(32.0f);
        }
        list.content = contentRect.SelfRef<RectTransform>();
        // Plain Image would name the helper function above, hence the platform:: prefix. In front
        // of :: only types and namespaces are considered, so Image::Create still finds the class.
        frame_ = std::make_unique<platform::Image>(Image::Create(1080, 1920).Value());
        engine_.Tick(1.0 / 60.0);
        renderer_.RenderFrame(engine_, *frame_); // pictures and text loaded once
    }

    // Does not tick the engine, so the time covers the hit test and the render but no component
    // updates.
    void Frame() {
        // A touch's hit test lays the canvas out, as the input step does; then the frame.
        benchmark::DoNotOptimize(PointerEventsOf(engine_).HitTest({540.0f, 1200.0f}));
        renderer_.RenderFrame(engine_, *frame_);
    }

    Canvas& GetCanvas() { return canvas_; }
    std::size_t Graphics() const { return renderer_.LastStats().graphics; }

private:
    static Engine::Options Options() {
        Engine::Options options;
        options.preferences = std::make_unique<MemoryPreferenceStore>();
        return options;
    }

    // Must stay declared before canvas_: members are initialised in this order, and canvas_ refers
    // to a component that this engine's object owns.
    Engine engine_;
    Canvas& canvas_;
    FrameRenderer renderer_;
    std::unique_ptr<platform::Image> frame_;
};

void BM_CanvasFrame300Controls(benchmark::State& state) {
    BusyCanvas canvas;
    for (auto _ : state) {
        canvas.Frame();
    }
    // The count from the last frame drawn, not a sum over the iterations.
    state.counters["graphics_drawn"] = static_cast<double>(canvas.Graphics());
}
BENCHMARK(BM_CanvasFrame300Controls)->Unit(benchmark::kMillisecond);

void BM_LayoutUnchanged(benchmark::State& state) {
    BusyCanvas canvas;
    // Settles the layout before timing starts, so that the loop meets a canvas with nothing left
    // to change.
    canvas.GetCanvas().Layout();
    std::size_t recomputed = 0;
    for (auto _ : state) {
        recomputed += canvas.GetCanvas().Layout().recomputed;
    }
    // A total over all iterations; it stays 0 as long as an unchanged canvas recomputes no node.
    state.counters["nodes_recomputed"] = static_cast<double>(recomputed);
}
BENCHMARK(BM_LayoutUnchanged)->Unit(benchmark::kMicrosecond);

void BM_LayoutAfterTheWholeCanvasMoved(benchmark::State& state) {
    BusyCanvas canvas;
    float x = 0.0f;
    for (auto _ : state) {
        // A new reference size moves every node, as a window resize would.
        x = x == 0.0f ? 1.0f : 0.0f;
        // The width alternates between 1081 and 1080, so each iteration sets a new value; a fixed
        // one would be a change only the first time.
        canvas.GetCanvas().SetReferenceResolution({1080.0f + x, 1920.0f});
        benchmark::DoNotOptimize(canvas.GetCanvas().Layout().recomputed);
    }
}
BENCHMARK(BM_LayoutAfterTheWholeCanvasMoved)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace tamboro::platform
