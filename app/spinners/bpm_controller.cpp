/*
 * Keeps the tempo spinner and the tempo held by SettingsManager in step. Settled spinner values
 * and tapped tempos are written to the settings, and DisplayBpmSpinner reads the tempo back, on
 * hiding as well as showing.
 */
#include "app/spinners/bpm_controller.h"

#include "app/profile/settings_manager.h"
#include "platform/log.h"

namespace tamboro {

void BPMController::Awake() {
    if (FlickRotationBPM* flick = bpmFlick.Get()) {
        // The handler captures a raw this, so the controller must outlive any touch the spinner
        // still reports.
        flick->MoveHandler = [this](FlickRotation& moved, int value) { BpmChanged(moved, value); };
    }
    if (platform::SceneObject* holder = bpmSpinner.Get()) {
        holder->SetActive(false);
    }
}

void BPMController::DisplayBpmSpinner(bool show) {
    if (platform::SceneObject* holder = bpmSpinner.Get()) {
        holder->SetActive(show);
    }
    const SettingsManager* hub = SettingsManager::Instance();
    FlickRotationBPM* flick = bpmFlick.Get();
    if (hub == nullptr || flick == nullptr) {
        platform::Log::Error("BPMController: no settings hub or tempo spinner; tempo not shown");
        return;
    }
    flick->SetStartValue(hub->GetMetroSpeed());
}

void BPMController::BpmChanged(FlickRotation& flick, int currentIndex) {
    (void)flick;
    if (SettingsManager* hub = SettingsManager::Instance()) {
        hub->UpdateMetroSpeed(currentIndex);
    }
}

void BPMController::TapTempoPressed() {
    const std::optional<std::int32_t> tempo = tapper.Tap(GetEngine().RealTime());
    if (!tempo) {
        return;
    }
    // SetStartValue relabels the faces without firing MoveHandler, so a tapped tempo has to be
    // saved here explicitly.
    if (SettingsManager* hub = SettingsManager::Instance()) {
        hub->UpdateMetroSpeed(*tempo);
    }
    if (FlickRotationBPM* flick = bpmFlick.Get()) {
        flick->SetStartValue(*tempo);
    }
}

} // namespace tamboro
