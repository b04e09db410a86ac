/*
 * Forwards each request to one of three authored controllers, looked up afresh at every call. Spin
 * and Ranges fetch the pattern and range controllers through Checked, and the tempo spinner's call
 * uses Checked directly. When a reference yields nothing, the request is dropped with a logged
 * error and the caller carries on. The refresh alone is spread over frames, by a routine that
 * calls this class's own show and reset methods.
 */
#include "app/spinners/spinner_scene_activator.h"

#include "platform/log.h"

namespace tamboro {
namespace {

// Returns null after logging, so each caller has to test the result. The error names the field, as
// in [bpmController], and is logged again at each call while the reference yields nothing.
template <typename T>
T* Checked(const platform::Ref<T>& ref, const char* field) {
    T* target = ref.Get();
    if (target == nullptr) {
        platform::Log::Error(std::string("SpinnerSceneActivator: [") + field + "] is not set");
    }
    return target;
}

} // namespace

void SpinnerSceneActivator::OnAwake() {
    GetEngine().SetRunInBackground(false);
}

void SpinnerSceneActivator::Show(bool animated) {
    SceneActivationBehaviour::Show(animated);
    SetButtonsEnabled(true);
}

void SpinnerSceneActivator::SetupSpinners() {
    if (SpinItController* spin = Spin()) {
        spin->SetupSpinners();
    }
}

void SpinnerSceneActivator::SpinIt() {
    if (SpinItController* spin = Spin()) {
        spin->SpinIt();
    }
}

void SpinnerSceneActivator::ResetSpinners() {
    if (SpinItController* spin = Spin()) {
        spin->ResetIt();
    }
}

void SpinnerSceneActivator::ShowSpinners(bool isActive) {
    if (SpinItController* spin = Spin()) {
        spin->DisplaySpinItSpinners(isActive);
    }
}

void SpinnerSceneActivator::ShowBpmSpinner(bool isActive) {
    if (BPMController* bpm = Checked(bpmController, "bpmController")) {
        bpm->DisplayBpmSpinner(isActive);
    }
}

FlickRotation* SpinnerSceneActivator::ShowIndividualSpinner(int spinner, bool isActive) {
    SpinItController* spin = Spin();
    // Null also stands for a missing controller, so callers must test the result before using the
    // spinner.
    return spin != nullptr ? spin->ShowIndividualSpinner(spinner, isActive) : nullptr;
}

void SpinnerSceneActivator::ShowSettingsForSpinner(int spinner, bool isActive) {
    if (SettingsController* ranges = Ranges()) {
        ranges->ShowSettingsForSpinner(spinner, isActive);
    }
}

void SpinnerSceneActivator::UpdateSpinnerFromSettings(int index, FlickRotation& spinner) {
    if (SettingsController* ranges = Ranges()) {
        ranges->UpdateSpinnerWithSettings(index, spinner);
    }
}

const PickerSettings& SpinnerSceneActivator::CurrentSelection() const {
    // The method returns a reference, so the fallback has to outlive the call; this one
    // default-made object serves every call without a controller.
    static const PickerSettings none;
    const SpinItController* spin = Spin();
    return spin != nullptr ? spin->CurrentPickers() : none;
}

void SpinnerSceneActivator::EnableSpinners(bool isEnabled) {
    if (SpinItController* spin = Spin()) {
        spin->EnableSpinners(isEnabled);
    }
}

void SpinnerSceneActivator::LightQuarter(int quarter) {
    if (SpinItController* spin = Spin()) {
        spin->LightQuarter(quarter);
    }
}

void SpinnerSceneActivator::RefreshSpinners() {
    StartRoutine(RefreshSpinnersHandler());
}

void SpinnerSceneActivator::LinkSpinButtons(platform::Ref<SpinButtons> buttons) {
    if (SpinItController* spin = Spin()) {
        // The buttons are stored in the controller and not here, so spinController must be set
        // before linking; otherwise they are dropped.
        spin->mainScreen = std::move(buttons);
    }
}

// Hiding, showing and resetting each wait for an end of frame, and the reset comes last so that it
// acts on spinners that are shown again.
platform::Routine SpinnerSceneActivator::RefreshSpinnersHandler() {
    co_await platform::WaitEndOfFrame{};
    ShowSpinners(false);
    co_await platform::WaitEndOfFrame{};
    ShowSpinners(true);
    co_await platform::WaitEndOfFrame{};
    ResetSpinners();
}

SpinItController* SpinnerSceneActivator::Spin() const {
    return Checked(spinController, "spinController");
}

SettingsController* SpinnerSceneActivator::Ranges() const {
    return Checked(settingsController, "settingsController");
}

} // namespace tamboro
