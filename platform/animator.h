#pragma once

// Animators: authored keyframed clips played on named triggers.
//
// Animators advance in the animate step of the frame (see the frame order in
// platform/engine.h): each enabled animator adds one frame system to its engine while it
// is enabled, so nothing is shared between engines. Colour and opacity are driven through
// the tween targets of platform/tween.h (`Tintable`, `Fadable`), so one image or opacity
// group serves tweens and animators alike.

#include "platform/engine.h"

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
