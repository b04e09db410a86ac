#pragma once

#include "app/tutorial/ftue_data.h"
#include "platform/component.h"

#include <array>

namespace tamboro {

/// The pointers of a hint card: tails on its edges that point at the element of the step.
/// `top*` sit on the card's upper edge (the element is above the card), `bottom*` on its
/// lower edge; left to right they stand over the four spinner columns, and `bottomTamboro`
/// over the play-along button.
class FTUEPointerController : public platform::Component {
public:
    platform::Ref<platform::SceneObject> topLeft;
    platform::Ref<platform::SceneObject> topMiddleLeft;
    platform::Ref<platform::SceneObject> topMiddleRight;
    platform::Ref<platform::SceneObject> topRight;
    platform::Ref<platform::SceneObject> bottomLeft;
    platform::Ref<platform::SceneObject> bottomMiddleLeft;
    platform::Ref<platform::SceneObject> bottomMiddleRight;
    platform::Ref<platform::SceneObject> bottomRight;
    platform::Ref<platform::SceneObject> bottomTamboro;

    /// Shows the pointers of `type` and hides every other one.
    void ShowPointersForType(FTUEStepType type);

private:
    std::array<platform::Ref<platform::SceneObject>*, 9> All();
};

} // namespace tamboro
