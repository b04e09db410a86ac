/*
 * Handles how routines are owned, suspended and ended on errors. Each wait type fills a
 * RoutineWait and passes it with the coroutine handle to the engine named in the promise. That
 * pointer must be set before the body reaches its first wait; the initial suspension leaves time
 * for it.
 */
#include "platform/engine.h"

#include <exception>
#include <stdexcept>

namespace tamboro::platform {

// Swallows the exception after logging it, so the coroutine goes on to its final suspension as a
// finished one does, and whoever resumed it sees no throw.
void Routine::promise_type::unhandled_exception() noexcept {
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& error) {
        Log::Error(std::string("A routine stopped on an error: ") + error.what());
    } catch (...) {
        Log::Error("A routine stopped on an unknown error");
    }
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) {
            handle_.destroy();
        }
        // Emptying the source leaves one owner, so the frame is not destroyed twice.
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) {
        handle_.destroy();
    }
}

void NextFrame::await_suspend(Routine::Handle handle) const {
    RoutineWait wait;
    wait.kind = RoutineWait::Kind::NextFrame;
    handle.promise().engine->SuspendCurrent(handle, std::move(wait));
}

void WaitSeconds::await_suspend(Routine::Handle handle) const {
    Engine& engine = *handle.promise().engine;
    RoutineWait wait;
    wait.kind = RoutineWait::Kind::Seconds;
    // An absolute deadline: 0.2 seconds asked for at time 10 gives 10.2.
    wait.until = engine.Time() + seconds;
    engine.SuspendCurrent(handle, std::move(wait));
}

void WaitSecondsRealtime::await_suspend(Routine::Handle handle) const {
    Engine& engine = *handle.promise().engine;
    RoutineWait wait;
    wait.kind = RoutineWait::Kind::RealSeconds;
    wait.until = engine.RealTime() + seconds;
    engine.SuspendCurrent(handle, std::move(wait));
}

void WaitEndOfFrame::await_suspend(Routine::Handle handle) const {
    RoutineWait wait;
    wait.kind = RoutineWait::Kind::EndOfFrame;
    handle.promise().engine->SuspendCurrent(handle, std::move(wait));
}

void WaitUntil::await_suspend(Routine::Handle handle) const {
    RoutineWait wait;
    wait.kind = RoutineWait::Kind::Condition;
    wait.condition = condition;
    handle.promise().engine->SuspendCurrent(handle, std::move(wait));
}

} // namespace tamboro::platform
