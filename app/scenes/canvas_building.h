#pragma once
// Small builders of canvas controls shared by the authored windows: boxes, labels and icon
// buttons placed by their top-left corner in reference pixels of the 1080 × 1920 layout.

#include "app/ui/custom_button.h"
#include "app/ui/tamboro_colours.h"
#include "platform/ui.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>

namespace tamboro::art {

/// A rectangle `size` big whose top-left corner lies `topLeft` from the parent's top-left
/// corner (y down).
platform::RectTransform& PlaceTopLeft(platform::SceneObject& object, glm::vec2 topLeft,
                                      glm::vec2 size);
/// A filled box; `radius` SpriteImage::kPill makes a pill or circle.
platform::SpriteImage& AddBox(platform::SceneObject& object, const glm::vec4& colour,
                              float radius = 0.0f);
struct TextStyle {
    float size = 44.0f;
    platform::FontWeight weight = platform::FontWeight::Regular;
    platform::HorizontalAlignment align = platform::HorizontalAlignment::Centre;
    bool wraps = false;
};
platform::Label& AddText(platform::SceneObject& object, std::string text, const glm::vec4& colour,
                         const TextStyle& style);
/// A square button of the touch-target size with an icon of `iconPixels` in its middle, in
/// `iconColour` at rest and `pressedColour` while pressed or selected.
CustomButton& AddIconButton(platform::SceneObject& object, const std::string& icon,
                            float iconPixels, TamboroColour iconColour,
                            TamboroColour pressedColour);

} // namespace tamboro::art
