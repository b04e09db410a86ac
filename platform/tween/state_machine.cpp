/*
 * Switches the active child state and runs its hooks one change at a time. Public calls end in
 * `ChangeState`, which checks the state's parent, makes sure the machine is initialised and hands
 * over to `Apply`. `Apply` runs `Switch` and then whatever change the hooks left pending.
 */
#include "platform/tween.h"

#include <fmt/format.h>

namespace tamboro::platform {

void StateMachine::Awake() {
    EnsureInitialised();
}

void StateMachine::ChangeState(State* state) {
    if (state != nullptr && state->Machine() != this) {
        Log::Error("State machine '" + Object().Name() + "' cannot change to '" +
                   state->Object().Name() + "': it is not one of its child states");
        return;
    }
    // A change may arrive before `Awake`. The initial state is then entered first and left again
    // by this change.
    EnsureInitialised();
    Apply(state);
}

void StateMachine::ChangeStateAt(std::size_t index) {
    State* state = StateAt(index);
    if (state == nullptr) {
        Log::Error(fmt::format("State machine '{}' has no state at index [{}] ({} states)",
                               Object().Name(), index, States().size()));
        return;
    }
    ChangeState(state);
}

void StateMachine::ExitState() {
    ChangeState(nullptr);
}

std::vector<State*> StateMachine::States() const {
    std::vector<State*> states;
    for (const auto& child : Object().Children()) {
        if (State* state = child->GetComponent<State>(); state != nullptr) {
            states.push_back(state);
        }
    }
    return states;
}

State* StateMachine::StateAt(std::size_t index) const {
    const std::vector<State*> states = States();
    return index < states.size() ? states[index] : nullptr;
}

void StateMachine::EnsureInitialised() {
    if (initialised_) {
        return;
    }
    // Set before the initial state is entered, because `ChangeStateAt` comes back here through
    // `ChangeState` and would otherwise recurse.
    initialised_ = true;
    for (State* state : States()) {
        if (state != current_.Get()) {
            state->Object().SetActive(false);
        }
    }
    if (initialState && current_.Get() == nullptr) {
        ChangeStateAt(*initialState);
    }
}

void StateMachine::Apply(State* next) {
    if (changing_) {
        // One slot, so the last request wins: if a hook asks for B and then C, only C is entered.
        pending_ =
            PendingChange{next != nullptr ? next->SelfRef<State>() : Ref<State>{}, next == nullptr};
        return;
    }
    changing_ = true;
    Switch(next);
    while (pending_) {
        const PendingChange change = *pending_;
        pending_.reset();
        // A pending state that was destroyed meanwhile is dropped, not taken as an exit.
        if (change.exit || change.state.Get() != nullptr) {
            Switch(change.state.Get());
        }
    }
    changing_ = false;
}

void StateMachine::Switch(State* next) {
    State* previous = current_.Get();
    if (previous == next) {
        return;
    }
    // Updated before the hooks, so inside `OnExit` the old state already reads as not current.
    current_ = next != nullptr ? next->SelfRef<State>() : Ref<State>{};
    if (previous != nullptr) {
        previous->OnExit();
        previous->Object().SetActive(false);
    }
    if (next != nullptr) {
        next->Object().SetActive(true);
        next->OnEnter();
    }
}

} // namespace tamboro::platform
