#pragma once

// The number faces of the tempo and range drums.

#include "platform/engine.h"

#include <glm/vec2.hpp>
#include <string>

namespace tamboro {
class SpinnerFaceBPM;
} // namespace tamboro

namespace tamboro::art {

/// How a number face looks, in world units.
struct NumberFaceStyle {
    glm::vec2 size{1.0f, 0.5f};
    float cornerRadius = 0.1f;
    float outlineWidth = 0.01f;
    float fontSize = 0.2f;
};

/// A template of white paper plates with a hairline and the number in ink, `style.size`
/// across and high. The face root's vertical scale is the face height, as the drum wants.
platform::Template<SpinnerFaceBPM> NumberFaceTemplate(std::string name, NumberFaceStyle style);

} // namespace tamboro::art
