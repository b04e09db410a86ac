/*
 * Colours the image for press and release and flips isOn on each release, so the colour shows the
 * press and not the state.
 */
#include "app/ui/custom_toggle.h"

namespace tamboro {
namespace {

constexpr glm::vec4 WHITE{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 GREEN{0.0f, 1.0f, 0.0f, 1.0f};

} // namespace

void CustomToggle::Start() {
    if (platform::Graphic* image = Object().GetComponent<platform::Graphic>()) {
        testImage = image->SelfRef<platform::Graphic>();
    }
    Colour(WHITE);
}

void CustomToggle::OnPointerDown(const platform::PointerEventData&) {
    Colour(GREEN);
}

void CustomToggle::OnPointerUp(const platform::PointerEventData&) {
    isOn = !isOn;
    Colour(WHITE);
}

// Without an image this does nothing, so the toggle still flips but shows no press.
void CustomToggle::Colour(const glm::vec4& colour) const {
    if (platform::Graphic* image = testImage.Get()) {
        image->SetColour(colour);
    }
}

} // namespace tamboro
