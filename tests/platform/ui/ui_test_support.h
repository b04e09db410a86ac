#pragma once

#include "platform/tween.h"
#include "platform/ui.h"

#include <glm/vec4.hpp>

namespace tamboro::platform::testing {

/// A plain colour holder standing in for an image or a label.
class TintProbe : public Component, public Tintable {
public:
    glm::vec4 TweenColour() const override { return tint; }
    void SetTweenColour(const glm::vec4& colour) override { tint = colour; }

    glm::vec4 tint{1.0f, 1.0f, 1.0f, 1.0f};
};

/// A plain opacity holder standing in for an opacity group.
class FadeProbe : public Component, public Fadable {
public:
    float TweenOpacity() const override { return opacity; }
    void SetTweenOpacity(float value) override { opacity = value; }

    float opacity = 1.0f;
};

} // namespace tamboro::platform::testing
