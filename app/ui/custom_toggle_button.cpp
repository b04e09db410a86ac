/*
 * Slides a knob between two ends and fades the track and label colours to match isOn. A press
 * moves the knob to the middle; a release over the switch flips the state through ClickedButton,
 * and one elsewhere sends the knob back. UpdateToggle sets a state at once, without animation,
 * while UpdateAppearance animates to it. Both need RecordPositions to have read the knob's off
 * position before anything here moves it.
 */
#include "app/ui/custom_toggle_button.h"

#include "platform/tween.h"

namespace tamboro {

void CustomToggleButton::Start() {
    if (platform::RectTransform* own = Object().GetComponent<platform::RectTransform>()) {
        rect = own->SelfRef<platform::RectTransform>();
    }
}

void CustomToggleButton::RecordPositions() {
    // Only once: read again while the knob rests at its on end, the ends would swap.
    if (positionsRecorded) {
        return;
    }
    const platform::RectTransform* knob = toggle.Get();
    if (knob == nullptr) {
        return;
    }
    // The knob must stand at its off end the first time. The on end is its mirror about zero, so x
    // = -20 gives start -20, middle 0 and end 20; y and z become 0.
    const float x = knob->Object().LocalPosition().x;
    startPosition = {x, 0.0f, 0.0f};
    endPosition = {-x, 0.0f, 0.0f};
    middlePosition = {0.0f, 0.0f, 0.0f};
    positionsRecorded = true;
}

void CustomToggleButton::UpdateToggle(bool on) {
    isOn = on;
    RecordPositions();
    if (platform::RectTransform* knob = toggle.Get()) {
        // A slide still running would move the knob away from the position set here.
        platform::Tweens::CancelAll(knob->Object());
        knob->Object().SetLocalPosition(isOn ? endPosition : startPosition);
    }
    if (platform::SpriteImage* track = backgroundImage.Get()) {
        platform::Tweens::CancelAll(track->Object());
        track->SetColour(isOn ? onColour : offColour);
    }
    // The label tween runs on this object rather than the label's, so it is stopped through its
    // own handle.
    labelTween.Cancel();
    if (label) {
        UpdateLabelColour(isOn ? onLabelColour : offLabelColour);
    }
}

void CustomToggleButton::ClickedButton() {
    isOn = !isOn;
    UpdateAppearance();
}

platform::PointerEventSet CustomToggleButton::HandledPointerEvents() const {
    return {platform::PointerEvent::Down, platform::PointerEvent::Up};
}

void CustomToggleButton::OnPointerDown(const platform::PointerEventData&) {
    // Must come before the move, or the ends would be read from a knob already on its way to the
    // middle.
    RecordPositions();
    if (platform::RectTransform* knob = toggle.Get()) {
        platform::Tweens::MoveLocal(knob->Object(), middlePosition, PRESS_SECONDS).Start();
    }
}

void CustomToggleButton::OnPointerUp(const platform::PointerEventData& eventData) {
    const platform::RectTransform* own = rect.Get();
    if (own != nullptr && own->ContainsScreenPoint(eventData.position)) {
        ClickedButton();
        return;
    }
    // Away from the switch the state stays, and the knob goes back to its end.
    if (platform::RectTransform* knob = toggle.Get()) {
        platform::Tweens::MoveLocal(knob->Object(), isOn ? endPosition : startPosition,
                                    SLIDE_SECONDS)
            .Start();
    }
}

void CustomToggleButton::UpdateAppearance() {
    RecordPositions();
    if (platform::SpriteImage* track = backgroundImage.Get()) {
        platform::Tweens::Colour(track->Object(), isOn ? onColour : offColour, SLIDE_SECONDS)
            .Start();
    }
    if (platform::RectTransform* knob = toggle.Get()) {
        platform::Tweens::MoveLocal(knob->Object(), isOn ? endPosition : startPosition,
                                    SLIDE_SECONDS)
            .Start();
    }
    if (label) {
        // Fades from the colour of the opposite state, since ClickedButton has already flipped
        // isOn.
        const glm::vec4 from = isOn ? offLabelColour : onLabelColour;
        const glm::vec4 to = isOn ? onLabelColour : offLabelColour;
        labelTween = platform::Tweens::Value<glm::vec4>(
                         Object(), "labelColour", from, to, SLIDE_SECONDS,
                         [this](glm::vec4 value) { UpdateLabelColour(value); })
                         .Start();
    }
}

void CustomToggleButton::UpdateLabelColour(const glm::vec4& value) {
    if (platform::Label* caption = label.Get()) {
        caption->SetColour(value);
    }
}

} // namespace tamboro
