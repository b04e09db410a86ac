#pragma once

#include "app/ui/tamboro_colours.h"
#include "platform/button.h"
#include "platform/graphics.h"
#include "platform/pointer.h"

namespace tamboro {

/// A text-only button: its caption turns light yellow while pressed (black with the other
/// colours) and back on release. It sits beside a platform button, whose interactable flag
/// it does not consult.
class TextButton : public platform::Component, public platform::PointerHandler {
public:
    TamboroColours colours;
    platform::Ref<platform::Label> label;
    bool isNormalColours = true;
    platform::Ref<platform::Button> button;

    platform::PointerEventSet HandledPointerEvents() const override {
        return {platform::PointerEvent::Down, platform::PointerEvent::Up};
    }
    void OnPointerDown(const platform::PointerEventData& data) override;
    void OnPointerUp(const platform::PointerEventData& data) override;

protected:
    void Awake() override;

private:
    void Colour(const glm::vec4& colour) const;
};

} // namespace tamboro
