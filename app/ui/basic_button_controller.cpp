/*
 * Passes clicks, captions and drag targets on to the linked button and label, and does nothing
 * where the link or callback is unset.
 */
#include "app/ui/basic_button_controller.h"

namespace tamboro {

void BasicButtonController::ButtonHandler() {
    if (buttonAction) {
        // Without the copy, a call to AddButtonAction from inside the action would destroy the
        // closure still running.
        const std::function<void()> action = buttonAction; // the action may replace itself
        action();
    }
}

void BasicButtonController::UpdateLabel(std::string labelText) {
    if (platform::Label* label = buttonLabel.Get()) {
        label->SetText(std::move(labelText));
    }
}

void BasicButtonController::UpdateDragEvents(
    const std::vector<platform::Ref<platform::SceneObject>>& objects,
    const std::vector<std::string>& targetTypes) {
    if (CustomButton* custom = button.Get()) {
        custom->UpdateDragEvents(objects, targetTypes);
    }
}

} // namespace tamboro
