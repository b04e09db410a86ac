/*
 * Switches a state machine to the chosen position, recolours the labels to match and reports the
 * index to a stored handler.
 */
#include "app/screens/slider_button_controller.h"

#include "platform/log.h"

#include <fmt/format.h>

namespace tamboro {

void SliderButtonController::Setup(int index, std::function<void(int)> pressedHandler) {
    // Selecting first means that the new handler is not told about its own initial value.
    ButtonSelected(index);
    completion = std::move(pressedHandler);
}

void SliderButtonController::ButtonSelected(int index) {
    if (platform::StateMachine* machine = stateMachine.Get()) {
        // The negative test comes before the cast, which would turn -1 into a huge index. A
        // rejected index changes no label and notifies nobody.
        if (index < 0 || machine->StateAt(static_cast<std::size_t>(index)) == nullptr) {
            platform::Log::Error(
                fmt::format("Selector '{}' has no position [{}]", Object().Name(), index));
            return;
        }
        machine->ChangeStateAt(static_cast<std::size_t>(index));
    }
    // Also reached without a state machine, in which case the index is not checked.
    SetLabelColours(index);
    if (completion) {
        completion(index);
    }
}

void SliderButtonController::SetLabelColours(int index) {
    for (std::size_t i = 0; i < labels.size(); ++i) {
        if (platform::Label* label = labels[i].Get()) {
            label->SetColour(static_cast<int>(i) == index ? colours.yellow : colours.black);
        }
    }
}

} // namespace tamboro
