/*
 * Paints icon and caption in one of two colours and can exchange the roles of those colours.
 * Presses, releases and InvertColours end in UpdateButton, which combines its argument with
 * isInverted; the background is painted only in Awake and InvertColours. A release may also flip
 * isSelected, and ResetButton reuses that step to clear it.
 */
#include "app/ui/custom_invertable_button.h"

#include "platform/log.h"

#include <fmt/format.h>

namespace tamboro {

void CustomInvertableButton::Awake() {
    primaryColour = colours.yellow;
    secondaryColour = colours.black;
    if (platform::Button* found = Object().GetComponent<platform::Button>()) {
        button = found->SelfRef<platform::Button>();
    } else {
        platform::Log::Error(
            fmt::format("CustomButton '{}' must be attached to a platform button; switched off",
                        Object().Name()));
        Object().SetActive(false);
    }
    if (platform::SpriteImage* background = backgroundImage.Get()) {
        background->SetColour(primaryColour);
    }
    // The icon and caption start in the released look: in the primary colour, as the
    // background, they could not be seen until the first release.
    UpdateButton(false);
}

bool CustomInvertableButton::Interactable() const {
    const platform::Button* platformButton = button.Get();
    return platformButton != nullptr && platformButton->IsInteractable();
}

platform::PointerEventSet CustomInvertableButton::HandledPointerEvents() const {
    return {platform::PointerEvent::Down, platform::PointerEvent::Up, platform::PointerEvent::Enter,
            platform::PointerEvent::Exit};
}

void CustomInvertableButton::OnPointerDown(const platform::PointerEventData&) {
    if (Interactable()) {
        UpdateButton(true);
    }
}

void CustomInvertableButton::OnPointerUp(const platform::PointerEventData&) {
    ReleaseStep();
}

void CustomInvertableButton::ReleaseStep() {
    if (!Interactable()) {
        return;
    }
    if (pointerOnButton && isSelectable) {
        isSelected = !isSelected;
    }
    UpdateButton(false);
}

void CustomInvertableButton::UpdateButton(bool selected) {
    // The two flags work as an exclusive or. With yellow primary and black secondary, a press
    // gives yellow (true, false) and an inverted press black (true, true); released and inverted
    // gives yellow, against a black background.
    const glm::vec4 colour = selected != isInverted ? primaryColour : secondaryColour;
    if (platform::SpriteImage* icon = iconImage.Get()) {
        icon->SetColour(colour);
    }
    if (platform::Label* caption = label.Get()) {
        caption->SetColour(colour);
    }
}

void CustomInvertableButton::InvertColours() {
    // Flipped first, because the background choice and UpdateButton below both read it.
    isInverted = !isInverted;
    if (platform::Button* platformButton = button.Get()) {
        platformButton->colours = TamboroColours::InvertBlock(platformButton->colours);
    }
    if (platform::SpriteImage* background = backgroundImage.Get()) {
        background->SetColour(isInverted ? secondaryColour : primaryColour);
    }
    UpdateButton(isSelected);
}

void CustomInvertableButton::ResetButton() {
    if (!isSelected) {
        return;
    }
    // ReleaseStep flips only with the pointer over the button, so the flag is raised for the call.
    pointerOnButton = true;
    ReleaseStep();
    pointerOnButton = false;
}

} // namespace tamboro
