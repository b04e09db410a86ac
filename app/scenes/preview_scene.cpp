#include "app/scenes/preview_scene.h"

#include "app/notation/preview_renderer_controller.h"
#include "app/scenes/notation_layout.h"
#include "app/scenes/notation_palette.h"
#include "platform/camera.h"

#include <cmath>
#include <string>

namespace tamboro {
namespace {

using namespace art::layout;

// Far off along x, so that the preview camera sees its own panels and nothing else, and
// no other camera sees them.
constexpr glm::vec3 STAGE_POSITION{-1000.0f, 0.0f, 0.0f};
constexpr float CAMERA_DISTANCE = 10.0f;
constexpr int ANCHORS = 4;
constexpr float PANEL_GAP = 0.1f;   // world units between neighbouring panels
constexpr float ROW_MARGIN = 0.08f; // around the row
// Until the popup says how large it shows the picture: the row's shape at a sharp size.
constexpr float DEFAULT_PIXELS_PER_UNIT = 240.0f;

} // namespace

PreviewRendererController& BuildPreviewRenderer(platform::SceneObject& parent) {
    platform::SceneObject& root = parent.CreateChild("PreviewRenderer");
    auto& renderer = root.AddComponent<PreviewRendererController>();

    platform::SceneObject& stage = root.CreateChild("PreviewObject");
    stage.SetLocalPosition(STAGE_POSITION);
    auto& object = stage.AddComponent<PreviewRenderObjectController>();
    const float pitch = PANEL_WIDTH_WORLD + PANEL_GAP;
    for (int i = 0; i < ANCHORS; ++i) {
        platform::SceneObject& anchor = stage.CreateChild("PanelHolder" + std::to_string(i));
        anchor.SetLocalPosition(
            {(static_cast<float>(i) - (ANCHORS - 1) / 2.0f) * pitch, 0.0f, 0.0f});
        object.panelHolders.push_back(anchor.Self());
    }
    object.framedSize = {ANCHORS * pitch - PANEL_GAP + 2.0f * ROW_MARGIN,
                         FACE_HEIGHT + 2.0f * ROW_MARGIN};

    platform::SceneObject& eye = stage.CreateChild("PreviewCamera");
    eye.SetLocalPosition({0.0f, 0.0f, -CAMERA_DISTANCE});
    auto& camera = eye.AddComponent<platform::Camera>();
    camera.SetTargetTexture(std::string(PREVIEW_TEXTURE));
    camera.SetBackground(art::NOTATION_COLOURS.plateFill);
    camera.SetRedrawsOnRequest(true);
    object.renderCamera = camera.SelfRef<platform::Camera>();
    object.SetTextureSize(
        {static_cast<int>(std::lround(object.framedSize.x * DEFAULT_PIXELS_PER_UNIT)),
         static_cast<int>(std::lround(object.framedSize.y * DEFAULT_PIXELS_PER_UNIT))});

    renderer.objectControllers.push_back(object.SelfRef<PreviewRenderObjectController>());
    stage.SetActive(false);
    return renderer;
}

} // namespace tamboro
