#pragma once

// Text in the 3D scene, drawn in its object's local XY plane (front facing local -Z, as the
// mesh renderers of platform/mesh_renderer.h).

#include "platform/engine.h"
#include "platform/tween.h"

#include <glm/vec4.hpp>
#include <string>

namespace tamboro::platform {

/// Horizontal placement of a text mesh's text relative to its object's origin.
enum class TextAlignment { Left, Centre, Right };

/// Text in the 3D scene, in its object's local XY plane: the origin is the vertical centre
/// of the text's box and, horizontally, its left edge, centre or right edge by `alignment`.
/// `fontSize` is the em size in local units. Colour and opacity work as on MeshRenderer.
/// @code
///   auto& number = label.AddComponent<TextMesh>();
///   number.SetText("12");
///   number.SetFontSize(0.3f);
/// @endcode
class TextMesh : public Component, public Tintable, public Fadable {
public:
    const std::string& Text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }

    float FontSize() const { return fontSize_; }
    /// A size that is not positive and finite is logged and ignored.
    void SetFontSize(float size);

    TextAlignment Alignment() const { return alignment_; }
    void SetAlignment(TextAlignment alignment) { alignment_ = alignment; }

    bool Bold() const { return bold_; }
    void SetBold(bool bold) { bold_ = bold; }

    const glm::vec4& Colour() const { return colour_; }
    void SetColour(const glm::vec4& colour) { colour_ = colour; }
    float Opacity() const { return opacity_; }
    void SetOpacity(float opacity);
    glm::vec4 DrawnColour() const;

    glm::vec4 TweenColour() const override { return colour_; }
    void SetTweenColour(const glm::vec4& colour) override { colour_ = colour; }
    float TweenOpacity() const override { return opacity_; }
    void SetTweenOpacity(float opacity) override { SetOpacity(opacity); }

private:
    std::string text_;
    float fontSize_ = 1.0f;
    TextAlignment alignment_ = TextAlignment::Centre;
    bool bold_ = false;
    glm::vec4 colour_{0.0f, 0.0f, 0.0f, 1.0f};
    float opacity_ = 1.0f;
};

} // namespace tamboro::platform
