/*
 * Halts leftover scroll motion before jumping to the top, position 1, on each enabling.
 */
#include "app/screens/help_popup_controller.h"

namespace tamboro {

void HelpPopupController::OnEnable() {
    if (platform::ScrollView* scroll = scrollRect.Get()) {
        scroll->StopMovement();
        scroll->SetVerticalNormalizedPosition(1.0f);
    }
}

} // namespace tamboro
