#pragma once

// The tween library: tweens of a scene object's transform, colour, opacity and of plain
// values; the state machine whose child states are scene objects; and the single-instance
// base.
//
// Tweens belong to the object they animate. The first tween of an object adds a hidden
// `detail::TweenHost` component to it, which keeps that object's tweens and advances them in
// the animate step of each frame (step 6 of the frame order in platform/engine.h). So a
// tween dies with its object, and there is no engine-wide tween state.
//
// Rules:
//   - A tween without delay replaces every tween of the same property (local position,
//     local rotation, local scale, colour, opacity, or the same value key) of the same
//     object, whether that one is running or still waiting for its delay. The replaced
//     tweens stop where they are; their completions never run.
//   - A tween with a delay replaces nothing, and is replaced by later tweens without delay.
//   - A tween without delay takes its start value (the given one, else the current value)
//     and applies it inside `Start`. A delayed tween takes it when its delay has passed.
//   - A tween is first advanced in the frame after the one it was started in, so its
//     completion always arrives on a later frame, even with a duration of 0.
//   - On its last frame a tween sets its end value exactly, then calls its completion, in
//     the animate step. A completion may start, replace or cancel tweens (of the same
//     object too); tweens started there first advance on the next frame.
//   - Tweens run while their object is inactive. Once the object (or one of its parents)
//     is asked to be destroyed, its tweens are dropped without completion.
//   - Scaled tweens run on `Engine::Time` (time scale 0 pauses them and their delays);
//     unscaled ones on `Engine::RealTime`.
//   - Within one frame, objects are advanced in the order in which each got its first
//     running tween; the tweens of one object in the order they were started.

#include "platform/engine.h"
#include "platform/log.h"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tamboro::platform {

// ---------------------------------------------------------------------------------------
// Easing

/// Easing curves. Every curve maps progress 0 to 0 and 1 to 1 exactly. The plain in, out
/// and in-out curves are quadratic (`InQuad` is the "ease-in" curve); the cubic ones are
/// steeper. `InBack` first dips below 0 (about −0.1) and then accelerates into 1; `OutBack`
/// overshoots 1 (about 1.1) and settles back; `Spring` overshoots 1 by about 0.24 and rings
/// out in shrinking swings that end exactly on 1.
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
    Spring,
};

/// The eased value of `progress` (clamped to 0..1) on `ease`.
/// @code
///   float y = EaseValue(Ease::OutBack, 0.6f); // about 1.1
/// @endcode
float EaseValue(Ease ease, float progress);

/// Which clock a tween runs on.
enum class TweenClock {
    Scaled,   // engine time: paused at time scale 0
    Unscaled, // real time
};

/// What a tween drives; tweens replace each other per object and property.
enum class TweenProperty { LocalPosition, LocalRotation, LocalScale, Colour, Opacity, Value };

// ---------------------------------------------------------------------------------------
// Tween targets

/// A colour that colour tweens can drive: UI images, labels and the like implement it on
/// their component. Colours are RGBA, each channel 0..1.
class Tintable {
public:
    virtual ~Tintable() = default;
    virtual glm::vec4 TweenColour() const = 0;
    virtual void SetTweenColour(const glm::vec4& colour) = 0;
};

/// An opacity (0..1) that opacity tweens can drive: opacity groups implement it.
class Fadable {
public:
    virtual ~Fadable() = default;
    virtual float TweenOpacity() const = 0;
    virtual void SetTweenOpacity(float opacity) = 0;
};

/// The plain value types a value tween can drive.
template <typename T>
concept TweenValue = std::same_as<T, float> || std::same_as<T, glm::vec2> ||
    std::same_as<T, glm::vec3> || std::same_as<T, glm::vec4>;

// ---------------------------------------------------------------------------------------
// Tweens

namespace detail {
class TweenHost;

/// Every tween value travels as a vec4: vectors padded with zeros, quaternions as
/// (x, y, z, w).
inline glm::vec4 Pack(float value) {
    return {value, 0.0f, 0.0f, 0.0f};
}
inline glm::vec4 Pack(const glm::vec2& value) {
    return {value, 0.0f, 0.0f};
}
inline glm::vec4 Pack(const glm::vec3& value) {
    return {value, 0.0f};
}
inline glm::vec4 Pack(const glm::vec4& value) {
    return value;
}
inline glm::vec4 Pack(const glm::quat& value) {
    return {value.x, value.y, value.z, value.w};
}

template <typename T>
T Unpack(const glm::vec4& packed) {
    if constexpr (std::same_as<T, float>) {
        return packed.x;
    } else if constexpr (std::same_as<T, glm::quat>) {
        return glm::quat(packed.w, packed.x, packed.y, packed.z);
    } else {
        return T(packed);
    }
}

/// A tween as the builder collects it.
struct TweenRequest {
    Ref<SceneObject> object;
    TweenProperty property = TweenProperty::Value;
    std::string valueKey; // value tweens only
    std::optional<glm::vec4> from;
    glm::vec4 to{0.0f};
    float duration = 0.0f;
    float delay = 0.0f;
    Ease ease = Ease::Linear;
    TweenClock clock = TweenClock::Scaled;
    std::function<void()> onComplete;
    std::function<void(const glm::vec4&)> setter; // value tweens only
    bool valid = true; // false when the factory rejected its arguments (it has logged why)
};
} // namespace detail

