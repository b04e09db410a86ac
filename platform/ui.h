#pragma once

// The engine's scene pieces that windows are made of: cameras, the root canvas, buttons,
// animators that play authored keyframed clips on named triggers, and the drawables of the
// 3D scene (mesh renderers, plates and text meshes).
//
// Animators advance in the animate step of the frame (see the frame order in
// platform/engine.h): each enabled animator adds one frame system to its engine while it
// is enabled, so nothing is shared between engines. Colour and opacity are driven through
// the tween targets of platform/tween.h (`Tintable`, `Fadable`), so one image or opacity
// group serves tweens and animators alike.

#include "platform/engine.h"
#include "platform/tween.h"
#include "platform/widgets.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace tamboro::platform {

// ---------------------------------------------------------------------------------------
// Camera

/// An orthographic camera. Cameras draw in ascending depth; one with a target texture
/// draws into that named image instead of the screen.
class Camera : public Component {
public:
    /// Half the visible height, in world units.
    float OrthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float size) { orthographicSize_ = size; }

    float Depth() const { return depth_; }
    void SetDepth(float depth) { depth_ = depth; }

    /// Name of the image this camera renders into; empty for the screen.
    const std::string& TargetTexture() const { return targetTexture_; }
    void SetTargetTexture(std::string name) { targetTexture_ = std::move(name); }
    bool RendersToTexture() const { return !targetTexture_.empty(); }

    /// Marks the camera as a candidate for the main camera (see FindMainCamera).
    bool IsMain() const { return isMain_; }
    void SetMain(bool isMain) { isMain_ = isMain; }

private:
    float orthographicSize_ = 5.0f;
    float depth_ = 0.0f;
    std::string targetTexture_;
    bool isMain_ = false;
};

/// The main camera: among the active and enabled cameras marked main in the loaded
/// scenes, the one with the lowest depth (the first found, in scene load order and depth
/// first within a scene, on a tie). Nothing when no such camera exists.
/// @code
///   if (Camera* main = FindMainCamera(engine)) { size = main->OrthographicSize(); }
/// @endcode
Camera* FindMainCamera(const Engine& engine);

// ---------------------------------------------------------------------------------------
// Canvas

/// Marks the root of a window's screen-space interface. Canvases draw over their
/// window's camera in ascending sorting order.
class Canvas : public Component {
public:
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

private:
    int sortingOrder_ = 0;
};

// ---------------------------------------------------------------------------------------
// Button

/// Tints of a button's graphic per state.
struct ColourBlock {
    glm::vec4 normal{1.0f, 1.0f, 1.0f, 1.0f};
    glm::vec4 highlighted{0.96f, 0.96f, 0.96f, 1.0f};
    glm::vec4 pressed{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabled{0.78f, 0.78f, 0.78f, 0.5f};
};

/// A push button. A click reaches `onClick` only while the button is interactable and
/// active. When `targetGraphic` is set, its first Tintable component shows the normal or
/// disabled colour.
/// @code
///   button.onClick = [this] { SettingsPressed(); };
///   button.SetInteractable(false); // Click() now does nothing
/// @endcode
class Button : public Component {
public:
    std::function<void()> onClick;
    ColourBlock colours;
    Ref<SceneObject> targetGraphic;

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable);

    /// Delivers a click (from pointer input or a test). Returns whether onClick ran.
    bool Click();

    /// The colour of the current state: disabled when not interactable, else normal.
    glm::vec4 CurrentColour() const;

protected:
    void OnEnable() override { ApplyColour(); }

private:
    void ApplyColour() const;

    bool interactable_ = true;
};

// ---------------------------------------------------------------------------------------
// Animator

enum class AnimatedProperty { LocalScale, LocalPosition, Opacity, Colour };

/// One key of a track. Scale and position use xyz, opacity uses x, colour uses rgba.
struct Keyframe {
    float time = 0.0f; // seconds from the clip's start
    glm::vec4 value{0.0f};
};

/// Keys of one property of one object, in ascending time; values between keys are
/// interpolated linearly, and held before the first and after the last key. Opacity drives
/// the target's first Fadable, or else the alpha of its first Tintable; colour drives its
/// first Tintable.
struct AnimationTrack {
    AnimatedProperty property = AnimatedProperty::LocalScale;
    Ref<SceneObject> target; // a destroyed or unset target is skipped
    std::vector<Keyframe> keys;

    /// The track's value at `time`; zero when the track has no key.
    glm::vec4 Sample(float time) const;
};

/// An authored clip: tracks played together for `duration` seconds. A looping clip
/// starts over and never ends; any other clip ends once and fires the animator's end
/// event.
struct AnimationClip {
    std::string name;
    float duration = 0.0f;
    bool loop = false;
    std::vector<AnimationTrack> tracks;
};

