#pragma once

#include "app/screens/slider_button_controller.h"
#include "app/screens/toggle_button_controller.h"
#include "platform/component.h"
#include "platform/scroll_view.h"

namespace tamboro {

class SettingsManager;

/// The content of the settings popup: the subdivision selector and seven toggles. Each
/// opening sets them up from the stored settings; each change goes straight to the
/// settings hub, which saves it and passes it on at once.
class SettingsPanelManager : public platform::Component {
public:
    // Authored.
    platform::Ref<SliderButtonController> metroSliderController;
    platform::Ref<ToggleButtonController> metroLineController;
    platform::Ref<ToggleButtonController> metroClickController;
    platform::Ref<ToggleButtonController> noteFlashController;
    platform::Ref<ToggleButtonController> drumSoundController;
    platform::Ref<ToggleButtonController> swingBeatController;
    platform::Ref<ToggleButtonController> stickingController;
    platform::Ref<ToggleButtonController> stickingHandController;
    /// The Sticking group's sub-header, hidden with its rows.
    platform::Ref<platform::SceneObject> stickingHeading;
    platform::Ref<platform::ScrollView> scrollRect;

    void UpdateMetroStyle(int value);
    void UpdateMetroLineToggle();
    void UpdateMetroClickToggle();
    void UpdateDrumFlashToggle();
    void UpdateDrumSoundToggle();
    void UpdateDrumSwingToggle();
    void UpdateDrumStickingToggle();
    void UpdateDrumStickingHandedToggle();

protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    bool scrollToTopPending = false;
    void SetupToggles(SettingsManager& settings);
    void ScrollToTop();
    static void ShowRowOf(const platform::Ref<ToggleButtonController>& toggle, bool shown);
};

} // namespace tamboro
