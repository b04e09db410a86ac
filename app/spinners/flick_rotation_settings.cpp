/*
 * Ties the drum's lifetime to activation, so hidden range spinners hold no faces.
 */
#include "app/spinners/flick_rotation_settings.h"

namespace tamboro {

void FlickRotationSettings::OnActivated() {
    FlickRotation::OnActivated();
    AddPanels(panelTemplate);
}

void FlickRotationSettings::OnDeactivated() {
    DestroyPanels();
}

} // namespace tamboro
