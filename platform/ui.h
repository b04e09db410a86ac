#pragma once

// The engine's scene pieces that windows are made of: cameras, the root canvas, buttons
// and animators that play authored keyframed clips on named triggers.
//
// Animators advance in the animate step of the frame (see the frame order in
// platform/engine.h): each enabled animator adds one frame system to its engine while it
// is enabled, so nothing is shared between engines. Colour and opacity are driven through
// the tween targets of platform/tween.h (`Tintable`, `Fadable`), so one image or opacity
// group serves tweens and animators alike.

#include "platform/engine.h"
#include "platform/tween.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <glm/vec4.hpp>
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

} // namespace tamboro::platform
