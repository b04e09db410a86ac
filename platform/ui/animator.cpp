/*
 * Plays keyframed clips on scene objects, one clip at a time per animator. `SetTrigger` picks a
 * clip by name and shows its first pose; the frame system registered in `OnEnable` then calls
 * `Advance`, which moves the clip time and writes the sampled value of each usable track to its
 * target. A looping clip wraps around, while any other holds its last pose, clears `playing_` and
 * reports its name to `onClipEnd`.
 */
#include "platform/animator.h"

#include "platform/tween.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <glm/common.hpp>

namespace tamboro::platform {
namespace {

// Clip times are sums of float frame steps; a 0.5 s clip at 60 frames per second must end
// on its thirtieth frame even when the sum lands a hair below 0.5.
constexpr float kEndTolerance = 1e-5f;

std::string_view PropertyName(AnimatedProperty property) {
    switch (property) {
    case AnimatedProperty::LocalScale:
        return "local scale";
    case AnimatedProperty::LocalPosition:
        return "local position";
    case AnimatedProperty::Opacity:
        return "opacity";
    case AnimatedProperty::Colour:
        return "colour";
    }
    return "?";
}

// Drives the colour or opacity of `target`; false when it has nothing to drive.
bool ApplyTint(SceneObject& target, AnimatedProperty property, const glm::vec4& value) {
    auto* tintable = target.GetComponent<Tintable>();
    if (property == AnimatedProperty::Colour) {
        if (tintable == nullptr) {
            return false;
        }
        tintable->SetTweenColour(value);
        return true;
    }
    // For opacity a `Fadable` takes precedence; the alpha of a `Tintable` is the fallback.
    if (auto* fadable = target.GetComponent<Fadable>()) {
        fadable->SetTweenOpacity(value.x);
        return true;
    }
    if (tintable == nullptr) {
        return false;
    }
    // Starts from the present colour so that only alpha changes: (1, 0.5, 0, 1) with a value of
    // 0.25 becomes (1, 0.5, 0, 0.25).
    glm::vec4 colour = tintable->TweenColour();
    colour.a = value.x;
    tintable->SetTweenColour(colour);
    return true;
}

} // namespace

// Interpolates linearly between the two keys around `time` and holds the first or last value
// outside their range. The keys must be in ascending time order, since the search below relies on
// it.
glm::vec4 AnimationTrack::Sample(float time) const {
    if (keys.empty()) {
        return glm::vec4(0.0f);
    }
    if (time <= keys.front().time) {
        return keys.front().value;
    }
    if (time >= keys.back().time) {
        return keys.back().value;
    }
    // Finds the first key later than `time`. The returns above have dealt with both ends, so there
    // is a key on either side. With keys at 0, 0.2 and 0.6 and a time of 0.3, `next` is the key at
    // 0.6 and the fraction is 0.1 / 0.4 = 0.25. Where two keys share a time, the later one in the
    // list becomes `before`, which gives a jump.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const Keyframe& key) { return t < key.time; });
    const Keyframe& after = *next;
    const Keyframe& before = *(next - 1);
    const float span = after.time - before.time;
    const float fraction = span > 0.0f ? (time - before.time) / span : 1.0f;
    return glm::mix(before.value, after.value, fraction);
}

// A clip of the same name is replaced in its slot, so the index in `playing_` stays right; if that
// clip is playing, it goes on at its present time with the new tracks.
void Animator::AddClip(AnimationClip clip) {
    const auto same = std::find_if(clips_.begin(), clips_.end(),
                                   [&](const AnimationClip& c) { return c.name == clip.name; });
    if (same != clips_.end()) {
        *same = std::move(clip);
        return;
    }
    clips_.push_back(std::move(clip));
}

bool Animator::HasClip(std::string_view name) const {
    return FindClip(name) != nullptr;
}

const AnimationClip* Animator::FindClip(std::string_view name) const {
    for (const AnimationClip& clip : clips_) {
        if (clip.name == name) {
            return &clip;
        }
    }
    return nullptr;
}

// An unknown name is still recorded in `lastTrigger_`, but the clip now playing carries on.
// Triggering the playing clip again restarts it from 0.
void Animator::SetTrigger(std::string_view name) {
    lastTrigger_ = std::string(name);
    const AnimationClip* clip = FindClip(name);
    if (clip == nullptr) {
        WarnOnce("trigger:" + lastTrigger_,
                 fmt::format("Animator on '{}' has no clip for trigger '{}'; trigger ignored",
                             Object().Name(), name));
        return;
    }
    // Stores an index and not the pointer, because adding a clip can move the elements of
    // `clips_`.
    playing_ = Playing{static_cast<std::size_t>(clip - clips_.data()), 0.0f};
    // Shows the first pose at once, without waiting for the next `Advance`.
    ApplyPose(*clip, 0.0f);
}

std::string Animator::PlayingClip() const {
    return playing_ ? clips_[playing_->clip].name : std::string();
}

void Animator::Advance(float dt) {
    if (!playing_) {
        return;
    }
    const AnimationClip& clip = clips_[playing_->clip];
    playing_->time += dt;
    if (clip.loop) {
        // `fmod` keeps the overshoot, so the loop does not drift: with a duration of 0.5, a time
        // of 0.53 becomes 0.03. A duration of 0 is left out because `fmod` by 0 gives NaN.
        if (clip.duration > 0.0f) {
            playing_->time = std::fmod(playing_->time, clip.duration);
        }
        ApplyPose(clip, playing_->time);
        return;
    }
    if (playing_->time + kEndTolerance < clip.duration) {
        ApplyPose(clip, playing_->time);
        return;
    }
    // Samples at the exact duration, so the final pose does not depend on how far the last frame
    // step overshot.
    ApplyPose(clip, clip.duration);
    // The end handler may set another trigger; the ended clip must be gone by then.
    const std::string ended = clip.name;
    playing_.reset();
    if (onClipEnd) {
        // The handler and the name are both copies: the handler may assign `onClipEnd` while it
        // runs, or add a clip and so invalidate the reference `clip`.
        const auto handler = onClipEnd;
        handler(ended);
    }
}

void Animator::ApplyPose(const AnimationClip& clip, float time) {
    for (std::size_t i = 0; i < clip.tracks.size(); ++i) {
        ApplyTrack(clip, i, time);
    }
}

void Animator::ApplyTrack(const AnimationClip& clip, std::size_t trackIndex, float time) {
    const AnimationTrack& track = clip.tracks[trackIndex];
    SceneObject* target = track.target.Get();
    // `Sample` returns zeros for a track without keys, which would collapse a scale or move the
    // target to its parent's origin, so such a track is skipped.
    if (target == nullptr || track.keys.empty()) {
        return;
    }
    const glm::vec4 value = track.Sample(time);
    switch (track.property) {
    case AnimatedProperty::LocalScale:
        target->SetLocalScale(glm::vec3(value));
        return;
    case AnimatedProperty::LocalPosition:
        target->SetLocalPosition(glm::vec3(value));
        return;
    case AnimatedProperty::Opacity:
    case AnimatedProperty::Colour:
        break;
    }
    if (!ApplyTint(*target, track.property, value)) {
        // The key joins clip name and track index, so a track that is applied every frame warns a
        // single time.
        WarnOnce(fmt::format("track:{}:{}", clip.name, trackIndex),
                 fmt::format("Animator on '{}': clip '{}' drives the {} of '{}', which has "
                             "nothing to tint or fade; track skipped",
                             Object().Name(), clip.name, PropertyName(track.property),
                             target->Name()));
    }
}

void Animator::WarnOnce(const std::string& key, const std::string& message) {
    // `insert` reports true in `second` just for a key that was not yet in the set.
    if (warned_.insert(key).second) {
        Log::Warning(message);
    }
}

void Animator::OnEnable() {
    // The callback holds a reference to the animator and checks it on each call, instead of
    // capturing `this`.
    frameSystem_ = GetEngine().AddFrameSystem(
        FramePhase::Animate, [self = SelfRef<Animator>()](Engine& engine) {
            if (Animator* animator = self.Get()) {
                animator->Advance(static_cast<float>(engine.DeltaTime()));
            }
        });
}

void Animator::OnDisable() {
    // An id of 0 means that no system is registered; resetting it makes a repeated call harmless.
    if (frameSystem_ != 0) {
        GetEngine().RemoveFrameSystem(frameSystem_);
        frameSystem_ = 0;
    }
}

} // namespace tamboro::platform
