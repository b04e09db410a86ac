#pragma once

#include "app/spinners/flick_rotation_settings.h"
#include "platform/engine.h"

namespace tamboro {

/// One range panel: a min and a max range spinner that choose a band of quarters for one
/// pattern spinner. The two are coupled so that their values never cross: the max
/// spinner's rows start at the min value and the min spinner's rows end at the max value,
/// and each keeps the value it shows when the other one moves (the max value is raised to
/// the min value only when it would fall below it, which the coupling already prevents).
class SettingsSpinnerController : public platform::Component {
public:
    // Authored references.
    platform::Ref<FlickRotationSettings> minSpinner;
    platform::Ref<FlickRotationSettings> maxSpinner;

    /// Starts the panel from the full band 1..N of the current variation (N quarters in its
    /// odd list) and couples the two spinners.
    void SetupSpinners();
    /// The max spinner reported `newMax`: the min spinner's rows end there.
    void UpdateMinSpinnersMax(FlickRotation& sender, int newMax);
    /// The min spinner reported `newMin`: the max spinner's rows start there.
    void UpdateMaxSpinnersMin(FlickRotation& sender, int newMin);
    /// Gives `spinner` the band min value..max value as its rows. The value it shows is kept
    /// when it lies in the band, else moved to the nearer end of the band; either way it is
    /// reported through the spinner's MoveHandler, so the owner stores the pick it shows.
    void UpdateMainSpinner(FlickRotation& spinner);
};

} // namespace tamboro
