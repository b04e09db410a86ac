/*
 * Keeps one object's tweens as tracks and moves them forward once per frame. `Add` stores a track
 * and registers a frame system, which calls `Advance`; that steps each due track through `Step`,
 * and `Finish` ends it. Stopping a track only marks it finished, and `Prune` erases marked tracks
 * later, when `busy_` shows that no walk or start is under way. The last track's removal also
 * takes the host off the frame loop.
 */
#include "platform/tween/tween_host.h"

#include <algorithm>

namespace tamboro::platform::detail {
namespace {

// A 0.3 s tween at 0.1 s steps must end on the third frame, although durations arrive as
// floats (0.3f is 0.3 + 1.2e-8) and clock readings are sums of frame steps.
constexpr double kTimeTolerance = 1e-6;

// Value tweens also compare their keys: keys "a" and "b" run side by side, while two scale tweens
// always collide.
bool SameTarget(TweenProperty property, const std::string& key, TweenProperty otherProperty,
                const std::string& otherKey) {
    return property == otherProperty && (property != TweenProperty::Value || key == otherKey);
}

} // namespace

TweenHost::~TweenHost() {
    Unregister();
}

TweenHost& TweenHost::Of(SceneObject& object) {
    if (TweenHost* host = object.GetComponent<TweenHost>()) {
        return *host;
    }
    return object.AddComponent<TweenHost>(object.GetEngine());
}

TweenHandle TweenHost::Add(const TweenRequest& request, Tintable* tintable, Fadable* fadable) {
    Track track;
    track.serial = nextSerial_++;
    track.property = request.property;
    track.valueKey = request.valueKey;
    track.from = request.from;
    track.to = request.to;
    track.duration = request.duration;
    track.delay = request.delay;
    track.ease = request.ease;
    track.clock = request.clock;
    track.onComplete = request.onComplete;
    track.setter = request.setter;
    track.tintable = tintable;
    track.fadable = fadable;
    track.startClock = ClockNow(track.clock);
    // `Advance` skips tracks whose start frame is the current one, so a tween started earlier in
    // this frame still waits for the next.
    track.startFrame = engine_.FrameCount();

    // The setter called by `Write` may cancel or start tweens on this same host. While `busy_` is
    // raised, that marks tracks but erases none.
    ++busy_;
    if (track.delay <= 0.0) {
        // Replacing comes before `Begin`, so the new tween picks up where the old one stopped: a
        // move from 0 to 10 replaced at 4 starts from 4. The new track is not in the list yet and
        // cannot mark itself.
        Replace(track);
        Begin(track);
        Write(track, *track.from);
    }
    tracks_.push_back(std::move(track));
    --busy_;
    Register();
    return TweenHandle(SelfRef<TweenHost>(), tracks_.back().serial);
}

bool TweenHost::IsRunning(std::uint64_t serial) const {
    return std::any_of(tracks_.begin(), tracks_.end(), [&](const Track& track) {
        return track.serial == serial && !track.finished;
    });
}

void TweenHost::Cancel(std::uint64_t serial) {
    for (Track& track : tracks_) {
        if (track.serial == serial) {
            track.finished = true;
        }
    }
    Prune();
}

void TweenHost::CancelAll() {
    for (Track& track : tracks_) {
        track.finished = true;
    }
    Prune();
}

void TweenHost::OnDestroy() {
    DropAll();
}

void TweenHost::Advance() {
    if (IsDying()) {
        DropAll();
        return;
    }
    ++busy_;
    const std::uint64_t frame = engine_.FrameCount();
    // Tracks added while we walk (by a completion) start on a later frame anyway.
    const std::size_t count = tracks_.size();
    // Destruction is checked again before each track, since a completion may have asked for this
    // object or a parent to be destroyed.
    for (std::size_t i = 0; i < count && !IsDying(); ++i) {
        if (!tracks_[i].finished && tracks_[i].startFrame < frame) {
            Step(i);
        }
    }
    --busy_;
    // Dropping waits until `busy_` is lowered; before that, `Prune` would return without erasing.
    if (IsDying()) {
        DropAll();
        return;
    }
    Prune();
}

// Time past the delay counts towards the duration. With delay 0.5, duration 0.2 and a start at
// 10.0, a clock of 10.6 gives 0.6 elapsed, 0.1 active and progress 0.5.
void TweenHost::Step(std::size_t index) {
    Track& track = tracks_[index];
    const double elapsed = ClockNow(track.clock) - track.startClock;
    if (!track.begun) {
        if (elapsed < track.delay - kTimeTolerance) {
            return;
        }
        Begin(track);
    }
    const double active = elapsed - track.delay;
    // A duration of 0 ends here, ahead of the division below.
    if (active >= track.duration - kTimeTolerance) {
        Finish(index);
        return;
    }
    const float progress = static_cast<float>(active / track.duration);
    Write(track, Interpolate(track, EaseValue(track.ease, progress)));
}

void TweenHost::Begin(Track& track) {
    // Without a given start, the value is read only now, so a delayed tween sees changes made
    // while it waited.
    if (!track.from) {
        track.from = Read(track);
    }
    track.begun = true;
}

void TweenHost::Finish(std::size_t index) {
    Track& track = tracks_[index];
    // Marked first, so the setter and the completion see this tween as no longer running, and a
    // new tween of the same property has nothing left to replace here.
    track.finished = true;
    Write(track, track.to);
    // Moved out: the callback may add tracks, which can move the vector.
    const std::function<void()> onComplete = std::move(tracks_[index].onComplete);
    if (onComplete) {
        onComplete();
    }
}

void TweenHost::Replace(const Track& incoming) {
    for (Track& track : tracks_) {
        if (!track.finished &&
            SameTarget(track.property, track.valueKey, incoming.property, incoming.valueKey)) {
            track.finished = true;
        }
    }
}

void TweenHost::DropAll() {
    for (Track& track : tracks_) {
        track.finished = true;
    }
    Prune();
}

void TweenHost::Prune() {
    // A count rather than a flag, because calls nest: a completion run by `Advance` may call
    // `Add`, which must not reopen erasing while the outer walk still uses its indices.
    if (busy_ > 0) {
        return;
    }
    std::erase_if(tracks_, [](const Track& track) { return track.finished; });
    if (tracks_.empty()) {
        Unregister();
    }
}

// Parents are checked too, because destruction may have been requested on one of them and not on
// this object.
bool TweenHost::IsDying() const {
    for (const SceneObject* object = &Object(); object != nullptr; object = object->Parent()) {
        if (object->IsDestroyPending()) {
            return true;
        }
    }
    return false;
}

double TweenHost::ClockNow(TweenClock clock) const {
    return clock == TweenClock::Scaled ? engine_.Time() : engine_.RealTime();
}

glm::vec4 TweenHost::Read(const Track& track) const {
    const SceneObject& object = Object();
    switch (track.property) {
    case TweenProperty::LocalPosition:
        return Pack(object.LocalPosition());
    case TweenProperty::LocalRotation:
        return Pack(object.LocalRotation());
    case TweenProperty::LocalScale:
        return Pack(object.LocalScale());
    case TweenProperty::Colour:
        return track.tintable->TweenColour();
    case TweenProperty::Opacity:
        return Pack(track.fadable->TweenOpacity());
    case TweenProperty::Value:
        break; // value tweens always carry their start value
    }
    return track.from.value_or(glm::vec4(0.0f));
}

// Colour and opacity tracks use their target pointer unchecked, here and in `Read`, so `Add` must
// be given the matching one.
void TweenHost::Write(const Track& track, const glm::vec4& value) {
    SceneObject& object = Object();
    switch (track.property) {
    case TweenProperty::LocalPosition:
        object.SetLocalPosition(Unpack<glm::vec3>(value));
        break;
    case TweenProperty::LocalRotation:
        object.SetLocalRotation(Unpack<glm::quat>(value));
        break;
    case TweenProperty::LocalScale:
        object.SetLocalScale(Unpack<glm::vec3>(value));
        break;
    case TweenProperty::Colour:
        track.tintable->SetTweenColour(value);
        break;
    case TweenProperty::Opacity:
        track.fadable->SetTweenOpacity(value.x);
        break;
    case TweenProperty::Value:
        if (track.setter) {
            track.setter(value);
        }
        break;
    }
}

// Positions, scales and plain values may pass their end: from 0 to 100 at eased 1.1 gives 110. An
// opacity from 0 to 1 at 1.1 stays at 1.
glm::vec4 TweenHost::Interpolate(const Track& track, float eased) {
    const glm::vec4 from = *track.from;
    switch (track.property) {
    case TweenProperty::LocalRotation:
        // glm's slerp takes the shorter arc and extrapolates for overshooting curves.
        return Pack(glm::normalize(
            glm::slerp(Unpack<glm::quat>(from), Unpack<glm::quat>(track.to), eased)));
    case TweenProperty::Colour:
        return glm::clamp(glm::mix(from, track.to, eased), 0.0f, 1.0f);
    case TweenProperty::Opacity:
        return Pack(glm::clamp(glm::mix(from.x, track.to.x, eased), 0.0f, 1.0f));
    default:
        return glm::mix(from, track.to, eased);
    }
}

void TweenHost::Register() {
    // An id of 0 means not registered, so further tweens share the one frame system.
    if (frameSystem_ == 0 && !tracks_.empty()) {
        // `this` is safe: the destructor removes the system before we are freed.
        frameSystem_ = engine_.AddFrameSystem(FramePhase::Animate, [this](Engine&) { Advance(); });
    }
}

void TweenHost::Unregister() {
    if (frameSystem_ != 0) {
        engine_.RemoveFrameSystem(frameSystem_);
        frameSystem_ = 0;
    }
}

} // namespace tamboro::platform::detail