/// Plays authored clips on named triggers. `SetTrigger(name)` starts the clip of that
/// name from its beginning at once (its first pose is applied in the same call) and
/// replaces any clip that is playing. The clip advances in the animate step by the
/// frame's scaled delta time while the animator is enabled; when it reaches its duration
/// the last pose is applied and `onClipEnd` is called with the clip's name. A trigger with
/// no clip of that name is ignored (the playing clip goes on) and logged once per name as
/// a warning.
/// @code
///   animator.AddClip({"Pulse", 0.5f, false, {{AnimatedProperty::LocalScale, logo, keys}}});
///   animator.onClipEnd = [this](const std::string&) { LogoAnimationOver(); };
///   animator.SetTrigger("Pulse");
/// @endcode
class Animator : public Component {
public:
    std::function<void(const std::string& clipName)> onClipEnd;

    /// Adds a clip, or replaces the clip of the same name.
    void AddClip(AnimationClip clip);
    bool HasClip(std::string_view name) const;

    void SetTrigger(std::string_view name);

    /// Name of the last trigger set, whether or not a clip answered it.
    const std::string& LastTrigger() const { return lastTrigger_; }
    bool IsPlaying() const { return playing_.has_value(); }
    /// Name of the playing clip; empty when none plays.
    std::string PlayingClip() const;
    /// Seconds since the playing clip started; 0 when none plays.
    float PlayingTime() const { return playing_ ? playing_->time : 0.0f; }

    /// Moves the playing clip on by `dt` seconds (the animate step calls this).
    void Advance(float dt);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Playing {
        std::size_t clip;
        float time;
    };

    const AnimationClip* FindClip(std::string_view name) const;
    void ApplyPose(const AnimationClip& clip, float time);
    void ApplyTrack(const AnimationClip& clip, std::size_t trackIndex, float time);
    void WarnOnce(const std::string& key, const std::string& message);

    std::vector<AnimationClip> clips_;
    std::optional<Playing> playing_;
    std::string lastTrigger_;
    std::set<std::string> warned_;
    std::uint64_t frameSystem_ = 0;
};

// ---------------------------------------------------------------------------------------
// Drawables of the 3D scene: mesh renderers (meshes and plates) and text meshes
//
// Both draw in their object's local XY plane. The side that faces local −Z is the front:
// an unrotated object is seen from a camera that looks along +Z (see the camera convention
// in platform/physics.h), and an object turned so that its front faces away from the camera
// is not drawn (back-face culling). The renderer (platform/render/scene_renderer.h) draws
// what a camera sees.

/// What a MeshRenderer draws.
enum class MeshRendererKind {
    Mesh,  // a triangle mesh in local units
    Plate, // a rounded rectangle centred on the object's origin
};

/// The shape of a plate: a rounded rectangle of `size` local units centred on the origin,
/// filled with the renderer's colour and outlined when `outlineWidth` is positive.
struct PlateShape {
    glm::vec2 size{1.0f, 1.0f};
    /// Clamped to half the shorter side when drawn.
    float cornerRadius = 0.0f;
    glm::vec4 outline{0.0f};
    float outlineWidth = 0.0f; // local units, centred on the edge
};

/// An axis-aligned box of the local XY plane.
struct LocalBounds {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
};

/// Draws a flat triangle mesh, or a plate, in its object's local XY plane with one colour.
/// The colour is the tween and animator colour (Tintable); the opacity (Fadable) multiplies
/// its alpha. A disabled renderer draws nothing. Meshes are shared, immutable values, so
/// many renderers can draw one filled outline without copying it.
/// @code
///   auto& head = object.AddComponent<MeshRenderer>();
///   head.SetMesh(EllipseMesh(0.6f, 0.45f));
///   head.SetColour({0, 0, 0, 1});
/// @endcode
class MeshRenderer : public Component, public Tintable, public Fadable {
public:
    MeshRendererKind Kind() const { return kind_; }

    /// Draws `mesh` from now on (the kind becomes Mesh).
    void SetMesh(Mesh2D mesh);
    /// Draws a mesh shared with other renderers; null draws nothing.
    void SetSharedMesh(std::shared_ptr<const Mesh2D> mesh);
    /// The mesh drawn; empty for a plate or when none was set.
    const Mesh2D& Mesh() const;
    const std::shared_ptr<const Mesh2D>& SharedMesh() const { return mesh_; }

    /// Draws a plate of that shape from now on (the kind becomes Plate).
    void SetPlate(const PlateShape& plate);
    const PlateShape& Plate() const { return plate_; }

    const glm::vec4& Colour() const { return colour_; }
    void SetColour(const glm::vec4& colour) { colour_ = colour; }
    float Opacity() const { return opacity_; }
    void SetOpacity(float opacity);
    /// The colour as drawn: alpha multiplied by the opacity.
    glm::vec4 DrawnColour() const;

    /// The local box that holds what is drawn (a plate's outline included).
    const LocalBounds& Bounds() const { return bounds_; }

    glm::vec4 TweenColour() const override { return colour_; }
    void SetTweenColour(const glm::vec4& colour) override { colour_ = colour; }
    float TweenOpacity() const override { return opacity_; }
    void SetTweenOpacity(float opacity) override { SetOpacity(opacity); }

private:
    MeshRendererKind kind_ = MeshRendererKind::Mesh;
    std::shared_ptr<const Mesh2D> mesh_;
    PlateShape plate_;
    glm::vec4 colour_{1.0f, 1.0f, 1.0f, 1.0f};
    float opacity_ = 1.0f;
    LocalBounds bounds_;
};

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
