#pragma once

// What a canvas draws and how its parts are grouped: labels, sprite images, raw images
// (textures), opacity groups and masks. Each sits on an object with a RectTransform
// (platform/canvas.h) and draws into that rectangle.
//
// Every graphic has a colour (the tween and animator colour, `Tintable`) and a transition
// tint that a Button over it sets; what is drawn is their product, times the alpha of the
// opacity groups above. A graphic whose raycast target is on takes pointer input over its
// rectangle, even where it is transparent (an invisible hit area is a graphic of alpha 0).
// Assets are named relative to the assets folder ("icons/lock.svg", "images/logo.png")
// and loaded by the renderer; a missing or unreadable asset draws as a magenta box and is
// logged once.

#include "platform/engine.h"
#include "platform/tween.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tamboro::platform {

/// Base of everything a canvas draws.
class Graphic : public Component, public Tintable {
public:
    const glm::vec4& Colour() const { return colour_; }
    void SetColour(const glm::vec4& colour) { colour_ = colour; }

    /// Whether the graphic takes pointer input over its rectangle; on by default.
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool target) { raycastTarget_ = target; }

    /// The multiplier a button's colour transition sets; white by default.
    const glm::vec4& TransitionTint() const { return transitionTint_; }
    void SetTransitionTint(const glm::vec4& tint) { transitionTint_ = tint; }

    /// Colour × transition tint (before the opacity groups above).
    glm::vec4 DrawnColour() const { return colour_ * transitionTint_; }

    glm::vec4 TweenColour() const override { return colour_; }
    void SetTweenColour(const glm::vec4& colour) override { colour_ = colour; }

private:
    glm::vec4 colour_{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 transitionTint_{1.0f, 1.0f, 1.0f, 1.0f};
    bool raycastTarget_ = true;
};

enum class FontWeight { Regular, Medium, SemiBold, Bold };
enum class HorizontalAlignment { Left, Centre, Right };
enum class VerticalAlignment { Top, Middle, Bottom };

/// Text set by Pango in the object's rectangle. Sizes are in layout units. The font is
/// looked up by family name; a family that is not installed is logged once and replaced
/// by the fallback family, DejaVu Sans. Lines break at '\n' and, with wrapping on, where
/// they would leave the rectangle; text that does not fit is clipped to the rectangle.
/// @code
///   Label& caption = object.AddComponent<Label>();
///   caption.SetText("SPIN IT");
///   caption.SetFontSize(56.0f);
///   caption.SetWeight(FontWeight::Bold);
/// @endcode
class Label : public Graphic {
public:
    static constexpr std::string_view kDefaultFamily = "Inter";
    static constexpr std::string_view kFallbackFamily = "DejaVu Sans";

    const std::string& Text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }

    const std::string& FontFamily() const { return family_; }
    void SetFontFamily(std::string family) { family_ = std::move(family); }
    /// The em size in layout units; a size that is not positive and finite is logged and
    /// ignored.
    float FontSize() const { return fontSize_; }
    void SetFontSize(float size);
    FontWeight Weight() const { return weight_; }
    void SetWeight(FontWeight weight) { weight_ = weight; }
    /// Extra space between letters, as a fraction of the em (0.04 is 4 %).
    float LetterSpacing() const { return letterSpacing_; }
    void SetLetterSpacing(float em) { letterSpacing_ = em; }
    /// Figures of one width, so changing numbers do not jitter.
    bool TabularFigures() const { return tabularFigures_; }
    void SetTabularFigures(bool tabular) { tabularFigures_ = tabular; }

    HorizontalAlignment HorizontalAlign() const { return horizontal_; }
    VerticalAlignment VerticalAlign() const { return vertical_; }
    void SetAlignment(HorizontalAlignment horizontal, VerticalAlignment vertical) {
        horizontal_ = horizontal;
        vertical_ = vertical;
    }
    bool Wraps() const { return wraps_; }
    void SetWraps(bool wraps) { wraps_ = wraps; }

    /// When on, the layout pass makes the label's rectangle as wide as its text (one line;
    /// its anchors should then be at one point across), so a stack can centre a caption and
    /// an icon together.
    bool FitsText() const { return fitsText_; }
    void SetFitsText(bool fits) { fitsText_ = fits; }
    /// The size of the text on one line, as the renderer sets it (see TextMeasure).
    glm::vec2 PreferredSize() const;
    /// The height of the text wrapped to `width` (layout units), as the renderer sets it.
    float WrappedHeight(float width) const;

private:
    std::string text_;
    std::string family_{kDefaultFamily};
    float fontSize_ = 44.0f;
    FontWeight weight_ = FontWeight::Regular;
    float letterSpacing_ = 0.0f;
    bool tabularFigures_ = false;
    HorizontalAlignment horizontal_ = HorizontalAlignment::Centre;
    VerticalAlignment vertical_ = VerticalAlignment::Middle;
    bool wraps_ = false;
    bool fitsText_ = false;
};

