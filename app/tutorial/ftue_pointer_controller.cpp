/*
 * Turns a tutorial step type into a set of visible card tails, then switches all nine slots on or
 * off in one pass, so no tail of the previous step lingers.
 */
#include "app/tutorial/ftue_pointer_controller.h"

#include "platform/engine.h"

#include <algorithm>
#include <vector>

namespace tamboro {

// A slot missing from this list would be neither shown nor hidden by ShowPointersForType.
std::array<platform::Ref<platform::SceneObject>*, 9> FTUEPointerController::All() {
    return {&topLeft,          &topMiddleLeft,     &topMiddleRight, &topRight,     &bottomLeft,
            &bottomMiddleLeft, &bottomMiddleRight, &bottomRight,    &bottomTamboro};
}

void FTUEPointerController::ShowPointersForType(FTUEStepType type) {
    std::vector<platform::Ref<platform::SceneObject>*> shown;
    switch (KnownStepType(type)) {
    case FTUEStepType::None:
        break;
    case FTUEStepType::SpinIt:
        shown = {&bottomLeft};
        break;
    case FTUEStepType::Spinners:
    // The locks stand above the spinners, so their card sits below them and points up.
    case FTUEStepType::Locks:
        shown = {&topLeft, &topMiddleLeft, &topMiddleRight, &topRight};
        break;
    case FTUEStepType::HearIt:
        shown = {&bottomMiddleLeft};
        break;
    case FTUEStepType::Tamboro:
        shown = {&bottomTamboro};
        break;
    }
    // Slots are matched by the address of the member, not by the object it refers to, and
    // unassigned ones are skipped. SpinIt, for example, activates one slot and deactivates the
    // other eight.
    for (platform::Ref<platform::SceneObject>* pointer : All()) {
        if (platform::SceneObject* object = pointer->Get()) {
            object->SetActive(std::find(shown.begin(), shown.end(), pointer) != shown.end());
        }
    }
}

} // namespace tamboro
