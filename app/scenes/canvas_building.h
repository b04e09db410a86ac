#pragma once
// Small builders of canvas controls shared by the authored windows: boxes, labels and icon
// buttons placed by their top-left corner in reference pixels of the 1080 × 1920 layout.

#include "app/ui/custom_button.h"
#include "app/ui/tamboro_colours.h"
#include "platform/tween.h"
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

/// The track and the round knob of a sliding switch, in reference pixels.
struct SwitchSize {
    glm::vec2 track{0.0f};
    float knob = 0.0f;
};
/// The switch of the settings rows.
inline constexpr SwitchSize SETTINGS_SWITCH{{168.0f, 96.0f}, 72.0f};

/// A sliding switch named "Switch" under `parent`, its track's top-left corner at `topLeft`:
/// a state machine of an "On" look (yellow track, black knob at the right end) and an "Off"
/// look (white50 track, knob at the left end).
platform::StateMachine& AddSlidingSwitch(platform::SceneObject& parent, glm::vec2 topLeft,
                                         const SwitchSize& size, const TamboroColours& colours);

} // namespace tamboro::art
