#pragma once

#include "platform/engine_fwd.h"

#include <array>

namespace tamboro {

class CustomButton;

/// The main screen as the pattern spinners see it: the spin-it and reset sequences switch
/// its spin buttons off while they run and on again when they end, and its lock buttons
/// lock the spinners. The main screen links itself to the spinner window once both windows
/// are loaded.
class SpinButtons {
public:
    virtual ~SpinButtons() = default;
    /// Unless `resetOnly`, the spin-it button takes `enabled`; the reset button always does.
    virtual void SetSpinButtonsEnabled(bool enabled, bool resetOnly) = 0;
    /// The lock button of each pattern spinner, index = spinner; an entry may be empty.
    virtual std::array<platform::Ref<CustomButton>, 4> SpinnerLocks() const = 0;
};

} // namespace tamboro
