#pragma once

#include "app/spinners/settings_spinner_controller.h"
#include "platform/engine.h"

#include <array>

namespace tamboro {

class FlickRotation;

/// The four range panels, one per pattern spinner.
class SettingsController : public platform::Component {
public:
    // Authored references: the range panels of pattern spinners one to four.
    platform::Ref<SettingsSpinnerController> settingsDuoOne;
    platform::Ref<SettingsSpinnerController> settingsDuoTwo;
    platform::Ref<SettingsSpinnerController> settingsDuoThree;
    platform::Ref<SettingsSpinnerController> settingsDuoFour;

    /// Shows or hides the range panel of pattern spinner `spinner` (0..3); showing builds
    /// its two drums and starts it from the full band.
    void ShowSettingsForSpinner(int spinner, bool isActive);
    /// Gives `spinner` the band chosen on range panel `index` (0..3).
    void UpdateSpinnerWithSettings(int index, FlickRotation& spinner);

    /// The four panels, in spinner order (empty entries before the controller has awoken).
    const std::array<platform::Ref<SettingsSpinnerController>, 4>& Panels() const {
        return settingsPanels;
    }

protected:
    void Awake() override;

private:
    SettingsSpinnerController* Panel(int index) const;

    std::array<platform::Ref<SettingsSpinnerController>, 4> settingsPanels;
};

} // namespace tamboro
