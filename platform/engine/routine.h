#pragma once

// Routines: coroutines a component starts, and what they can wait for. The engine
// resumes them in the routine and end-of-frame steps (see the frame order in engine.h).

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace tamboro::platform {

class Engine;

/// What a suspended routine waits for.
struct RoutineWait {
    enum class Kind { None, NextFrame, Seconds, RealSeconds, EndOfFrame, Condition };
    Kind kind = Kind::None;
    double until = 0.0;               // scaled (Seconds) or real (RealSeconds) time
    std::uint64_t suspendedFrame = 0; // frame count when the wait began
    bool suspendedAtEndOfFrame = false;
    std::function<bool()> condition;
};

/// A C++20 coroutine run by the engine on behalf of a component. A routine starts inside
/// `Component::StartRoutine`, runs until its first wait and resumes on later frames. It
/// dies with its component's object.
/// @code
///   Routine Blink() { co_await WaitSeconds{0.2}; Flash(); co_await NextFrame{}; }
///   StartRoutine(Blink());
/// @endcode
class Routine {
public:
    struct promise_type {
        Engine* engine = nullptr;
        RoutineWait wait;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    /// Gives up ownership of the coroutine (the engine takes it).
    Handle Release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

/// Resumes on the next frame, in the routine step.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const;
    void await_resume() const noexcept {}
};

/// Resumes on the first frame at or after `seconds` of scaled time (at least one frame).
struct WaitSeconds {
    double seconds = 0.0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const;
    void await_resume() const noexcept {}
};

/// As WaitSeconds, on real (unscaled) time.
struct WaitSecondsRealtime {
    double seconds = 0.0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const;
    void await_resume() const noexcept {}
};

/// Resumes at the end of the current frame (after rendering), or of the next frame when
/// the current one has already ended.
struct WaitEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const;
    void await_resume() const noexcept {}
};

/// Resumes in the routine step of the first later frame on which `condition` is true.
struct WaitUntil {
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const;
    void await_resume() const noexcept {}
};

/// Identifies a started routine so it can be stopped.
struct RoutineId {
    std::uint64_t value = 0;
    bool operator==(const RoutineId&) const = default;
};

} // namespace tamboro::platform
