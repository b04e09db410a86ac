#pragma once

#include "app/model/picker_settings.h"
#include "app/shell/scene_activation_behaviour.h"
#include "app/spinners/bpm_controller.h"
#include "app/spinners/settings_controller.h"
#include "app/spinners/spin_it_controller.h"

namespace tamboro {

class FlickRotation;

/// The spinner window's activator, the one way the rest of the app reaches the spinners:
/// the four pattern spinners, the tempo spinner and the four range panels. Apart from
/// showing, hiding and the refresh after a change of variation, every operation forwards
/// to one of its three controllers.
/// @code
///   SpinnerSceneActivator::Instance()->SpinIt();
///   const PickerSettings& bar = SpinnerSceneActivator::Instance()->CurrentSelection();
/// @endcode
class SpinnerSceneActivator : public SceneActivationBehaviour<SpinnerSceneActivator> {
public:
    // Authored references.
    platform::Ref<SpinItController> spinController;
    platform::Ref<BPMController> bpmController;
    platform::Ref<SettingsController> settingsController;

    void Show(bool animated) override;

    /// Restores the pattern spinners from the saved picks and wires them (start-up).
    void SetupSpinners();
    /// Starts the spin-it sequence of the pattern spinners.
    void SpinIt();
    /// Starts the reset sequence of the pattern spinners.
    void ResetSpinners();
    /// Shows or hides the four pattern spinners.
    void ShowSpinners(bool isActive);
    /// Shows or hides the tempo spinner.
    void ShowBpmSpinner(bool isActive);
    /// Shows or hides pattern spinner `spinner` (0..3) and returns it.
    FlickRotation* ShowIndividualSpinner(int spinner, bool isActive);
    /// Shows or hides the range panel of pattern spinner `spinner` (0..3).
    void ShowSettingsForSpinner(int spinner, bool isActive);
    /// Gives `spinner` the band chosen on range panel `index`.
    void UpdateSpinnerFromSettings(int index, FlickRotation& spinner);
    /// The pattern spinners' current picks: the controller's own object, not a copy.
    const PickerSettings& CurrentSelection() const;
    /// Sets `isEnabled` of the four pattern spinners.
    void EnableSpinners(bool isEnabled);
    /// Lights the front face of pattern spinner `quarter` (0..3); −1 lights none.
    void LightQuarter(int quarter);
    /// After a change of variation: rebuilds the pattern spinners from the new variation
    /// over the next frames, then resets them.
    void RefreshSpinners();

    /// Links the main screen's spin buttons, which the spin and reset sequences switch.
    void LinkSpinButtons(platform::Ref<SpinButtons> buttons);

protected:
    /// The app does not keep running while it is in the background.
    void OnAwake() override;

private:
    platform::Routine RefreshSpinnersHandler();
    SpinItController* Spin() const;
    SettingsController* Ranges() const;
};

} // namespace tamboro
