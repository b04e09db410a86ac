#pragma once

#include "app/ui/tamboro_colours.h"
#include "platform/button.h"
#include "platform/graphics.h"
#include "platform/pointer.h"

#include <glm/vec4.hpp>

namespace tamboro {

/// A button that shows its icon and caption in one of two colours, and can swap its
/// two-colour scheme (InvertColours). Pressed it shows `primaryColour`, released
/// `secondaryColour`; inverted, the other way round. It sits beside a platform button.
/// It starts in the released look (the background in the primary colour, icon and caption
/// in the secondary one).
class CustomInvertableButton : public platform::Component, public platform::PointerHandler {
public:
    TamboroColours colours;
    bool isSelectable = false;
    platform::Ref<platform::SpriteImage> iconImage;
    platform::Ref<platform::Label> label;
    platform::Ref<platform::SpriteImage> backgroundImage;
    platform::Ref<platform::Button> button;
    bool pointerOnButton = false;
    /// Copied from the palette when the control is created.
    glm::vec4 primaryColour{0.0f};
    glm::vec4 secondaryColour{0.0f};

    bool IsSelected() const { return isSelected; }

    void InvertColours();
    void ResetButton();

    platform::PointerEventSet HandledPointerEvents() const override;
    void OnPointerDown(const platform::PointerEventData& data) override;
    void OnPointerUp(const platform::PointerEventData& data) override;
    void OnPointerEnter(const platform::PointerEventData&) override { pointerOnButton = true; }
    void OnPointerExit(const platform::PointerEventData&) override { pointerOnButton = false; }

protected:
    void Awake() override;

private:
    bool Interactable() const;
    void ReleaseStep();
    void UpdateButton(bool selected);

    bool isSelected = false;
    bool isInverted = false;
};

} // namespace tamboro
