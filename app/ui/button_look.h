#pragma once

#include "app/ui/tamboro_colour.h"

namespace tamboro {

class CustomButton;

/// The colours of a button's four elements in one state; NotSet leaves an element clear.
struct ButtonColours {
    TamboroColour background = TamboroColour::NotSet;
    TamboroColour border = TamboroColour::NotSet;
    TamboroColour label = TamboroColour::NotSet;
    TamboroColour icon = TamboroColour::NotSet;

    bool operator==(const ButtonColours&) const = default;
};

/// How a CustomButton is coloured: at rest (primary) and selected or pressed (secondary),
/// and the same two while the tutorial highlights the button.
/// @code
///   ApplyLook(button, ButtonLook::Steady({.background = Black}, {.background = Yellow}));
/// @endcode
struct ButtonLook {
    ButtonColours primary;
    ButtonColours secondary;
    ButtonColours primaryHighlighted;
    ButtonColours secondaryHighlighted;

    /// A look that a highlight leaves as it is.
    static constexpr ButtonLook Steady(ButtonColours primary, ButtonColours secondary) {
        return {primary, secondary, primary, secondary};
    }

    bool operator==(const ButtonLook&) const = default;
};

/// Sets every colour field of `button` from `look`.
void ApplyLook(CustomButton& button, const ButtonLook& look);

} // namespace tamboro
