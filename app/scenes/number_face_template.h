#pragma once

// The number faces of the tempo and range drums.

#include "platform/engine_fwd.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>

namespace tamboro {
class SpinnerFaceBPM;
} // namespace tamboro

namespace tamboro::art {

/// How a number face looks: sizes in world units, colours from the palette.
struct NumberFaceStyle {
    glm::vec2 size{1.0f, 0.5f};
    float cornerRadius = 0.1f;
    float outlineWidth = 0.01f;
    float fontSize = 0.2f;
    glm::vec4 paper{1.0f};
    glm::vec4 hairline{0.0f, 0.0f, 0.0f, 0.1f};
    glm::vec4 ink{0.0f, 0.0f, 0.0f, 1.0f};
};

/// A template of paper plates with a hairline and the number in ink, `style.size` across
/// and high. The face root's vertical scale is the face height, as the drum wants.
platform::Template<SpinnerFaceBPM> NumberFaceTemplate(std::string name, NumberFaceStyle style);

} // namespace tamboro::art
