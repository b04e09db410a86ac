#pragma once

#include "app/spinners/flick_rotation_settings.h"
#include "platform/engine.h"

#include <string>

namespace tamboro {

class SpinnerFaceSpinIt;

/// The beat beside a range drum: a pattern face of the current variation that shows the
/// quarter of the row the drum shows, redrawn each frame the drum's row or the variation
/// changes, so it follows the numbers as they turn.
class RangeBeatController : public platform::Component {
public:
    // Authored references.
    platform::Ref<FlickRotationSettings> spinner;
    /// Quarters two and four draw from the odd list, as the pattern spinners do.
    bool isOdd = false;

    void Update() override;
    void OnDisable() override;

    /// The face shown, or nullptr before the first frame or without a variation.
    SpinnerFaceSpinIt* Face() const;
    /// The row the face shows (0 before it shows one).
    int ShownRow() const { return shownRow; }

private:
    bool BuildFace();
    void ClearFace();

    platform::Ref<platform::SceneObject> face;
    std::string builtForSku;
    int shownRow = 0;
};

} // namespace tamboro
