/*
 * Keeps a caption and a switch in line with one flag, isOn, which both setup and presses pass
 * through UpdateState to display.
 */
#include "app/screens/toggle_button_controller.h"

namespace tamboro {

void ToggleButtonController::SetupToggle(std::string labelText, bool on,
                                         std::function<void()> pressedHandler) {
    if (platform::Label* caption = label.Get()) {
        caption->SetText(std::move(labelText));
    }
    isOn = on;
    completion = std::move(pressedHandler);
    UpdateState();
}

void ToggleButtonController::ToggleButtonPressed() {
    isOn = !isOn;
    // The flag and the look change before the handler runs, so a handler that reads isOn sees the
    // new value.
    UpdateState();
    if (completion) {
        completion();
    }
}

void ToggleButtonController::UpdateState() {
    if (platform::StateMachine* machine = stateMachine.Get()) {
        machine->ChangeStateAt(isOn ? 0 : 1);
    }
    if (platform::Label* caption = label.Get()) {
        caption->SetColour(isOn ? colours.white : colours.white50);
    }
}

} // namespace tamboro
