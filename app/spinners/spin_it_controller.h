#pragma once

#include "app/model/picker_settings.h"
#include "app/spinners/flick_rotation_spin_it.h"
#include "app/spinners/spin_buttons.h"
#include "platform/engine.h"

#include <array>
#include <vector>

namespace tamboro {

/// Owns the four pattern spinners, one per quarter of the bar. It restores them from the
/// saved picker indexes, stores every settled value as a picker index (value − 1), reloads
/// the playing beat when the player moves a spinner, and runs the main screen's two
/// sequences: spin it (every unlocked spinner spins to a random row, one after the other)
/// and reset (every spinner back to its first row, locks released).
/// @code
///   controller.SetupSpinners();  // once, at start-up
///   controller.SpinIt();         // the spin-it button
/// @endcode
class SpinItController : public platform::Component {
public:
    /// Seconds between the starts of two spins of the spin-it sequence.
    static constexpr double SPIN_STAGGER = 0.1;
    /// Seconds a spin lasts; the sequences wait this long before they reload the beat.
    static constexpr double SPIN_SETTLE = 0.5;

    // Authored references: the spinners of quarters one to four.
    platform::Ref<FlickRotationSpinIt> spinnerOne;
    platform::Ref<FlickRotationSpinIt> spinnerTwo;
    platform::Ref<FlickRotationSpinIt> spinnerThree;
    platform::Ref<FlickRotationSpinIt> spinnerFour;
    /// The main screen's spin buttons; unset until the main screen links itself.
    platform::Ref<SpinButtons> mainScreen;

    /// The current picker indexes, the controller's own object.
    const PickerSettings& CurrentPickers() const { return currentPickers; }

    /// Restores the spinners from the player's saved picker indexes and wires their
    /// callbacks and the main screen's lock buttons.
    void SetupSpinners();
    /// Shows or hides the four spinners; showing sets each to the row of its current pick.
    void DisplaySpinItSpinners(bool show);
    /// Shows or hides spinner `spinner` (0..3) and returns it; nothing for another index.
    FlickRotation* ShowIndividualSpinner(int spinner, bool isActive);

    /// A spinner's MoveHandler (a settled touch): stores the pick and reloads the beat.
    void SpinnerSingleMoveHandler(FlickRotation& spinner, int currentRow);
    /// A spinner's SpinHandler (a programmatic spin): stores the pick only; the sequence
    /// reloads the beat once at its end.
    void SpinnerMovedHandler(FlickRotation& spinner, int currentRow);
    /// Stores value `currentRow` of `spinner` as its quarter's picker index and saves.
    void UpdatePickers(FlickRotation& spinner, int currentRow);

    /// Starts the spin-it sequence.
    void SpinIt();
    /// Starts the reset sequence.
    void ResetIt();
    /// One spinner's part of the reset: releases its lock, then spins it to row 0, or,
    /// when it is at row 0 already, adds it to `nudges`.
    void ResetSpinner(FlickRotationSpinIt& spinner, std::vector<FlickRotationSpinIt*>& nudges);
    /// Sets `isEnabled` of all four spinners.
    void EnableSpinners(bool isEnabled);

    /// The four spinners, quarter order (empty entries before the controller has awoken).
    const std::array<platform::Ref<FlickRotationSpinIt>, 4>& Spinners() const { return spinners; }

    /// Lights the front face of spinner `quarter` (0..3) and no other face; −1 lights none.
    void LightQuarter(int quarter);

protected:
    void Awake() override;

private:
    platform::Routine SpinSequence();
    platform::Routine ResetSequence();
    void SetSpinButtonsEnabled(bool enabled, bool resetOnly);
    void LoadBeat();
    /// Which quarter (0..3) `spinner` is, or −1.
    int QuarterOf(const FlickRotation& spinner) const;

    PickerSettings currentPickers;
    std::array<platform::Ref<FlickRotationSpinIt>, 4> spinners;
};

} // namespace tamboro
