#pragma once

#include "app/spinners/flick_rotation.h"
#include "app/spinners/spinner_face_bpm.h"

namespace tamboro {

/// A range spinner, the min or the max drum of a range panel: number faces whose value is
/// a 1-based quarter number. Its drum is built each time its panel is shown and destroyed
/// when the panel is hidden.
class FlickRotationSettings : public FlickRotation {
public:
    /// Authored: the template of its faces.
    platform::Template<SpinnerFaceBPM> panelTemplate;

protected:
    void OnActivated() override;
    void OnDeactivated() override;
};

} // namespace tamboro
