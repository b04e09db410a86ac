/*
 * Builds the tempo drum once, right after the base class wakes.
 */
#include "app/spinners/flick_rotation_bpm.h"

namespace tamboro {

void FlickRotationBPM::Awake() {
    FlickRotation::Awake();
    AddPanels(panelTemplate);
}

} // namespace tamboro
