/*
 * Turns pointer input into clicks and tints the target graphic to match the button's state.
 * Pointer events, enabling, `SetInteractable` and `Update` all lead to `FollowState`, which
 * compares the present state and colour with those last shown and either snaps or starts a fade.
 * `Update` then carries the fade forward through `ApplyTint`.
 */
#include "platform/button.h"

#include "platform/graphics.h"

#include <algorithm>
#include <glm/common.hpp>

namespace tamboro::platform {

void Button::SetInteractable(bool interactable) {
    interactable_ = interactable;
    FollowState(false);
}

bool Button::IsInteractable() const {
    return interactable_ && GroupsAllowInteraction(Object());
}

void Button::AddClickListener(std::function<void()> listener) {
    if (listener) {
        clickListeners_.push_back(std::move(listener));
    }
}

// Returns true if handlers ran: `onClick` first, then the listeners in the order they were added.
// A button without any handler returns false even when it is interactable.
bool Button::Click() {
    if (!IsInteractable() || !IsActiveAndEnabled() || (!onClick && clickListeners_.empty())) {
        return false;
    }
    // Copies: a handler may replace onClick or add listeners while it runs.
    const std::function<void()> handler = onClick;
    const std::vector<std::function<void()>> listeners = clickListeners_;
    if (handler) {
        handler();
    }
    for (const std::function<void()>& listener : listeners) {
        listener();
    }
    return true;
}

// The order of the tests sets the precedence. Disabled beats everything, a press counts only while
// the pointer is over the button, and selection shows only when it is not.
ButtonState Button::State() const {
    if (!IsInteractable()) {
        return ButtonState::Disabled;
    }
    const PointerEvents& pointers = PointerEventsOf(GetEngine());
    const bool hovered = pointers.IsHovered(Object());
    if (hovered && pointers.IsPressed(Object())) {
        return ButtonState::Pressed;
    }
    if (hovered) {
        return ButtonState::Highlighted;
    }
    if (pointers.SelectedObject() == &Object()) {
        return ButtonState::Selected;
    }
    return ButtonState::Normal;
}

glm::vec4 Button::CurrentColour() const {
    glm::vec4 colour = colours.normal;
    switch (State()) {
    case ButtonState::Normal:
        break;
    case ButtonState::Highlighted:
        colour = colours.highlighted;
        break;
    case ButtonState::Pressed:
        colour = colours.pressed;
        break;
    case ButtonState::Selected:
        colour = colours.selected;
        break;
    case ButtonState::Disabled:
        colour = colours.disabled;
        break;
    }
    // The multiplier also scales alpha, and the clamp keeps the result displayable: 0.8 times 1.5
    // is 1.2 and becomes 1.
    return glm::clamp(colour * colours.colourMultiplier, glm::vec4(0.0f), glm::vec4(1.0f));
}

void Button::SnapColour() {
    FollowState(true);
}

void Button::OnPointerDown(const PointerEventData&) {
    FollowState(false);
}

void Button::OnPointerUp(const PointerEventData&) {
    FollowState(false);
}

void Button::OnPointerClick(const PointerEventData&) {
    Click();
}

void Button::OnPointerEnter(const PointerEventData&) {
    FollowState(false);
}

void Button::OnPointerExit(const PointerEventData&) {
    FollowState(false);
}

void Button::OnEnable() {
    FollowState(true);
}

void Button::Update() {
    // The state can change without an event of this button (another press, a group).
    FollowState(false);
    if (!fading_) {
        return;
    }
    fadeElapsed_ += static_cast<float>(GetEngine().UnscaledDeltaTime());
    // With 0.05 s elapsed of a 0.1 s fade, `t` is 0.5. If the duration is set to 0 during a fade,
    // `t` becomes 1 and the fade ends here.
    const float t = colours.fadeDuration > 0.0f ? fadeElapsed_ / colours.fadeDuration : 1.0f;
    if (t >= 1.0f) {
        fading_ = false;
        ApplyTint(shownColour_);
        return;
    }
    ApplyTint(glm::mix(fadeFrom_, shownColour_, t));
}

void Button::FollowState(bool instant) {
    const ButtonState state = State();
    const glm::vec4 colour = CurrentColour();
    // Comparing the colour too picks up edits to `colours` while the state stays the same. The
    // early return also lets a running fade continue; without it the call in `Update` would
    // restart the fade every frame.
    if (!instant && state == shown_ && colour == shownColour_) {
        return;
    }
    const SceneObject* graphicObject = targetGraphic.Get();
    const Graphic* graphic =
        graphicObject != nullptr ? graphicObject->GetComponent<Graphic>() : nullptr;
    // Starts from the tint now on the graphic, so a change in the middle of a fade does not jump.
    // Without a graphic the previous target colour stands in.
    fadeFrom_ = graphic != nullptr ? graphic->TransitionTint() : shownColour_;
    shown_ = state;
    shownColour_ = colour;
    fadeElapsed_ = 0.0f;
    fading_ = !instant && colours.fadeDuration > 0.0f;
    if (!fading_) {
        ApplyTint(colour);
    }
}

void Button::ApplyTint(const glm::vec4& tint) const {
    if (SceneObject* object = targetGraphic.Get()) {
        if (auto* graphic = object->GetComponent<Graphic>()) {
            graphic->SetTransitionTint(tint);
        }
    }
}

} // namespace tamboro::platform
