#pragma once

// Authored builders of the app's controls as the screens place them: pills with a caption
// (and an icon), round icon buttons, sliding switches, text buttons, invertable buttons and
// the subdivision selector's labels. Each builds its object tree under `parent` with a
// layout rectangle the caller places, inside one build, so the controls awake with their
// fields set.

#include "app/scenes/type_scale.h"
#include "app/ui/custom_button.h"
#include "app/ui/custom_invertable_button.h"
#include "app/ui/custom_slider.h"
#include "app/ui/custom_toggle_button.h"
#include "app/ui/tamboro_colours.h"
#include "app/ui/text_button.h"
#include "platform/canvas.h"

#include <string>
#include <vector>

namespace tamboro::art {

/// The two schemes of the app's buttons: yellow with black ink (the main action) and
/// black with yellow ink (secondary actions). Pressed and selected, they swap.
enum class ButtonScheme { Yellow, Black };

/// A pill: the background rounded fully, the caption in the button style, an optional
/// icon before it. Selectable buttons swap to `alternateCaption` and `alternateIcon`.
struct PillSpec {
    std::string caption{};
    platform::Sprite icon{};
    std::string alternateCaption{};
    platform::Sprite alternateIcon{};
    ButtonScheme scheme = ButtonScheme::Yellow;
    bool selectable = false;
    TypeStyle type = BUTTON;
};
CustomButton& BuildPillButton(platform::SceneObject& parent, const std::string& name,
                              const PillSpec& spec);

/// A round button with an icon of 96 in a 144 touch target.
struct IconButtonSpec {
    platform::Sprite icon{};
    platform::Sprite alternateIcon{};
    ButtonScheme scheme = ButtonScheme::Black;
    bool selectable = false;
};
CustomButton& BuildIconButton(platform::SceneObject& parent, const std::string& name,
                              const IconButtonSpec& spec);

/// A sliding switch 168 × 96 with its caption to the left, as the settings rows show it.
CustomToggleButton& BuildToggleSwitch(platform::SceneObject& parent, const std::string& name,
                                      const std::string& caption, const TamboroColours& palette);

TextButton& BuildTextButton(platform::SceneObject& parent, const std::string& name,
                            const std::string& caption, const TamboroColours& palette,
                            bool normalColours);

CustomInvertableButton& BuildInvertableButton(platform::SceneObject& parent,
                                              const std::string& name, const std::string& caption,
                                              const TamboroColours& palette);

/// A segmented selector: one label per step over a whole-number slider.
CustomSlider& BuildSegmentLabels(platform::SceneObject& parent, const std::string& name,
                                 const std::vector<std::string>& steps,
                                 const TamboroColours& palette);

/// The layout rectangle of a control built above.
platform::RectTransform& RectOf(platform::Component& control);

} // namespace tamboro::art
