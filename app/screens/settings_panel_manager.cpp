/*
 * Fills the settings popup's controls from the settings hub each time the panel is enabled, and
 * passes presses back to it. OnEnable reads the stored values and hands each control a callback
 * into this object; a press runs the matching Update method, which looks the hub up again and
 * forwards the change. The panel keeps no copy of a setting: its only state of its own is the
 * pending scroll, set by OnEnable and used up by LateUpdate.
 */
#include "app/screens/settings_panel_manager.h"

#include "app/profile/settings_manager.h"

namespace tamboro {
namespace {

void Setup(const platform::Ref<ToggleButtonController>& toggle, std::string caption, bool isOn,
           std::function<void()> handler) {
    // An unassigned control is skipped, so the rest of the panel still gets set up.
    if (ToggleButtonController* control = toggle.Get()) {
        control->SetupToggle(std::move(caption), isOn, std::move(handler));
    }
}

} // namespace

void SettingsPanelManager::ScrollToTop() {
    if (platform::ScrollView* scroll = scrollRect.Get()) {
        // Movement left from an earlier scroll is stopped first, or it could carry the content
        // away from the top again (1 is the top, 0 the bottom).
        scroll->StopMovement();
        scroll->SetVerticalNormalizedPosition(1.0f);
    }
}

void SettingsPanelManager::LateUpdate() {
    if (scrollToTopPending) {
        scrollToTopPending = false;
        ScrollToTop();
    }
}

void SettingsPanelManager::OnEnable() {
    SettingsManager* settings = SettingsManager::Instance();
    if (settings == nullptr) {
        return;
    }
    ScrollToTop();
    // The rows are laid out again once shown; the first frame then starts them at the top.
    scrollToTopPending = true;
    if (SliderButtonController* selector = metroSliderController.Get()) {
        // On a reopening the selector first notifies the handler kept from the last opening, so
        // UpdateMetroStyle can run here with the style just read, without a press.
        selector->Setup(settings->GetMetroStyle(), [this](int style) { UpdateMetroStyle(style); });
    }
    SetupToggles(*settings);
}

void SettingsPanelManager::SetupToggles(SettingsManager& settings) {
    Setup(metroLineController, "Line", settings.IsMetroLineEnabled(),
          [this] { UpdateMetroLineToggle(); });
    Setup(metroClickController, "Click", settings.IsMetroClickEnabled(),
          [this] { UpdateMetroClickToggle(); });
    Setup(noteFlashController, "Note Flash", settings.IsDrumFlashEnabled(),
          [this] { UpdateDrumFlashToggle(); });
    Setup(drumSoundController, "Drum Sounds", settings.IsDrumSoundEnabled(),
          [this] { UpdateDrumSoundToggle(); });
    Setup(swingBeatController, "Swing Beat", settings.IsDrumSwingEnabled(),
          [this] { UpdateDrumSwingToggle(); });
    // Without a variation, or with one that shows no sticking labels, both sticking rows and their
    // heading are hidden. Their toggles are still set up, and the stored values stay as they are.
    // This is decided at each opening only.
    const VariationData* variation = settings.CurrentVariationData();
    const bool hasSticking = variation != nullptr && variation->shouldShowStickingLabels;
    Setup(stickingController, "Show Sticking", settings.IsDrumStickingEnabled(),
          [this] { UpdateDrumStickingToggle(); });
    ShowRowOf(stickingController, hasSticking);
    Setup(stickingHandController, "Left Handed", settings.IsDrumStickingLeftHanded(),
          [this] { UpdateDrumStickingHandedToggle(); });
    ShowRowOf(stickingHandController, hasSticking);
    if (platform::SceneObject* heading = stickingHeading.Get()) {
        heading->SetActive(hasSticking);
    }
}

void SettingsPanelManager::ShowRowOf(const platform::Ref<ToggleButtonController>& toggle,
                                     bool shown) {
    if (ToggleButtonController* control = toggle.Get()) {
        // The toggle's parent is switched, not the toggle, so whatever else the row holds goes
        // with it.
        if (platform::SceneObject* row = control->Object().Parent()) {
            row->SetActive(shown);
        }
    }
}

void SettingsPanelManager::UpdateMetroStyle(int value) {
    if (SettingsManager* settings = SettingsManager::Instance()) {
        settings->UpdateMetroStyle(value);
    }
}

void SettingsPanelManager::UpdateMetroLineToggle() {
    if (SettingsManager* settings = SettingsManager::Instance()) {
        settings->UpdateMetroLine();
    }
}

void SettingsPanelManager::UpdateMetroClickToggle() {
    if (SettingsManager* settings = SettingsManager::Instance()) {
        settings->UpdateMetroClick();
    }
}

// The toggle methods pass no value: the hub works out the new state. The play-along screen reads
// this one on every update while playing, so a change shows without a restart.
void SettingsPanelManager::UpdateDrumFlashToggle() {
    if (SettingsManager* settings = SettingsManager::Instance()) {
        settings->UpdateDrumFlash();
    }
}

void SettingsPanelManager::UpdateDrumSoundToggle() {
    if (SettingsManager* settings = SettingsManager::Instance()) {
        settings->UpdateDrumSound();
    }
}

// Besides playback, the bar export reads this setting: a variation written swung is exported
// straight while it is off.
void SettingsPanelManager::UpdateDrumSwingToggle() {
    if (SettingsManager* settings = SettingsManager::Instance()) {
        settings->UpdateDrumSwing();
    }
}

void SettingsPanelManager::UpdateDrumStickingToggle() {
    if (SettingsManager* settings = SettingsManager::Instance()) {
        settings->UpdateDrumSticking();
    }
}

void SettingsPanelManager::UpdateDrumStickingHandedToggle() {
    if (SettingsManager* settings = SettingsManager::Instance()) {
        settings->UpdateDrumStickingHand();
    }
}

} // namespace tamboro
