#pragma once

#include "app/profile/settings_links.h"
#include "app/ui/tamboro_colours.h"
#include "platform/component.h"

#include <glm/vec4.hpp>

namespace tamboro {

/// Holds the palette record and answers colour lookups by TamboroColour; the settings hub
/// passes `SettingsManager::ColourForEnum` on to it.
class ColourController : public platform::Component, public ColourSource {
public:
    TamboroColours tamboroColours;

    /// The palette field of `colour`; transparent black (0, 0, 0, 0) for NotSet and for
    /// any number outside 0..9.
    glm::vec4 ColourForEnum(TamboroColour colour) const { return tamboroColours.Colour(colour); }
    glm::vec4 ColourForEnum(int colour) const override {
        return tamboroColours.Colour(static_cast<TamboroColour>(colour));
    }
};

} // namespace tamboro
