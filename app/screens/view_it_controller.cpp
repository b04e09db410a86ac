/*
 * Fills the view popup for one variation and plays or stops its preview. SetupViewIt must come
 * first, because HearItHandler previews the variation remembered there.
 */
#include "app/screens/view_it_controller.h"

#include "app/shell/global_logic_activator.h"
#include "app/ui/custom_button.h"
#include "platform/graphics.h"
#include "platform/log.h"

#include <fmt/format.h>

namespace tamboro {

void ViewItController::SetupViewIt(const std::string& packName, const VariationData& data) {
    // Stored as a bare address, so the variation must stay alive while the popup can play it. It
    // is set before the renderer check, so hearing works even without a picture.
    variation = &data;
    if (platform::Label* title = titleLabel.Get()) {
        title->SetText(packName);
    }
    if (platform::Label* name = variationLabel.Get()) {
        name->SetText(data.variationName);
    }
    if (!UpdateViewItRenderer) {
        platform::Log::Error(
            fmt::format("ViewItController [{}]: no preview renderer", Object().Name()));
        return;
    }
    if (platform::RawImage* image = rawImage.Get()) {
        image->SetTexture(UpdateViewItRenderer(data));
    }
}

void ViewItController::HearItHandler() {
    GlobalLogicActivator* globalLogic = GlobalLogicActivator::Instance();
    if (globalLogic == nullptr) {
        return;
    }
    const CustomButton* hearIt = hearItButton.Get();
    // A missing button counts as switched off, so the call stops playback.
    if (hearIt == nullptr || !hearIt->IsSelected()) {
        globalLogic->StopPlaying();
    } else if (variation != nullptr) {
        globalLogic->PreviewVariation(*variation);
    }
}

void ViewItController::CloseHandler() {
    CustomButton* hearIt = hearItButton.Get();
    // Closing stops playback only when this popup's button is on; other playback goes on.
    if (hearIt != nullptr && hearIt->IsSelected()) {
        if (GlobalLogicActivator* globalLogic = GlobalLogicActivator::Instance()) {
            globalLogic->StopPlaying();
        }
        hearIt->ResetButton();
    }
}

} // namespace tamboro