/// Refers to one started tween. Cheap to copy; an empty handle refers to none. It reads as
/// not running once the tween has completed, was cancelled or replaced, or its object died.
class TweenHandle {
public:
    TweenHandle() = default;
    TweenHandle(Ref<detail::TweenHost> host, std::uint64_t serial)
        : host_(std::move(host)), serial_(serial) {}

    /// True from `Start` until the tween completes or stops, its delay included.
    bool IsRunning() const;
    /// Stops the tween where it is, without its completion. Nothing when not running.
    void Cancel() const;

private:
    Ref<detail::TweenHost> host_;
    std::uint64_t serial_ = 0;
};

/// Collects the options of one tween; `Start` starts it. Made by the `Tweens` factories.
/// T is the type of the tweened value (vec3 for positions and scales, quat for rotations,
/// vec4 for colours, float for opacity).
template <typename T>
class TweenBuilder {
public:
    explicit TweenBuilder(detail::TweenRequest request) : request_(std::move(request)) {}

    /// Starts from `value` instead of the value the property has when the tween begins.
    TweenBuilder& From(const T& value) {
        request_.from = detail::Pack(value);
        return *this;
    }
    /// The easing curve; linear when not given.
    TweenBuilder& Curve(Ease ease) {
        request_.ease = ease;
        return *this;
    }
    /// Waits `seconds` before the tween begins (see the replacement rule at the top).
    TweenBuilder& Delay(float seconds) {
        request_.delay = seconds;
        return *this;
    }
    /// Scaled (the default) or unscaled time.
    TweenBuilder& Clock(TweenClock clock) {
        request_.clock = clock;
        return *this;
    }
    /// Called once, after the end value has been set, in the animate step of the frame in
    /// which the tween ends. Not called for a tween that is cancelled, replaced or dies.
    TweenBuilder& OnComplete(std::function<void()> callback) {
        request_.onComplete = std::move(callback);
        return *this;
    }
    /// Starts the tween. The builder may start further, identical tweens. Returns an empty
    /// handle when nothing was started (an invalid request, whose error has been logged, or
    /// an object that is already being destroyed).
    TweenHandle Start() const;

private:
    detail::TweenRequest request_;
};

namespace detail {
TweenHandle StartTween(const TweenRequest& request);
} // namespace detail

template <typename T>
TweenHandle TweenBuilder<T>::Start() const {
    return detail::StartTween(request_);
}

/// Factories of tweens. Durations and delays are in seconds.
/// @code
///   Tweens::MoveLocal(panel, {0.0f, -900.0f, 0.0f}, 0.3f).Curve(Ease::OutBack)
///       .OnComplete([this] { Closed(); }).Start();
/// @endcode
class Tweens {
public:
    Tweens() = delete;

    static TweenBuilder<glm::vec3> MoveLocal(SceneObject& object, const glm::vec3& to,
                                             float duration);
    /// Turns to `to` along the shorter arc (spherical interpolation).
    static TweenBuilder<glm::quat> RotateLocal(SceneObject& object, const glm::quat& to,
                                               float duration);
    /// Turns to the rotation of `degrees` about `axis` (in the parent's frame), e.g. 4°
    /// about X. The axis must not be zero.
    static TweenBuilder<glm::quat> RotateLocalAxisAngle(SceneObject& object, const glm::vec3& axis,
                                                        float degrees, float duration);
    static TweenBuilder<glm::vec3> ScaleLocal(SceneObject& object, const glm::vec3& to,
                                              float duration);
    /// Tweens the colour of the first component of `object` that implements Tintable.
    /// Channels are kept within 0..1 on the way (curves may overshoot).
    static TweenBuilder<glm::vec4> Colour(SceneObject& object, const glm::vec4& to, float duration);
    /// Tweens the opacity of the first component of `object` that implements Fadable.
    /// Kept within 0..1 on the way.
    static TweenBuilder<float> Opacity(SceneObject& object, float to, float duration);

    /// Tweens a plain value from `from` to `to`, handing every step to `setter`. The tween
    /// belongs to `owner` (it dies with it) and replaces tweens of the same `key` there.
    /// @code
    ///   Tweens::Value<glm::vec4>(Object(), "labelColour", off, on, 0.25f,
    ///                            [this](glm::vec4 c) { UpdateLabelColour(c); }).Start();
    /// @endcode
    template <TweenValue T>
    static TweenBuilder<T> Value(SceneObject& owner, std::string key, const T& from, const T& to,
                                 float duration, std::function<void(T)> setter) {
        detail::TweenRequest request =
            Request(owner, TweenProperty::Value, detail::Pack(to), duration);
        request.valueKey = std::move(key);
        request.from = detail::Pack(from);
        if (setter) {
            request.setter = [setter = std::move(setter)](const glm::vec4& packed) {
                setter(detail::Unpack<T>(packed));
            };
        }
        return TweenBuilder<T>(std::move(request));
    }

