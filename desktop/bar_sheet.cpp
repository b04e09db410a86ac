#include "desktop/bar_sheet.h"

#include "platform/render/affine.h"
#include "platform/render/scene_renderer.h"
#include "platform/ui.h"

#include <cmath>

namespace tamboro::desktop {
namespace {

constexpr float kMarginPx = 180.0f;    // 15 mm at 300 dpi
constexpr float kCaptionPx = 120.0f;   // the row of the name and the tempo
constexpr float kCaptionGapPx = 72.0f; // from the caption down to the bar
constexpr float kTitleSizePx = 84.0f;  // about 20 points in print
constexpr float kTempoSizePx = 60.0f;
constexpr glm::vec4 kPaper{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kInk{0.09f, 0.09f, 0.09f, 1.0f};

float BarTopPx() {
    return kMarginPx + kCaptionPx + kCaptionGapPx;
}

} // namespace

BarSheet::BarSheet(const SnapshotView& bar, std::string title, std::string tempo)
    : camera_(bar.camera), title_(std::move(title)), tempo_(std::move(tempo)) {
    const float barWidthPx = static_cast<float>(WIDTH_PX) - 2.0f * kMarginPx;
    const float barHeightPx = barWidthPx * static_cast<float>(bar.height) / bar.width;
    height_ = static_cast<int>(std::lround(BarTopPx() + barHeightPx + kMarginPx));

    // The camera keeps its aim at the bar's centre; it is widened to the whole page and
    // raised so that the bar falls below the caption.
    const float worldHeight = 2.0f * bar.camera->OrthographicSize();
    const float pixelsPerUnit = barHeightPx / worldHeight;
    bar.camera->SetOrthographicSize(static_cast<float>(height_) / (2.0f * pixelsPerUnit));
    const float barCentrePx = BarTopPx() + barHeightPx / 2.0f;
    platform::SceneObject& eye = bar.camera->Object();
    glm::vec3 position = eye.LocalPosition();
    position.y += (barCentrePx - static_cast<float>(height_) / 2.0f) / pixelsPerUnit;
    eye.SetLocalPosition(position);
}

void BarSheet::Draw(const platform::Engine& engine, platform::Painter& painter) const {
    platform::SceneRenderer renderer;
    renderer.clearColour = kPaper;
    renderer.Render(engine, *camera_, painter, WIDTH_PX, height_);

    const float captionY = kMarginPx + kCaptionPx / 2.0f;
    platform::TextStyle title;
    title.family = "Inter";
    title.sizePx = kTitleSizePx;
    title.bold = true;
    title.colour = kInk;
    title.align = platform::TextAlign::Left;
    painter.DrawText(title_, title, platform::affine::Translation({kMarginPx, captionY}));

    platform::TextStyle tempo = title;
    tempo.sizePx = kTempoSizePx;
    tempo.bold = false;
    tempo.align = platform::TextAlign::Right;
    painter.DrawText(
        tempo_, tempo,
        platform::affine::Translation({static_cast<float>(WIDTH_PX) - kMarginPx, captionY}));
}

} // namespace tamboro::desktop
