#pragma once

#include "platform/canvas.h"
#include "platform/graphics.h"
#include "platform/pointer.h"
#include "platform/tween.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace tamboro {

/// A sliding on/off switch: a knob that slides between the two ends of its track, with
/// the track and the caption cross-fading between their on and off colours. A press moves
/// the knob to the middle; a release over the switch flips it, a release away sends the
/// knob back to the end of the state it keeps.
///
/// The knob is authored at its off end, centred vertically on the track's middle; its
/// ends are that position and its mirror image about the track's centre.
class CustomToggleButton : public platform::Component, public platform::PointerHandler {
public:
    static constexpr float PRESS_SECONDS = 0.1f;
    static constexpr float SLIDE_SECONDS = 0.25f;

    platform::Ref<platform::RectTransform> background;
    platform::Ref<platform::RectTransform> toggle;
    platform::Ref<platform::SpriteImage> backgroundImage;
    glm::vec4 onColour{1.0f};
    glm::vec4 offColour{1.0f};
    platform::Ref<platform::Label> label;
    glm::vec4 onLabelColour{1.0f};
    glm::vec4 offLabelColour{1.0f};
    bool isOn = false;
    glm::vec3 startPosition{0.0f};
    glm::vec3 middlePosition{0.0f};
    glm::vec3 endPosition{0.0f};
    /// The switch's own rectangle, taken when it is first activated.
    platform::Ref<platform::RectTransform> rect;

    /// Sets the state and shows it at once, without animation.
    void UpdateToggle(bool on);
    /// Flips the state with the animation.
    void ClickedButton();

    platform::PointerEventSet HandledPointerEvents() const override;
    void OnPointerDown(const platform::PointerEventData& eventData) override;
    void OnPointerUp(const platform::PointerEventData& eventData) override;

protected:
    void Start() override;

private:
    void RecordPositions();
    void UpdateAppearance();
    void UpdateLabelColour(const glm::vec4& value);

    bool positionsRecorded = false;
    platform::TweenHandle labelTween;
};

} // namespace tamboro
