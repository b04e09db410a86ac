/*
 * Looks up the machine on the direct parent at every call; without one, a state is never current.
 */
#include "platform/tween.h"

namespace tamboro::platform {

StateMachine* State::Machine() const {
    SceneObject* parent = Object().Parent();
    return parent != nullptr ? parent->GetComponent<StateMachine>() : nullptr;
}

bool State::IsCurrent() const {
    const StateMachine* machine = Machine();
    return machine != nullptr && machine->CurrentState() == this;
}

} // namespace tamboro::platform
