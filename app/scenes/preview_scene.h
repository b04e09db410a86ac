#pragma once

// The preview stage: a camera far from everything else that looks only at a row of four
// spinner panels and draws them into its own texture, for the view popup.

#include "platform/engine_fwd.h"

#include <string_view>

namespace tamboro {

class PreviewRendererController;

/// Name of the texture the view popup's image shows.
inline constexpr std::string_view PREVIEW_TEXTURE = "preview.viewIt";

/// Builds the preview renderer under `parent`: one PreviewRenderObjectController, off until
/// a view popup asks for a picture, whose camera redraws only when its panels change.
PreviewRendererController& BuildPreviewRenderer(platform::SceneObject& parent);

} // namespace tamboro
