#include "platform/ui.h"

namespace tamboro::platform {

void Button::SetInteractable(bool interactable) {
    interactable_ = interactable;
    ApplyColour();
}

bool Button::Click() {
    if (!interactable_ || !IsActiveAndEnabled() || !onClick) {
        return false;
    }
    // Copy: the handler may replace onClick while it runs.
    const std::function<void()> handler = onClick;
    handler();
    return true;
}

glm::vec4 Button::CurrentColour() const {
    return interactable_ ? colours.normal : colours.disabled;
}

void Button::ApplyColour() const {
    SceneObject* graphic = targetGraphic.Get();
    if (graphic == nullptr) {
        return;
    }
    if (auto* tintable = graphic->GetComponent<Tintable>()) {
        tintable->SetTweenColour(CurrentColour());
    }
}

} // namespace tamboro::platform
