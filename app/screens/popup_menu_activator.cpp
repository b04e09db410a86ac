/*
 * Receives the other windows' requests for popups and turns them into calls on the matching
 * PopupState, which does the animating and switching. For the view popup it also fills in the
 * content and sizes the notation picture. The references are authored and may be unset, so each is
 * checked before use. Other code asks here whether a popup covers the screens, and has previews
 * stopped here.
 */
#include "app/screens/popup_menu_activator.h"

#include "app/notation/preview_renderer_controller.h"
#include "app/screens/pack_list_controller.h"
#include "app/screens/view_it_controller.h"
#include "app/shell/global_logic_activator.h"
#include "platform/log.h"
#include "platform/ui.h"

#include <cmath>
#include <fmt/format.h>

namespace tamboro {

void PopupMenuActivator::Show(bool animated) {
    SceneActivationBehaviour::Show(animated);
    SetButtonsEnabled(true);
}

// A null `button` means that no control has to be reset when the popup closes; `what` only names
// the popup in the warning.
void PopupMenuActivator::Open(const platform::Ref<PopupState>& state, CustomButton* button,
                              std::string_view what) {
    if (PopupState* popup = state.Get()) {
        popup->ShowPopup(button);
        return;
    }
    platform::Log::Warning(fmt::format("The popup menu has no {} popup; nothing opens", what));
}

void PopupMenuActivator::SettingsPressed(CustomButton* button) {
    Open(SettingsState, button, "settings");
}

// Skipped for a popup that belongs to no state machine. If another popup is the current one,
// DismissPopup returns without animating.
void PopupMenuActivator::HideSettings() {
    if (PopupState* settings = SettingsState.Get(); settings != nullptr && settings->Machine()) {
        settings->DismissPopup();
    }
}

void PopupMenuActivator::HelpPressed(CustomButton* button) {
    Open(HelpState, button, "help");
}

void PopupMenuActivator::PracticePressed(CustomButton* button) {
    Open(PracticeState, button, "practice");
}

void PopupMenuActivator::ChangePackPressed(CustomButton* button) {
    // The pack chooser is not authored yet; until it is, the press does nothing.
    if (PopupState* pack = PackState.Get()) {
        pack->ShowPopup(button);
    }
}

void PopupMenuActivator::SetupAndShowViewItController(const std::string& packName,
                                                      const VariationData& data) {
    // The content is filled in before the popup opens, so it does not slide in with the previous
    // variation. Without a content controller only the title is set: pack "Basics" and variation
    // "Shuffle" give "Basics · Shuffle", and an empty pack name leaves just "Shuffle".
    if (ViewItController* view = viewItController.Get()) {
        view->SetupViewIt(packName, data);
    } else if (platform::Label* title = viewItTitle.Get()) {
        title->SetText(packName.empty() ? data.variationName
                                        : packName + " · " + data.variationName);
    }
    Open(viewItState, nullptr, "view");
}

// Returns an empty name when there is no renderer, so callers must cope with having no texture.
std::string PopupMenuActivator::UpdateViewItRenderer(const VariationData& variation) {
    PreviewRendererController* renderer = rendererController.Get();
    if (renderer == nullptr) {
        platform::Log::Error("The popup menu has no preview renderer; the view popup shows no "
                             "picture");
        return {};
    }
    // The picture is drawn at the pixels it covers on this screen, so it stays sharp on a
    // dense screen and is never scaled up.
    const ViewItController* view = viewItController.Get();
    const platform::RawImage* image = view != nullptr ? view->rawImage.Get() : nullptr;
    const auto* rect =
        image != nullptr ? image->Object().GetComponent<platform::RectTransform>() : nullptr;
    platform::Canvas* canvas = rect != nullptr ? rect->RootCanvas() : nullptr;
    // If the image or its canvas cannot be found, no size is set and the renderer is still asked
    // for the texture.
    if (canvas != nullptr) {
        canvas->Layout();
        // Turns layout units into pixels: a 300 by 200 image at a scale factor of 2.5 gets a 750
        // by 500 texture. The layout pass before it makes sure the size is up to date.
        const glm::vec2 pixels = rect->Size() * canvas->ScaleFactor(canvas->PixelSize());
        renderer->SetTextureSize(
            {static_cast<int>(std::lround(pixels.x)), static_cast<int>(std::lround(pixels.y))});
    }
    return renderer->TextureForVariation(variation);
}

void PopupMenuActivator::HideRenderers() {
    if (PreviewRendererController* renderer = rendererController.Get()) {
        renderer->HideRenderers();
    }
}

void PopupMenuActivator::HideViewItController() {
    if (PopupState* view = viewItState.Get()) {
        view->DismissPopup();
    }
}

// A closing popup still counts, because it is visible until its animation ends; ScreenForPanes
// keeps the whole picture up for that long.
bool PopupMenuActivator::IsPopupInFront() const {
    for (const platform::Ref<PopupState>* state :
         {&SettingsState, &HelpState, &PackState, &PracticeState, &viewItState}) {
        const PopupState* popup = state->Get();
        if (popup != nullptr && (popup->IsCurrent() || popup->IsClosing())) {
            return true;
        }
    }
    return false;
}

// The chooser's rows and the view popup each have their own hear-it button, so both are told to
// stop.
void PopupMenuActivator::StopPreviews() {
    if (PackListController* list = packList.Get()) {
        list->StopPreviews();
    }
    if (ViewItController* view = viewItController.Get()) {
        view->CloseHandler();
    }
}

// Deals with the sound only; this method itself closes no popup.
void PopupMenuActivator::DismissSoundPopup() {
    if (GlobalLogicActivator* global = GlobalLogicActivator::Instance()) {
        global->StopPlaying();
    }
}

} // namespace tamboro
