#pragma once

#include "platform/component.h"
#include "platform/tween.h"

#include <glm/vec4.hpp>

namespace tamboro {

/// The colour of a whole glyph, for the flash animation: setting it colours every mesh
/// renderer of the glyph's pieces, hidden ones included, so a piece shown later has the
/// same (resting) colour as the rest.
class GlyphTint : public platform::Component, public platform::Tintable {
public:
    glm::vec4 TweenColour() const override { return colour; }
    void SetTweenColour(const glm::vec4& colour) override;

private:
    glm::vec4 colour{0.0f, 0.0f, 0.0f, 1.0f};
};

} // namespace tamboro
