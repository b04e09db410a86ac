// One frame of the spinner screen's worth of drawing: 4 drums of 10 panels, each panel a
// backing plate, a label and 10 small glyph meshes, into a 1080 x 1920 image.

#include "platform/render/painter.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace tamboro::platform {
namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
constexpr int kDrums = 4;
constexpr int kPanelsPerDrum = 10;
constexpr int kGlyphsPerPanel = 10;

constexpr const char* kEighthTail = "M 0 16 L 0 11 Q 8 8 3 0 C 10 10 1 9 0 16";
constexpr const char* kSixteenthTail = "M 0 11 L 0 11 L 0 11 C 0 10 0 9 0 7 C 1 7 7 5 2.75 0 "
                                       "C 8 6 1 6 0 11 L 0 11 C 0 11 0 11 0 11";

// Positions are in image pixels, worked out once so the drawing loops do no layout of their own.
struct Panel {
    Rect plate;
    glm::vec2 labelAt;
    std::string label;
};

// Splits the image into a grid of 270 x 192 cells, one column per drum, and insets each cell by 8
// on every side, so a plate measures 254 x 176. Drum 1, panel 2 gets its plate at x = 278, y =
// 392.
std::vector<Panel> SpinnerPanels() {
    std::vector<Panel> panels;
    const float drumWidth = kWidth / static_cast<float>(kDrums);
    const float panelHeight = kHeight / static_cast<float>(kPanelsPerDrum);
    for (int drum = 0; drum < kDrums; ++drum) {
        for (int panel = 0; panel < kPanelsPerDrum; ++panel) {
            const Rect plate{drum * drumWidth + 8, panel * panelHeight + 8, drumWidth - 16,
                             panelHeight - 16};
            // The label number runs on across drums: drum 0 holds Beat 1 to Beat 10, and drum 3
            // ends with Beat 40.
            panels.push_back({plate,
                              {plate.x + plate.width / 2, plate.y + 28},
                              "Beat " + std::to_string(drum * kPanelsPerDrum + panel + 1)});
        }
    }
    return panels;
}

// Builds the image, both tail meshes and the panel layout once; the drawing methods then reuse
// them, so a benchmark that creates its Frame before the loop times drawing alone.
class Frame {
public:
    Frame()
        : image_(Image::Create(kWidth, kHeight).Value()), painter_(image_),
          eighth_(FillSvgPath(kEighthTail).Value()),
          sixteenth_(FillSvgPath(kSixteenthTail).Value()), panels_(SpinnerPanels()) {}

    void Plates() {
        for (const Panel& panel : panels_) {
            painter_.FillPlate(panel.plate,
                               {.fill = {1, 1, 1, 1},
                                .cornerRadius = 18,
                                .outline = {0.2f, 0.2f, 0.3f, 1},
                                .outlineWidth = 3},
                               glm::mat3(1));
        }
    }

    void Labels() {
        const TextStyle style{.sizePx = 28, .colour = {0.1f, 0.1f, 0.1f, 1}};
        for (const Panel& panel : panels_) {
            painter_.DrawText(panel.label, style, affine::Translation(panel.labelAt));
        }
    }

    // Draws ten glyphs per panel, 24 pixels apart from x + 12 to x + 228 within the plate,
    // alternating the two meshes so that each is drawn 200 times per call.
    void Glyphs() {
        for (const Panel& panel : panels_) {
            for (int glyph = 0; glyph < kGlyphsPerPanel; ++glyph) {
                const glm::vec2 at{panel.plate.x + 12 + glyph * 24.0f, panel.plate.y + 150};
                const Mesh2D& mesh = glyph % 2 == 0 ? eighth_ : sixteenth_;
                // The scaling applies first, then the move, so the offset itself is not tripled.
                // The negative y factor flips the path: its point (0, 16) lands 48 pixels above
                // the anchor, at plate.y + 102.
                painter_.FillMesh(mesh, affine::Translation(at) * affine::Scaling({3, -3}),
                                  {0, 0, 0, 1});
            }
        }
    }

    void Clear() { painter_.Clear({0.95f, 0.94f, 0.9f, 1}); }
    const Image& Pixels() const { return image_; }
    std::size_t Triangles() const { return eighth_.TriangleCount() + sixteenth_.TriangleCount(); }

private:
    // Must stay declared before painter_, which is constructed from it; members initialise in
    // declaration order.
    Image image_;
    Painter painter_;
    Mesh2D eighth_;
    Mesh2D sixteenth_;
    std::vector<Panel> panels_;
};

// The order matters: the clear wipes the previous iteration, then labels and glyphs go on top of
// the plates, which would otherwise cover them.
void BM_SpinnerFrame(benchmark::State& state) {
    Frame frame;
    for (auto _ : state) {
        frame.Clear();
        frame.Plates();
        frame.Labels();
        frame.Glyphs();
        benchmark::DoNotOptimize(frame.Pixels().RawPixel(540, 960));
    }
    state.counters["meshes"] = kDrums * kPanelsPerDrum * kGlyphsPerPanel;
    // The sum for one mesh of each kind, not for the 400 drawn.
    state.counters["tris/2 meshes"] = static_cast<double>(frame.Triangles());
}
BENCHMARK(BM_SpinnerFrame)->Unit(benchmark::kMillisecond);

void BM_Clear(benchmark::State& state) {
    Frame frame;
    for (auto _ : state) {
        frame.Clear();
    }
}
BENCHMARK(BM_Clear)->Unit(benchmark::kMillisecond);

void BM_400Meshes(benchmark::State& state) {
    Frame frame;
    for (auto _ : state) {
        frame.Glyphs();
    }
}
BENCHMARK(BM_400Meshes)->Unit(benchmark::kMillisecond);

void BM_40Labels(benchmark::State& state) {
    Frame frame;
    for (auto _ : state) {
        frame.Labels();
    }
}
BENCHMARK(BM_40Labels)->Unit(benchmark::kMillisecond);

void BM_40Plates(benchmark::State& state) {
    Frame frame;
    for (auto _ : state) {
        frame.Plates();
    }
}
BENCHMARK(BM_40Plates)->Unit(benchmark::kMillisecond);

// Times the path-to-mesh step that Frame does in its constructor, outside the other benchmarks'
// loops; one iteration covers both tails.
void BM_FillBothTails(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(FillSvgPath(kEighthTail));
        benchmark::DoNotOptimize(FillSvgPath(kSixteenthTail));
    }
}
BENCHMARK(BM_FillBothTails)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace tamboro::platform
