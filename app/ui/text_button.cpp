/*
 * Recolours a caption as the pointer goes down and up, reading isNormalColours on each event, so a
 * changed flag shows from the next event on. Awake looks up the platform button and sets the
 * resting colour.
 */
#include "app/ui/text_button.h"

#include "platform/log.h"

#include <fmt/format.h>

namespace tamboro {

void TextButton::Awake() {
    if (platform::Button* found = Object().GetComponent<platform::Button>()) {
        button = found->SelfRef<platform::Button>();
    } else {
        platform::Log::Error(
            fmt::format("TextButton '{}' must be attached to a platform button; switched off",
                        Object().Name()));
        Object().SetActive(false);
    }
    // Also runs when no button was found.
    Colour(isNormalColours ? colours.black : colours.lightYellow);
}

void TextButton::OnPointerDown(const platform::PointerEventData&) {
    // On a yellow panel only dark ink keeps 4.5:1; a pressed caption softens to black80.
    Colour(isNormalColours ? colours.black80 : colours.black);
}

void TextButton::OnPointerUp(const platform::PointerEventData&) {
    Colour(isNormalColours ? colours.black : colours.lightYellow);
}

void TextButton::Colour(const glm::vec4& colour) const {
    // Without a label the colour change is dropped silently.
    if (platform::Label* caption = label.Get()) {
        caption->SetColour(colour);
    }
}

} // namespace tamboro
