#pragma once

#include "platform/graphics.h"
#include "platform/pointer.h"

namespace tamboro {

/// A plain tap toggle: its image turns green while pressed and white again on release,
/// which flips `isOn`.
class CustomToggle : public platform::Component, public platform::PointerHandler {
public:
    bool isOn = false;
    /// The image on the same object, taken when the toggle is first activated.
    platform::Ref<platform::Graphic> testImage;

    platform::PointerEventSet HandledPointerEvents() const override {
        return {platform::PointerEvent::Down, platform::PointerEvent::Up};
    }
    void OnPointerDown(const platform::PointerEventData& data) override;
    void OnPointerUp(const platform::PointerEventData& data) override;

protected:
    void Start() override;

private:
    void Colour(const glm::vec4& colour) const;
};

} // namespace tamboro
