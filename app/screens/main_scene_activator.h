#pragma once

#include "app/model/picker_settings.h"
#include "app/shell/scene_activation_behaviour.h"
#include "app/spinners/spin_buttons.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tamboro::platform {
class Animator;
class Label;
class SceneObject;
} // namespace tamboro::platform

namespace tamboro {

class CustomButton;
class FTUEController;
class SettingsManager;
class PackLabelController;

/// The main screen's activator: the buttons around the four pattern spinners (spin it,
/// hear it, reset, play along, change pack, settings, help, a lock and a range control per
/// spinner) and their handlers, which call into the spinner window, the global-logic
/// window and the popup menu. It links itself to the spinner window when the windows are
/// initialised, so the spin and reset sequences switch its spin buttons and its locks lock
/// the spinners.
/// @code
///   MainSceneActivator::Instance()->SetSpinButtonsEnabled(false, true); // reset only
/// @endcode
class MainSceneActivator : public SceneActivationBehaviour<MainSceneActivator>, public SpinButtons {
public:
    /// The animator trigger of the main window's exit animation.
    static constexpr std::string_view HideKey = "Hide";

    // Authored references.
    platform::Ref<CustomButton> SpinItButton;
    platform::Ref<platform::Label> SpinItLabel;
    platform::Ref<CustomButton> HearItButton;
    platform::Ref<CustomButton> ResetButton;
    /// The lock buttons of the pattern spinners, index = spinner.
    std::array<platform::Ref<CustomButton>, 4> spinnerLocks;
    platform::Ref<platform::Animator> mainAnimator;
    platform::Ref<PackLabelController> packLabelController;
    /// Shown over a spinner's place while its range panel is open, index = spinner.
    std::array<platform::Ref<platform::SceneObject>, 4> settingMasks;
    /// The frame that marks a spinner's front row, index = spinner; hidden with its mask
    /// shown, as it would cross the range panel.
    std::array<platform::Ref<platform::SceneObject>, 4> frontFrames;
    /// The tutorial's presenter.
    platform::Ref<FTUEController> ftueController;

    // Handlers of the main window's controls.
    void SpinItHandler();
    void HearItHandler();
    void ResetHandler();
    /// Leaves for the play-along screen; an open range panel is closed first, unconfirmed.
    void TamboroHandler();
    void ChangePackHandler(CustomButton& sender);
    void SettingsHandler(CustomButton& sender);
    void HelpHandler(CustomButton& sender);
    /// A spinner's range control: opens its range panel over its place.
    void SpinnerSettingsHandler(int spinner);
    /// The confirm control of an open range panel: closes it and gives the spinner the band.
    void ConfirmButtonHandler(int spinner);

    /// Unless `resetOnly`, spin it takes `enabled`, its label black when enabled and black80
    /// when not; reset always takes `enabled`.
    void SetSpinButtonsEnabled(bool enabled, bool resetOnly) override;
    /// The four lock buttons, handed to the pattern spinners when they are set up.
    std::array<platform::Ref<CustomButton>, 4> SpinnerLocks() const override {
        return spinnerLocks;
    }
    /// Writes the current pack and variation into the label.
    void RefreshPackLabel();
    /// Closes every open range panel without applying its band, and shows its spinner: a
    /// band chosen among one variation's beats means nothing for another's.
    void CloseRangePanels();
    /// Shows the next tutorial step (the start-up sequence's way in); as NextHandler.
    void StartFtueSequence();

    /// The base set-up, then the link to the spinner window.
    void Initialize() override;
    void Show(bool animated) override;

protected:
    /// The desktop's space key plays hear it while the main screen is up, as a tap on its
    /// button would; while hear it plays, the sounding quarter's front face is lit.
    void Update() override;

private:
    void HandleSpaceKey();
    /// The quarter (0..3) whose notes sound now during hear it: from its first note to the
    /// end of the quarter; −1 before that note, between bars and when hear it is off.
    int SoundingQuarter();
    /// The slot (0..15) of each quarter's first stroke for the bar that plays, 16 for a
    /// quarter without one; kept while the variation and the picks stay the same.
    const std::array<int, 4>& FirstStrokeSlots();

    /// Stops hear-it playback and un-presses the hear-it button.
    void StopHearIt();
    /// Whether hear-it plays or has been asked to (the button shows STOP).
    bool IsHearItOn(const SettingsManager& hub) const;
    void SetMask(int spinner, bool isActive);
    /// The hint card's Next: stops hear-it, then shows the next step and logs its event.
    /// Nothing is shown or logged once every step has been shown.
    void NextHandler();
    /// The hint card's Dismiss or Finish (`step` is the step's number, unused): the tour
    /// ends for good.
    void DismissHandler(std::int32_t step);

    std::string strokesSku;
    PickerSettings strokesPickers;
    std::array<int, 4> firstStrokes{16, 16, 16, 16};
    int litQuarter = -1;
};

} // namespace tamboro
