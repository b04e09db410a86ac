#include "app/screens/popup_menu_activator.h"

#include "app/shell/global_logic_activator.h"
#include "platform/log.h"

#include <cmath>
#include <fmt/format.h>

namespace tamboro {

void PopupMenuActivator::Show(bool animated) {
    SceneActivationBehaviour::Show(animated);
    SetButtonsEnabled(true);
}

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

void PopupMenuActivator::HideSettings() {
    if (PopupState* settings = SettingsState.Get(); settings != nullptr && settings->Machine()) {
        settings->DismissPopup();
    }
}

void PopupMenuActivator::HelpPressed(CustomButton* button) {
    Open(HelpState, button, "help");
}

void PopupMenuActivator::ChangePackPressed(CustomButton* button) {
    // The pack chooser is not authored yet; until it is, the press does nothing.
    if (PopupState* pack = PackState.Get()) {
        pack->ShowPopup(button);
    }
}

void PopupMenuActivator::SetupAndShowViewItController(const std::string& packName,
                                                      const VariationData& data) {
    if (platform::Label* title = viewItTitle.Get()) {
        title->SetText(data.variationName);
    }
    if (platform::Label* details = viewItDetails.Get()) {
        details->SetText(fmt::format("{} · \u2669 = {}", packName, std::lround(data.hearItBpm)));
    }
    Open(viewItState, nullptr, "view");
}

void PopupMenuActivator::HideViewItController() {
    if (PopupState* view = viewItState.Get()) {
        view->DismissPopup();
    }
}

void PopupMenuActivator::DismissSoundPopup() {
    if (GlobalLogicActivator* global = GlobalLogicActivator::Instance()) {
        global->StopPlaying();
    }
}

} // namespace tamboro
