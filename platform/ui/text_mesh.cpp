/*
 * Checks a text's font size and opacity as they are set, and multiplies the opacity into the alpha
 * it is drawn with.
 */
#include "platform/text_mesh.h"

#include "platform/log.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace tamboro::platform {

void TextMesh::SetFontSize(float size) {
    if (!(std::isfinite(size) && size > 0.0f)) {
        Log::Error(fmt::format("TextMesh on '{}': font size [{}] is not a positive number; "
                               "keeping [{}]",
                               Object().Name(), size, fontSize_));
        return;
    }
    fontSize_ = size;
}

void TextMesh::SetOpacity(float opacity) {
    // Clamping would let NaN through, so a value that is not finite counts as fully opaque.
    opacity_ = std::isfinite(opacity) ? std::clamp(opacity, 0.0f, 1.0f) : 1.0f;
}

glm::vec4 TextMesh::DrawnColour() const {
    return {colour_.r, colour_.g, colour_.b, colour_.a * opacity_};
}

} // namespace tamboro::platform