/// Measures labels as the renderer sets them. The frame renderer gives its measure to
/// every engine it draws; until then labels are measured by an estimate.
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    /// The size of the label's text on one line, in layout units.
    virtual glm::vec2 Measure(const Label& label) const = 0;
    /// The height of the label's text wrapped to `width`, in layout units.
    virtual float MeasureWrapped(const Label& label, float width) const = 0;
};

/// The engine's text measure (Engine::Service).
struct TextMeasurement {
    explicit TextMeasurement(Engine&) {}
    std::weak_ptr<const TextMeasure> measure;
};

/// A picture asset by name: a PNG, or an SVG icon ("icons/lock.svg") whose paths are
/// filled in its view box. Empty names nothing.
struct Sprite {
    std::string asset;

    bool Empty() const { return asset.empty(); }
    bool operator==(const Sprite&) const = default;
};

/// Draws a sprite, tinted by its colour, into its rectangle; or, without a sprite, a
/// plain or rounded box of its colour; or, with a border width, only the box's edge (a
/// ring of that width inside the rectangle). A corner radius of kPill rounds the short
/// sides fully.
/// @code
///   SpriteImage& icon = object.AddComponent<SpriteImage>();
///   icon.SetSprite({"icons/lock.svg"});
///   SpriteImage& pill = background.AddComponent<SpriteImage>();
///   pill.SetCornerRadius(SpriteImage::kPill);
/// @endcode
class SpriteImage : public Graphic {
public:
    static constexpr float kPill = -1.0f;

    const Sprite& GetSprite() const { return sprite_; }
    void SetSprite(Sprite sprite) { sprite_ = std::move(sprite); }

    /// Keeps the sprite's proportions, centred in the rectangle (on by default).
    bool PreserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool preserve) { preserveAspect_ = preserve; }

    /// Rounds the box's corners (layout units; kPill for half the shorter side).
    float CornerRadius() const { return cornerRadius_; }
    void SetCornerRadius(float radius) { cornerRadius_ = radius; }
    /// Draws only the edge of the box, this wide (layout units); 0 fills the box.
    float BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(float width) { borderWidth_ = width; }

    /// A rounded hole that a filled box leaves undrawn. Its edges are offsets (layout
    /// units, y up) from a point of the box given as a fraction of its size, so a hole
    /// can keep to a control placed from the screen's middle at every aspect.
    struct Cutout {
        glm::vec2 anchor{0.5f, 0.5f};
        glm::vec2 offsetMin{0.0f};
        glm::vec2 offsetMax{0.0f};
        /// kPill for half the hole's shorter side.
        float cornerRadius = 0.0f;

        bool operator==(const Cutout&) const = default;
    };
    /// Holes in a filled box without a sprite: one fill with every hole left out, so a
    /// veil with several windows has no seams.
    const std::vector<Cutout>& Cutouts() const { return cutouts_; }
    void SetCutouts(std::vector<Cutout> cutouts) { cutouts_ = std::move(cutouts); }

private:
    Sprite sprite_;
    bool preserveAspect_ = true;
    float cornerRadius_ = 0.0f;
    float borderWidth_ = 0.0f;
    std::vector<Cutout> cutouts_;
};

/// Shows a named texture (a camera's target texture) stretched over its rectangle and
/// multiplied by its colour. An unknown texture draws nothing.
class RawImage : public Graphic {
public:
    const std::string& Texture() const { return texture_; }
    void SetTexture(std::string name) { texture_ = std::move(name); }

private:
    std::string texture_;
};

/// Multiplies the alpha of everything drawn at and below its object; can make that part
/// of the tree ignore input. The opacity is the tween and animator opacity (`Fadable`).
/// @code
///   OpacityGroup& group = popup.AddComponent<OpacityGroup>();
///   Tweens::Opacity(popup, 0.0f, 0.25f).Start();
///   group.SetInteractable(false); // buttons below stop responding while it fades
/// @endcode
class OpacityGroup : public Component, public Fadable {
public:
    float Alpha() const { return alpha_; }
    /// Clamped to 0..1; not a number is taken as 0.
    void SetAlpha(float alpha);
    /// When off, hit testing passes through everything below (input reaches what lies
    /// under it).
    bool BlocksInput() const { return blocksInput_; }
    void SetBlocksInput(bool blocks) { blocksInput_ = blocks; }
    /// When off, the buttons and other controls below do not respond (they still take
    /// the touch, so it does not reach what lies under them).
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable) { interactable_ = interactable; }

    float TweenOpacity() const override { return alpha_; }
    void SetTweenOpacity(float opacity) override { SetAlpha(opacity); }

private:
    float alpha_ = 1.0f;
    bool blocksInput_ = true;
    bool interactable_ = true;
};

/// Clips what its object's children draw to its rectangle, and hides them from hit tests
/// outside it. The object itself is drawn as usual.
class Mask : public Component {};

/// Whether controls under `object` respond: false when an active opacity group on it or
/// above it is not interactable.
bool GroupsAllowInteraction(const SceneObject& object);

} // namespace tamboro::platform
