/*
 * Routes requests for a pattern spinner's range panel to that panel by index. Both public calls go
 * through Panel, which logs a bad index or an empty reference and returns null, so the callers
 * simply do nothing.
 */
#include "app/spinners/settings_controller.h"

#include "app/spinners/flick_rotation.h"
#include "platform/log.h"

#include <fmt/format.h>

namespace tamboro {

void SettingsController::Awake() {
    settingsPanels = {settingsDuoOne, settingsDuoTwo, settingsDuoThree, settingsDuoFour};
}

void SettingsController::ShowSettingsForSpinner(int spinner, bool isActive) {
    SettingsSpinnerController* panel = Panel(spinner);
    if (panel == nullptr) {
        return;
    }
    panel->Object().SetActive(isActive);
    if (isActive) {
        // Runs on showing only, after activation, which is when the two range drums are built.
        panel->SetupSpinners();
    }
}

void SettingsController::UpdateSpinnerWithSettings(int index, FlickRotation& spinner) {
    if (SettingsSpinnerController* panel = Panel(index)) {
        panel->UpdateMainSpinner(spinner);
    }
}

SettingsSpinnerController* SettingsController::Panel(int index) const {
    // Testing for a negative index first keeps the later cast to size_t from wrapping.
    if (index < 0 || index >= static_cast<int>(settingsPanels.size())) {
        platform::Log::Error(
            fmt::format("SettingsController: no range panel [{}]; expected 0..3", index));
        return nullptr;
    }
    SettingsSpinnerController* panel = settingsPanels[static_cast<std::size_t>(index)].Get();
    if (panel == nullptr) {
        platform::Log::Error(fmt::format("SettingsController: range panel [{}] is not set", index));
    }
    return panel;
}

} // namespace tamboro
