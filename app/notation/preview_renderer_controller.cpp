/*
 * Serves preview requests from the first camera of a list. TextureForVariation and SetTextureSize
 * both obtain it through First, which logs its absence, so they return without a message of their
 * own. HideRenderers goes over the whole list instead.
 */
#include "app/notation/preview_renderer_controller.h"

#include "platform/log.h"

#include <fmt/format.h>

namespace tamboro {

const std::string& PreviewRendererController::TextureForVariation(const VariationData& variation) {
    static const std::string none;
    PreviewRenderObjectController* first = First();
    if (first == nullptr) {
        return none;
    }
    // HideRenderers leaves this object inactive, so a new request activates it before the panels
    // are set up.
    first->Object().SetActive(true);
    return first->SetupRenderer(variation);
}

void PreviewRendererController::SetTextureSize(platform::ScreenSize pixels) {
    if (PreviewRenderObjectController* first = First()) {
        first->SetTextureSize(pixels);
    }
}

void PreviewRendererController::HideRenderers() {
    for (const platform::Ref<PreviewRenderObjectController>& controller : objectControllers) {
        if (PreviewRenderObjectController* object = controller.Get()) {
            object->Object().SetActive(false);
        }
    }
}

PreviewRenderObjectController* PreviewRendererController::First() const {
    // Calling front() on an empty vector is undefined, hence the test first. An empty list and an
    // unset reference both end as null.
    PreviewRenderObjectController* first =
        objectControllers.empty() ? nullptr : objectControllers.front().Get();
    if (first == nullptr) {
        platform::Log::Error(
            fmt::format("PreviewRendererController [{}]: no preview camera", Object().Name()));
    }
    return first;
}

} // namespace tamboro
