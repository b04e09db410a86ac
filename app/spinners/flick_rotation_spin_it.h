#pragma once

#include "app/spinners/flick_rotation.h"

#include <glm/gtc/quaternion.hpp>
#include <string>
#include <utility>

namespace tamboro {

class CustomButton;
struct VariationData;

/// A pattern spinner: a flick spinner whose panels draw the quarter-note beats of the
/// current variation (SpinnerFaceSpinIt). Its value is the 1-based number of a beat in the
/// variation's odd list (`isOdd`) or even list.
///
/// The drum is built from the current variation's panel template each time the spinner is
/// enabled and destroyed when it is disabled. A build for another variation than the last
/// one gives the spinner that variation's whole list as its rows, so a band narrowed on one
/// variation never outlives it and no face is asked for a beat outside its list.
/// @code
///   spinner.SpinHandler = [this](FlickRotation& s, int value) { Store(s, value); };
///   spinner.SpinIt(false); // half a turn to a random row; reports through SpinHandler
/// @endcode
class FlickRotationSpinIt : public FlickRotation {
public:
    /// Duration of the spin animation, seconds.
    static constexpr float RESET_TIME = 0.5f;

    /// The lock: the spinner is locked while the button is selected. May be empty.
    platform::Ref<CustomButton> LockButton;

    /// The nudge's turn, 4° about X, shared by every pattern spinner.
    static const glm::quat& nudgeStartAngle();

    /// `isEnabled`, and no lock button or one that is not selected.
    bool IsSpinnable() const override;
    void AddLockButton(platform::Ref<CustomButton> lockButton) {
        LockButton = std::move(lockButton);
    }
    /// Releases the lock, as if the player had tapped a selected lock button.
    void ResetSpinLock();

    /// Programmatic spin: half a revolution that ends at the home turn, showing a random row
    /// (row 0 when `reset`). Fires SpinHandler with the new value. A spinner that is not
    /// spinnable keeps its row and reports nothing.
    void SpinIt(bool reset);
    /// A short wiggle of the drum, 4° and back; rows and labels do not change.
    void NudgeSpinner();

    /// Labels every face of the drum, not only the front and the faces around it: a spin
    /// turns the faces behind the axis into view, and they show the rows that follow
    /// instead of the beats they last showed (or an empty staff).
    void UpdatePanels() override;

protected:
    void OnActivated() override;
    void OnDeactivated() override;

private:
    void FitRowsToList(const VariationData& variation);

    /// SKU of the variation the drum was last built for.
    std::string builtForSku;
};

} // namespace tamboro
