/*
 * Fills a row of anchors with spinner panels and has one camera draw them into its texture.
 * SetupRenderer clears each anchor, places a new panel on it and requests a redraw, while
 * SetTextureSize adjusts the texture and the camera's framing. Both return early without a camera,
 * leaving panels and texture as they were. Old panels linger as children until the frame ends, so
 * code that walks the children passes over those pending destruction.
 */
#include "app/notation/preview_render_object_controller.h"

#include "app/notation/spinner_face_spin_it.h"
#include "platform/camera.h"
#include "platform/log.h"

#include <algorithm>
#include <fmt/format.h>
#include <optional>

namespace tamboro {

const std::string& PreviewRenderObjectController::SetupRenderer(const VariationData& variation) {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string none;
    platform::Camera* camera = renderCamera.Get();
    if (camera == nullptr) {
        platform::Log::Error(
            fmt::format("PreviewRenderObjectController [{}]: no render camera", Object().Name()));
        return none;
    }
    const std::optional<platform::Template<SpinnerFaceSpinIt>> panel =
        GetEngine().Templates().Find<SpinnerFaceSpinIt>(variation.panelTemplate);
    // There is no return here: the loop still clears the anchors, so the previous variation's
    // panels do not stay in the picture.
    if (!panel) {
        platform::Log::Error(fmt::format(
            "PreviewRenderObjectController [{}]: no panel template [{}] for variation [{}]",
            Object().Name(), variation.panelTemplate, variation.SKU));
    }
    for (std::size_t i = 0; i < panelHolders.size(); ++i) {
        platform::SceneObject* anchor = panelHolders[i].Get();
        if (anchor == nullptr) {
            continue;
        }
        ClearAnchor(*anchor);
        // Anchors 0 and 2 take evenData, anchors 1 and 3 oddData. An empty list leaves its anchor
        // cleared.
        const std::vector<QuarterData>& list = i % 2 == 1 ? variation.oddData : variation.evenData;
        if (!panel || list.empty()) {
            continue;
        }
        SpinnerFaceSpinIt& face = GetEngine().Instantiate(*panel, *anchor);
        // The preview draws the beat it is given; isOdd matters to UpdateNumber, which picks its
        // list by it.
        face.isOdd = i % 2 == 1;
        face.UpdatePreviewPanel(list.front());
    }
    camera->RequestRedraw();
    return camera->TargetTexture();
}

void PreviewRenderObjectController::SetTextureSize(platform::ScreenSize pixels) {
    platform::Camera* camera = renderCamera.Get();
    if (camera == nullptr || pixels.width <= 0 || pixels.height <= 0) {
        return;
    }
    camera->SetTargetTextureSize(pixels);
    // Orthographic size is half the visible height; the width follows the texture's shape.
    const float aspect = static_cast<float>(pixels.width) / static_cast<float>(pixels.height);
    // The larger of the two heights keeps the whole row in view. A framedSize of 8 by 2 on 400 by
    // 200 pixels has aspect 2, so the width needs height 4 and the size becomes 2.
    camera->SetOrthographicSize(std::max(framedSize.y, framedSize.x / aspect) / 2.0f);
    camera->RequestRedraw();
}

std::vector<SpinnerFaceSpinIt*> PreviewRenderObjectController::Panels() const {
    std::vector<SpinnerFaceSpinIt*> panels;
    for (const platform::Ref<platform::SceneObject>& holder : panelHolders) {
        SpinnerFaceSpinIt* found = nullptr;
        if (const platform::SceneObject* anchor = holder.Get()) {
            for (const auto& child : anchor->Children()) {
                if (!child->IsDestroyPending()) {
                    found = child->GetComponent<SpinnerFaceSpinIt>();
                }
            }
        }
        // Null is pushed as well, so entry i belongs to panelHolders[i].
        panels.push_back(found);
    }
    return panels;
}

void PreviewRenderObjectController::ClearAnchor(platform::SceneObject& anchor) {
    // Destroying waits for the end of the frame, after this frame's drawing; hiding the
    // old panel keeps it out of the new picture.
    for (const auto& child : anchor.Children()) {
        // Lets SetupRenderer run twice in one frame without destroying the same panel again.
        if (!child->IsDestroyPending()) {
            child->SetActive(false);
            GetEngine().Destroy(*child);
        }
    }
}

} // namespace tamboro
