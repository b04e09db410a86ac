#pragma once

#include "app/spinners/flick_rotation.h"
#include "app/spinners/spinner_face_bpm.h"

namespace tamboro {

/// The tempo spinner: a flick spinner of number faces whose value is a tempo in beats per
/// minute, in steps of 1 from `minRow` to `maxRow`. Its drum is built once, when the
/// spinner is created; showing and hiding it change nothing.
class FlickRotationBPM : public FlickRotation {
public:
    /// Authored: the template of its faces.
    platform::Template<SpinnerFaceBPM> panelTemplate;

    /// The tempo shown, `minRow` + `CurrentRow()`.
    int CurrentBPM() const { return CurrentValue(); }

protected:
    void Awake() override;
};

} // namespace tamboro
