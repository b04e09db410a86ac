/*
 * Animates one popup in and out and keeps it in step with the state machine it shares with the
 * other popups. Enabling the state plays the opening; DismissPopup plays the closing, and only
 * when that ends does ClosingEnded leave the state and run the stored completion. Opening one
 * popup over another uses that completion: the open one closes first, then the new one enters. The
 * button that opened the popup is remembered so it can be reset on closing.
 */
#include "app/screens/popup_state.h"

#include "app/ui/custom_button.h"
#include "platform/canvas.h"
#include "platform/log.h"

namespace tamboro {

void PopupState::Awake() {
    platform::SceneObject* panel = popup.Get();
    if (panel == nullptr) {
        platform::Log::Error("Popup '" + Object().Name() + "' has no panel; it cannot move");
        return;
    }
    // Records where the panel rests. This must precede EndPosition, which measures from
    // startPosition, and must happen before an animation moves the panel.
    startPosition = panel->LocalPosition();
    endPosition = EndPosition();
}

// Gives the position one panel size away from rest on the chosen side. A 400 by 300 panel resting
// at (0, 0) goes to (0, -300) for Bottom and to (400, 0) for Right.
glm::vec3 PopupState::EndPosition() const {
    glm::vec2 size{0.0f};
    if (const platform::SceneObject* panel = popup.Get()) {
        if (const auto* rect = panel->GetComponent<platform::RectTransform>()) {
            // The panel's size comes from a layout pass; resolve one if none has run yet.
            if (platform::Canvas* canvas = rect->RootCanvas()) {
                canvas->Layout();
            }
            size = rect->Size();
        }
    }
    const glm::vec3 at = startPosition;
    switch (animationType) {
    case PopupAnimationType::Bottom:
        return {at.x, at.y - size.y, at.z};
    case PopupAnimationType::Right:
        return {at.x + size.x, at.y, at.z};
    case PopupAnimationType::Left:
        return {at.x - size.x, at.y, at.z};
    case PopupAnimationType::Top:
        return {at.x, at.y + size.y, at.z};
    case PopupAnimationType::None:
    case PopupAnimationType::Fade:
        break;
    }
    return glm::vec3(0.0f);
}

void PopupState::OnEnable() {
    if (animationType == PopupAnimationType::Fade) {
        if (platform::OpacityGroup* group = canvasGroup.Get()) {
            platform::Tweens::Opacity(group->Object(), 1.0f, FADE_SECONDS)
                .From(0.0f)
                .Curve(platform::Ease::InBack)
                .Start();
        }
        // Leaves even when no opacity group is set, so a fading popup never slides.
        return;
    }
    if (platform::SceneObject* panel = popup.Get()) {
        platform::Tweens::MoveLocal(*panel, startPosition, SLIDE_SECONDS)
            .From(endPosition)
            .Curve(platform::Ease::InBack)
            .Start();
    }
}

// Tweens are cancelled before the values are restored, or a running one could overwrite them. The
// popup is thus back at its resting place and fully opaque for its next opening, even if it was
// disabled halfway through an animation.
void PopupState::OnDisable() {
    if (platform::SceneObject* panel = popup.Get()) {
        platform::Tweens::CancelAll(*panel);
        panel->SetLocalPosition(startPosition);
    }
    if (platform::OpacityGroup* group = canvasGroup.Get()) {
        platform::Tweens::CancelAll(group->Object());
        group->SetAlpha(1.0f);
    }
}

void PopupState::ShowPopup(CustomButton* button) {
    // Stored before anything else, so that dismissing this popup below resets the button just
    // pressed.
    customButton =
        button != nullptr ? button->SelfRef<CustomButton>() : platform::Ref<CustomButton>{};
    platform::StateMachine* machine = Machine();
    if (machine == nullptr) {
        platform::Log::Error("Popup '" + Object().Name() + "' belongs to no state machine");
        return;
    }
    platform::State* current = machine->CurrentState();
    if (current != nullptr && current != this) {
        if (auto* open = dynamic_cast<PopupState*>(current)) {
            // Closing takes time, so the callback holds a reference rather than a raw pointer and
            // looks the machine up again; if this popup is gone by then, nothing opens.
            open->DismissPopup([self = SelfRef<PopupState>()] {
                if (PopupState* next = self.Get()) {
                    if (platform::StateMachine* owner = next->Machine()) {
                        owner->ChangeState(next);
                    }
                }
            });
        } else {
            machine->ChangeState(this);
        }
        return;
    }
    // Pressing the opener of an open popup closes it, if the popup allows that.
    if (current == this && isDoubleClickDismissable) {
        platform::Log::Info("SAME state is active");
        DismissPopup();
        return;
    }
    machine->ChangeState(this);
}

// Only one completion is held at a time, so a later call replaces one still waiting. When this
// popup is not the current state the completion is dropped without being called; ShowPopup avoids
// that by dismissing only the machine's current state.
void PopupState::DismissPopup(std::function<void()> completion) {
    completionHandler = std::move(completion);
    ResetOpener();
    if (!IsCurrent()) {
        // Nothing of this popup is on screen, and the machine's current popup is another
        // one's to close: there is nothing to animate.
        completionHandler = {};
        return;
    }
    auto ended = [self = SelfRef<PopupState>()] {
        if (PopupState* state = self.Get()) {
            state->ClosingEnded();
        }
    };
    if (animationType == PopupAnimationType::Fade) {
        if (platform::OpacityGroup* group = canvasGroup.Get()) {
            closing = platform::Tweens::Opacity(group->Object(), 0.0f, FADE_SECONDS)
                          .From(1.0f)
                          .Curve(platform::Ease::InBack)
                          .OnComplete(ended)
                          .Start();
            return;
        }
    } else if (platform::SceneObject* panel = popup.Get()) {
        closing = platform::Tweens::MoveLocal(*panel, endPosition, SLIDE_SECONDS)
                      .Curve(platform::Ease::OutBack)
                      .OnComplete(ended)
                      .Start();
        return;
    }
    // Reached when there is no group or panel to animate: the popup closes at once, and its
    // completion still runs.
    ClosingEnded();
}

void PopupState::ClosingEnded() {
    // The machine may have moved to another state during the animation; exiting then would close
    // the wrong one.
    if (platform::StateMachine* machine = Machine(); machine != nullptr && IsCurrent()) {
        machine->ExitState();
    }
    // A press of the opener while the popup was closing selected it again; the popup is
    // closed now, so the opener must not stay selected.
    ResetOpener();
    // The completion is moved out and the field cleared before the call, because the completion
    // may itself show or dismiss popups and store a new handler that must survive. It runs after
    // ExitState, so the next popup enters a machine that has already left this one.
    if (std::function<void()> completion = std::move(completionHandler)) {
        completionHandler = {};
        completion();
    }
}

// Forgets the button after resetting it, so a repeated call does nothing until ShowPopup stores an
// opener again.
void PopupState::ResetOpener() {
    if (CustomButton* button = customButton.Get()) {
        button->ResetButton();
    }
    customButton = {};
}

} // namespace tamboro
