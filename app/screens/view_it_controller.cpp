/*
 * Fills the view popup with names and a notation picture, and plays or stops the variation's
 * preview. SetupViewIt stores a pointer to the variation, which must outlive its use here, and
 * draws at once; LateUpdate then compares the laid-out size with the one last drawn for and
 * redraws on a change.
 */
#include "app/screens/view_it_controller.h"

#include "app/shell/global_logic_activator.h"
#include "app/ui/custom_button.h"
#include "platform/canvas.h"
#include "platform/graphics.h"
#include "platform/log.h"

#include <fmt/format.h>

namespace tamboro {

void ViewItController::SetupViewIt(const std::string& packName, const VariationData& data) {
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
    DrawPicture();
}

void ViewItController::DrawPicture() {
    platform::RawImage* image = rawImage.Get();
    if (image == nullptr || variation == nullptr || !UpdateViewItRenderer) {
        return;
    }
    image->SetTexture(UpdateViewItRenderer(*variation));
    // A picture not on screen records zero. If it is later laid out at 600 by 200, LateUpdate sees
    // a difference, redraws once and records that size, so later frames draw nothing.
    drawnFor = PictureSize().value_or(glm::vec2(0.0f));
}

std::optional<glm::vec2> ViewItController::PictureSize() const {
    const platform::RawImage* image = rawImage.Get();
    if (image == nullptr || !image->Object().ActiveInHierarchy()) {
        return std::nullopt;
    }
    auto* rect = image->Object().GetComponent<platform::RectTransform>();
    platform::Canvas* canvas = rect != nullptr ? rect->RootCanvas() : nullptr;
    if (canvas == nullptr) {
        return std::nullopt;
    }
    // Brings the layout up to date before the size is read.
    canvas->Layout();
    return rect->Size();
}

void ViewItController::LateUpdate() {
    if (variation == nullptr) {
        return;
    }
    const std::optional<glm::vec2> size = PictureSize();
    if (size && *size != drawnFor) {
        DrawPicture();
    }
}

void ViewItController::HearItHandler() {
    GlobalLogicActivator* globalLogic = GlobalLogicActivator::Instance();
    if (globalLogic == nullptr) {
        return;
    }
    const CustomButton* hearIt = hearItButton.Get();
    // The button has already flipped, so unselected means the tap asked for silence; a missing
    // button also stops playback.
    if (hearIt == nullptr || !hearIt->IsSelected()) {
        globalLogic->StopPlaying();
    } else if (variation != nullptr) {
        globalLogic->PreviewVariation(*variation);
    }
}

void ViewItController::CloseHandler() {
    CustomButton* hearIt = hearItButton.Get();
    // Playback is left alone unless this popup's button is on.
    if (hearIt != nullptr && hearIt->IsSelected()) {
        if (GlobalLogicActivator* globalLogic = GlobalLogicActivator::Instance()) {
            globalLogic->StopPlaying();
        }
        hearIt->ResetButton();
    }
}

} // namespace tamboro