    /// Stops every tween of `object` without completions.
    static void CancelAll(SceneObject& object);

private:
    static detail::TweenRequest Request(SceneObject& object, TweenProperty property,
                                        const glm::vec4& to, float duration);
};

// ---------------------------------------------------------------------------------------
// State machine

class StateMachine;

/// A state of a StateMachine: a component on a child object of the machine's object.
/// The state's object is active exactly while it is the current state (the machine
/// deactivates every child state when it awakes).
class State : public Component {
public:
    /// The machine on the parent object, or null when the parent has none.
    StateMachine* Machine() const;
    /// True while this is its machine's current state.
    bool IsCurrent() const;

protected:
    /// Runs when this state becomes current, after its object has been activated.
    virtual void OnEnter() {}
    /// Runs when this state stops being current, before its object is deactivated.
    virtual void OnExit() {}

private:
    friend class StateMachine;
};

/// Holds at most one current state among the State components of its object's children.
/// @code
///   machine.ChangeState(&helpPopup); // settings' object goes inactive, help's active
///   machine.ExitState();             // none current
/// @endcode
class StateMachine : public Component {
public:
    /// Index (see StateAt) of the state entered when the machine awakes; none by default.
    std::optional<std::size_t> initialState;

    /// Makes `state` current: the old current state gets OnExit and its object is
    /// deactivated, then the new state's object is activated and it gets OnEnter. A change
    /// to the current state is ignored; null exits. A state that is not a child state of
    /// this machine is refused with an error. A change asked for from inside those hooks
    /// runs once the change in progress has finished.
    void ChangeState(State* state);
    /// ChangeState to the state at `index`; an index out of range is refused with an error.
    void ChangeStateAt(std::size_t index);
    /// Leaves no state current (the current one exits as in ChangeState).
    void ExitState();

    /// The current state, or null.
    State* CurrentState() const { return current_.Get(); }
    /// The child states in the order of the children (children without a State are
    /// skipped), inactive ones included.
    std::vector<State*> States() const;
    /// The state at `index` of States(), or null.
    State* StateAt(std::size_t index) const;

protected:
    /// Deactivates every child state and enters `initialState`. Derived machines that
    /// override it call it first.
    void Awake() override;

private:
    struct PendingChange {
        Ref<State> state; // empty: exit
        bool exit = false;
    };

    void EnsureInitialised();
    void Apply(State* next);
    void Switch(State* next);

    Ref<State> current_;
    bool initialised_ = false;
    bool changing_ = false;
    std::optional<PendingChange> pending_;
};

// ---------------------------------------------------------------------------------------
// Single-instance base

/// What happens when a second instance of a single-instance type awakes while one is
/// registered.
enum class SecondInstance {
    Ignored,  // the first stays registered; the second is logged as a warning
    Replaces, // the newest one becomes the registered instance
};

/// Base of a component type with one registered instance, reachable as `T::Instance()`.
/// The instance registers when it awakes (its object is first active) and unregisters when
/// it is freed, so a later engine in the same process starts without one. Put creation
/// work in OnRegistration: Awake belongs to the base.
/// @code
///   class SettingsManager : public SingleInstance<SettingsManager> {
///   protected:
///       void OnRegistration() override { playerData = store.Load(); }
///   };
///   SettingsManager* hub = SettingsManager::Instance(); // null until it has awoken
/// @endcode
template <typename T, SecondInstance policy = SecondInstance::Ignored>
class SingleInstance : public Component {
public:
    /// The registered instance, or null.
    static T* Instance() { return instance_; }
    /// True while this object is the registered instance.
    bool IsRegistered() const { return registered_; }

protected:
    SingleInstance() = default;
    ~SingleInstance() override {
        if (registered_) {
            instance_ = nullptr;
        }
    }

    /// Runs once, when this instance registers.
    virtual void OnRegistration() {}

    void Awake() final {
        if (instance_ != nullptr) {
            SingleInstance& registered = *instance_;
            if constexpr (policy == SecondInstance::Ignored) {
                Log::Warning("Second single instance on '" + Object().Name() + "' ignored: '" +
                             registered.Object().Name() + "' stays registered");
                return;
            }
            registered.registered_ = false;
        }
        instance_ = static_cast<T*>(this);
        registered_ = true;
        OnRegistration();
    }

private:
    // One registered instance per type, as the type's contract says; cleared when that
    // instance is freed.
    inline static T* instance_ = nullptr;
    bool registered_ = false;
};

} // namespace tamboro::platform
