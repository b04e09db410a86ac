#pragma once

#include "app/model/variation_data.h"
#include "app/notation/preview_render_object_controller.h"
#include "platform/engine.h"

#include <string>
#include <vector>

namespace tamboro {

/// Owns the preview cameras and hands out the picture of a variation's notation (the view
/// popup uses the first camera).
/// @code
///   rawImage.SetTexture(renderer.TextureForVariation(variation));
///   ...
///   renderer.HideRenderers(); // every preview camera off
/// @endcode
class PreviewRendererController : public platform::Component {
public:
    std::vector<platform::Ref<PreviewRenderObjectController>> objectControllers;

    /// Switches the first preview camera on and returns its texture showing `variation`.
    const std::string& TextureForVariation(const VariationData& variation);

    /// Sizes the first camera's texture to the pixels it is shown at.
    void SetTextureSize(platform::ScreenSize pixels);

    /// Switches every preview camera off.
    void HideRenderers();

private:
    PreviewRenderObjectController* First() const;
};

} // namespace tamboro
