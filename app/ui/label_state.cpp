/*
 * Toggles an entry: pressing the current state exits it, pressing another switches straight to it.
 */
#include "app/ui/label_state.h"

namespace tamboro {

void LabelState::PressedLabel() {
    platform::StateMachine* machine = Machine();
    if (machine == nullptr) {
        return;
    }
    if (machine->CurrentState() == this) {
        machine->ExitState();
    } else {
        machine->ChangeState(this);
    }
}

} // namespace tamboro
