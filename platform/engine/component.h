#pragma once

// The base of every behaviour attached to a scene object, and its lifecycle. The engine
// calls the hooks in the frame order written down in engine.h.
//
// Component lifecycle:
//   - `Awake`: once, when its object is first active in the hierarchy (after the whole
//     scene or template it belongs to has been built, so authored references are set);
//   - `OnEnable` / `OnDisable`: each time it becomes active / inactive (object active in
//     the hierarchy and component enabled);
//   - `Start`: once, before its first `Update`;
//   - `Update` every frame, `LateUpdate` after all update work of the frame;
//   - `OnDestroy`: once, when it is freed, for components that have awoken. Destroying an
//     object marks only that object as pending; its children go with it at the end of
//     the frame.

#include "platform/engine/ref.h"
#include "platform/engine/routine.h"

#include <cstdint>
#include <memory>

namespace tamboro::platform {

class Engine;
class SceneObject;

/// Base of every behaviour attached to a scene object. The engine calls the protected
/// hooks (see the lifecycle at the top of this file); the defaults do nothing.
class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    SceneObject& Object() const { return *object_; }
    Engine& GetEngine() const;

    bool Enabled() const { return enabled_; }
    /// Enables or disables this component; runs OnEnable / OnDisable as needed.
    void SetEnabled(bool enabled);
    /// Object active in the hierarchy and component enabled.
    bool IsActiveAndEnabled() const;

    /// Starts `routine` now: it runs until its first wait before this call returns.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    template <typename T = Component>
    Ref<T> SelfRef() {
        return Ref<T>(static_cast<T*>(this), token_);
    }

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDestroy() {}

private:
    friend class Engine;
    friend class SceneObject;
    SceneObject* object_ = nullptr;
    std::uint64_t order_ = 0; // creation order among all components
    std::shared_ptr<char> token_ = std::make_shared<char>();
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool wasActive_ = false; // OnEnable ran and OnDisable has not
    bool inBuild_ = false;   // added during a build that has not ended yet
    bool destroyed_ = false;
    bool listedActive_ = false; // in the engine's list of active components
};

} // namespace tamboro::platform
