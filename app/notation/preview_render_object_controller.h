#pragma once

#include "app/model/variation_data.h"
#include "platform/engine.h"

#include <glm/vec2.hpp>
#include <string>
#include <vector>

namespace tamboro::platform {
class Camera;
}

namespace tamboro {

class SpinnerFaceSpinIt;

/// One preview camera with the anchors it looks at: it puts a spinner panel of a variation
/// on each anchor and draws the row into its own texture.
/// @code
///   const std::string& texture = preview.SetupRenderer(variation); // even, odd, even, odd
///   image.SetTexture(texture);
/// @endcode
class PreviewRenderObjectController : public platform::Component {
public:
    // Authored references.
    platform::Ref<platform::Camera> renderCamera;
    std::vector<platform::Ref<platform::SceneObject>> panelHolders;
    /// The world size the camera must show: the row of panels with its margin.
    glm::vec2 framedSize{1.0f, 1.0f};

    /// Replaces the panels on the anchors with entry 0 of the variation's lists (odd anchors
    /// the odd list) and returns the name of the camera's target texture, the same on every
    /// call. The texture is redrawn in the next frame.
    const std::string& SetupRenderer(const VariationData& variation);

    /// Sizes the target texture to `pixels`, the size the texture is shown at, and fits the
    /// camera so the framed row fills it without distortion; redrawn in the next frame.
    void SetTextureSize(platform::ScreenSize pixels);

    /// The panels now on the anchors, in anchor order (null where an anchor has none).
    std::vector<SpinnerFaceSpinIt*> Panels() const;

private:
    void ClearAnchor(platform::SceneObject& anchor);
};

} // namespace tamboro
