#pragma once

// The engine layer: scene objects with transforms and components, routines, scenes,
// templates, the frame clock, input and the services every part of the app reaches
// through the engine. It runs headless at whatever step `Tick` is given; the desktop
// front end adds a window, audio and input on top.
//
// Frame order of one `Engine::Tick(dt)`:
//   1. time advances (delta time = dt × time scale; real time by dt);
//      pending additive scene loads and unloads complete (their operations report done);
//   2. input is sampled (queued touches and keys become this frame's input), then frame
//      systems of the input phase run (the canvases' pointer events);
//   3. `Start` runs for every active component that has not started yet;
//   4. `Update` runs for every active component;
//   5. routines waiting for a frame, for seconds or for a condition resume;
//   6. frame systems of the animate phase run (tweens, animators; completions fire);
//   7. `LateUpdate` runs for every active component;
//   8. the renderer (if one is set) draws;
//   9. routines waiting for the end of the frame resume;
//  10. deferred destroys run (`OnDisable`, `OnDestroy`, then the objects are freed).
// Within each step components run in creation order.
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

#include "platform/log.h"
#include "platform/prefs.h"

#include <coroutine>
#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tamboro::platform {

class Component;
class Engine;
class Scene;
class SceneObject;

/// A non-owning reference that reads as empty once its target has been freed.
/// @code
///   Ref<SceneObject> panel = object.Self();
///   if (SceneObject* p = panel.Get()) { p->SetActive(false); }
/// @endcode
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(T* target, std::weak_ptr<const void> token) : target_(target), token_(std::move(token)) {}
    template <typename U>
    Ref(const Ref<U>& other) : target_(other.target_), token_(other.token_) {}

    T* Get() const { return token_.expired() ? nullptr : target_; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }

private:
    template <typename U>
    friend class Ref;
    T* target_ = nullptr;
    std::weak_ptr<const void> token_;
};

// ---------------------------------------------------------------------------------------
// Routines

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

/// An asynchronous engine operation (scene load or unload, asset release).
class AsyncOperation {
public:
    bool IsDone() const { return done_; }
    /// Fraction of the work done, 0 to 1.
    float Progress() const { return done_ ? 1.0f : 0.0f; }
    void MarkDone() { done_ = true; }

private:
    bool done_ = false;
};

// ---------------------------------------------------------------------------------------
// Components and scene objects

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
    std::shared_ptr<char> token_ = std::make_shared<char>();
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool wasActive_ = false; // OnEnable ran and OnDisable has not
    bool inBuild_ = false;   // added during a build that has not ended yet
    bool destroyed_ = false;
};

/// A node of the scene graph: name, active flag, parent and children, transform and
/// components. The scene graph owns objects and components.
class SceneObject {
public:
    /// Only the engine makes objects (CreateObject, CreateChild, Scene::CreateRoot).
    class Key {
        friend class Engine;
        Key() = default;
    };
    SceneObject(Key, Engine& engine, Scene* scene, SceneObject* parent, std::string name);
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    /// Activates or deactivates this object; components below it get Awake, OnEnable or
    /// OnDisable as their activity in the hierarchy changes.
    void SetActive(bool active);

    SceneObject* Parent() const { return parent_; }
    const std::vector<std::unique_ptr<SceneObject>>& Children() const { return children_; }
    Scene* GetScene() const { return scene_; }
    Engine& GetEngine() const { return *engine_; }
    Ref<SceneObject> Self() { return Ref<SceneObject>(this, token_); }
    /// Set once Destroy has been asked for; the object is freed at the end of the frame.
    bool IsDestroyPending() const { return destroyPending_; }

    /// Creates an active child object.
    SceneObject& CreateChild(std::string name);

    // Transform. Rotations are unit quaternions; positions and scale are local to the
    // parent.
    const glm::vec3& LocalPosition() const { return localPosition_; }
    const glm::quat& LocalRotation() const { return localRotation_; }
    const glm::vec3& LocalScale() const { return localScale_; }
    void SetLocalPosition(const glm::vec3& position) { localPosition_ = position; }
    void SetLocalRotation(const glm::quat& rotation) { localRotation_ = rotation; }
    void SetLocalScale(const glm::vec3& scale) { localScale_ = scale; }
    /// Turns the object by `degrees` about an axis of its own (local) frame.
    void RotateLocal(const glm::vec3& axis, float degrees);
    glm::mat4 LocalMatrix() const;
    glm::mat4 WorldMatrix() const;
    glm::vec3 WorldPosition() const;
    glm::quat WorldRotation() const;
    /// Sets the rotation in world space (the local rotation is derived from the parent's).
    void SetWorldRotation(const glm::quat& rotation);
    void SetWorldPosition(const glm::vec3& position);

    /// Adds a component. Outside a build (scene load or template instantiation) its Awake
    /// and OnEnable run at once when the object is active; inside one they run when the
    /// build ends.
    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& added = *component;
        Attach(std::move(component));
        return added;
    }

    template <typename T>
    T* GetComponent() const {
        for (const auto& component : components_) {
            if (auto* found = dynamic_cast<T*>(component.get())) {
                return found;
            }
        }
        return nullptr;
    }

    /// The first component of type T on this object or below (depth first, this object
    /// first). Inactive objects are searched only when `includeInactive`.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) {
            return nullptr;
        }
        if (T* found = GetComponent<T>()) {
            return found;
        }
        for (const auto& child : children_) {
            if (T* found = child->GetComponentInChildren<T>(includeInactive)) {
                return found;
            }
        }
        return nullptr;
    }

    /// Every component of type T on this object and below, depth first.
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> found;
        CollectComponents<T>(includeInactive, found);
        return found;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

private:
    friend class Engine;

    void Attach(std::unique_ptr<Component> component);
    void RefreshActivity(bool parentActive);
    void SetSceneRecursive(Scene* scene);

    template <typename T>
    void CollectComponents(bool includeInactive, std::vector<T*>& found) const {
        if (!includeInactive && !activeInHierarchy_) {
            return;
        }
        for (const auto& component : components_) {
            if (auto* match = dynamic_cast<T*>(component.get())) {
                found.push_back(match);
            }
        }
        for (const auto& child : children_) {
            child->CollectComponents<T>(includeInactive, found);
        }
    }

    Engine* engine_;
    Scene* scene_;
    SceneObject* parent_;
    std::string name_;
    std::shared_ptr<char> token_ = std::make_shared<char>();
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroyPending_ = false;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

// ---------------------------------------------------------------------------------------
// Scenes and templates

/// A loaded scene: a named set of root objects.
class Scene {
public:
    class Key {
        friend class Engine;
        Key() = default;
    };
    Scene(Key, Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    bool IsLoaded() const { return loaded_; }
    /// The scene's top-level objects, in creation order.
    std::vector<SceneObject*> RootObjects() const;
    /// Creates an active top-level object in this scene.
    SceneObject& CreateRoot(std::string name);

private:
    friend class Engine;
    Engine* engine_;
    std::string name_;
    bool loaded_ = false;
    std::vector<std::unique_ptr<SceneObject>> roots_;
};

/// Builds a scene's content. Runs inside a build: Awake and OnEnable follow when it
/// returns.
using SceneBuilder = std::function<void(Scene&)>;

/// An authored template: a builder that creates an object tree under `parent` and
/// returns the root component of type T.
/// @code
///   Template<NoteObject> note{"note.snare", [](SceneObject& parent) -> NoteObject& {...}};
///   NoteObject& instance = engine.Instantiate(note, anchor);
/// @endcode
template <typename T>
struct Template {
    std::string name;
    std::function<T&(SceneObject& parent)> build;
    explicit operator bool() const { return static_cast<bool>(build); }
};

/// Templates registered by name, so authored data can refer to them.
class TemplateRegistry {
public:
    template <typename T>
    void Register(const Template<T>& tmpl) {
        entries_.insert_or_assign(tmpl.name,
                                  Entry{std::type_index(typeid(T)),
                                        [build = tmpl.build](SceneObject& parent) -> Component& {
                                            return build(parent);
                                        }});
    }
    /// The template of that name, if it is registered with the type T.
    template <typename T>
    std::optional<Template<T>> Find(const std::string& name) const {
        const auto it = entries_.find(name);
        if (it == entries_.end() || it->second.type != std::type_index(typeid(T))) {
            return std::nullopt;
        }
        return Template<T>{name, [build = it->second.build](SceneObject& parent) -> T& {
                               return static_cast<T&>(build(parent));
                           }};
    }
    bool Contains(const std::string& name) const { return entries_.contains(name); }

private:
    struct Entry {
        std::type_index type;
        std::function<Component&(SceneObject&)> build;
    };
    std::unordered_map<std::string, Entry> entries_;
};

// ---------------------------------------------------------------------------------------
// Input

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One touch of the current frame. Positions are screen pixels, y growing upward.
struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};
    float deltaTime = 0.0f;
};

/// The input of one frame. Feeders (test scripts, the desktop's mouse) queue touches and
/// keys; `Tick` makes them the current frame's input.
class Input {
public:
    const std::vector<Touch>& Touches() const { return touches_; }
    bool BackKeyDown() const { return backKeyDown_; }

    /// Queues a touch for the next frame. Delta position and delta time are derived from
    /// the finger's previous sample when not given (Began and unknown fingers: zero).
    void QueueTouch(int fingerId, TouchPhase phase, glm::vec2 position);
    void QueueTouch(const Touch& touch) { queued_.push_back({touch, false}); }
    void QueueBackKey() { queuedBackKey_ = true; }

private:
    friend class Engine;
    void BeginFrame(double realTime);

    struct FingerTrack {
        glm::vec2 position{0.0f};
        double time = 0.0;
    };
    struct QueuedTouch {
        Touch touch;
        bool deriveDeltas;
    };
    std::vector<QueuedTouch> queued_;
    std::vector<Touch> touches_;
    std::unordered_map<int, FingerTrack> tracks_;
    bool queuedBackKey_ = false;
    bool backKeyDown_ = false;
};

enum class RuntimePlatform { Headless, Desktop, Android };

std::string_view RuntimePlatformName(RuntimePlatform platform);

/// Screen size in pixels of the surface the app draws into.
struct ScreenSize {
    int width = 1080;
    int height = 1920;
};

// ---------------------------------------------------------------------------------------
// The engine

/// Where a frame system runs within a frame.
enum class FramePhase { Input, Animate };

/// The engine: owns scenes and objects, runs the frame, the clock and the services.
/// @code
///   Engine engine;
///   engine.RegisterScene("MainScene", BuildMainScene);
///   engine.LoadSceneAdditive("MainScene");
///   engine.Tick(1.0 / 60.0);
/// @endcode
class Engine {
public:
    struct Options {
        RuntimePlatform platform = RuntimePlatform::Headless;
        ScreenSize screen;
        std::uint32_t randomSeed = 5489u;
        std::unique_ptr<PreferenceStore> preferences; // empty: an in-memory store
    };

    Engine();
    explicit Engine(Options options);
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    /// Runs one frame of `dt` seconds of real time (see the frame order at the top).
    void Tick(double dt);

    // Clock.
    double Time() const { return time_; }           // scaled seconds since start
    double DeltaTime() const { return deltaTime_; } // scaled seconds of this frame
    double UnscaledDeltaTime() const { return unscaledDeltaTime_; }
    double RealTime() const { return realTime_; } // unscaled seconds since start
    std::uint64_t FrameCount() const { return frameCount_; }
    double TimeScale() const { return timeScale_; }
    void SetTimeScale(double scale) { timeScale_ = scale < 0.0 ? 0.0 : scale; }

    /// A uniform random integer in [minInclusive, maxExclusive); minInclusive when the
    /// range is empty.
    int RandomRange(int minInclusive, int maxExclusive);
    void SeedRandom(std::uint32_t seed) { random_.seed(seed); }

    // Scenes.
    void RegisterScene(const std::string& name, SceneBuilder builder);
    bool HasScene(const std::string& name) const { return sceneBuilders_.contains(name); }
    /// Starts an additive load; the scene's objects are built and the operation reports
    /// done on the next frame. Returns nothing for an unknown scene name.
    std::shared_ptr<AsyncOperation> LoadSceneAdditive(const std::string& name);
    /// Loads a scene and builds it at once (for the first scene and for tests).
    Scene* LoadSceneNow(const std::string& name);
    /// A loaded scene by name, or nothing.
    Scene* FindScene(const std::string& name) const;
    /// Starts an asynchronous unload: the scene's objects are destroyed and the operation
    /// reports done on the next frame. Nothing for a scene that is not loaded.
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
    /// Completes on the next frame; our assets are owned by value, so nothing is freed.
    std::shared_ptr<AsyncOperation> ReleaseUnusedAssets();
    Scene* ActiveScene() const { return activeScene_; }
    /// Makes a loaded scene the active one. Throws std::runtime_error when the scene is
    /// not loaded.
    void SetActiveScene(Scene& scene);
    /// Loaded scenes, in load order.
    std::vector<Scene*> LoadedScenes() const;

    // Objects.
    /// Creates an object under `parent` (or a root of the active scene when null).
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    /// Builds a template under `parent`; Awake and OnEnable run when the build ends.
    template <typename T>
    T& Instantiate(const Template<T>& tmpl, SceneObject& parent) {
        BuildScope scope(*this);
        return tmpl.build(parent);
    }
    /// Destroys `object` and everything below it at the end of the frame.
    void Destroy(SceneObject& object);
    TemplateRegistry& Templates() { return templates_; }

    // Routines.
    RoutineId StartRoutine(Component& owner, Routine routine);
    void StopRoutine(RoutineId id);
    void StopRoutinesOf(const Component& owner);
    std::size_t RunningRoutineCount() const;

    /// Adds a function run every frame in `phase`; returns an id for RemoveFrameSystem.
    std::uint64_t AddFrameSystem(FramePhase phase, std::function<void(Engine&)> system);
    void RemoveFrameSystem(std::uint64_t id);
    /// The renderer, run in the render step of each frame.
    void SetRenderer(std::function<void(Engine&)> renderer) { renderer_ = std::move(renderer); }

    // Services.
    Input& GetInput() { return input_; }
    PreferenceStore& Preferences() { return *preferences_; }
    RuntimePlatform Platform() const { return platform_; }
    ScreenSize Screen() const { return screen_; }
    void SetScreen(ScreenSize screen) { screen_ = screen; }
    void Quit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }
    bool RunInBackground() const { return runInBackground_; }
    void SetRunInBackground(bool run) { runInBackground_ = run; }

    /// This engine's instance of a service kept outside the engine (the canvases'
    /// pointer dispatcher): made as `T(engine)` on first use, freed with the engine.
    template <typename T>
    T& Service() {
        std::shared_ptr<void>& slot = services_[std::type_index(typeid(T))];
        if (!slot) {
            slot = std::make_shared<T>(*this);
        }
        return *static_cast<T*>(slot.get());
    }

    /// RAII marker of a build: components added inside get Awake/OnEnable when the
    /// outermost build ends.
    class BuildScope {
    public:
        explicit BuildScope(Engine& engine);
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;
        ~BuildScope();

    private:
        Engine& engine_;
    };

private:
    friend class Component;
    friend class SceneObject;
    friend class Scene;
    friend struct NextFrame;
    friend struct WaitSeconds;
    friend struct WaitSecondsRealtime;
    friend struct WaitEndOfFrame;
    friend struct WaitUntil;

    enum class Phase {
        Idle,
        Early,
        Start,
        Update,
        Routines,
        Animate,
        LateUpdate,
        Render,
        EndOfFrame,
        Destroy
    };

    struct RoutineRecord {
        RoutineId id;
        Routine::Handle handle;
        Component* owner;
        bool stopped = false;
    };
    struct PendingSceneOperation {
        std::string name;
        std::shared_ptr<AsyncOperation> operation;
        enum class Kind { Load, Unload, Release } kind;
    };
    struct FrameSystem {
        std::uint64_t id;
        FramePhase phase;
        // Boxed so it stays put while a running system adds systems.
        std::unique_ptr<std::function<void(Engine&)>> run;
    };

    void RegisterComponent(Component& component);
    void ComponentAttached(Component& component);
    void ActivateComponent(Component& component);
    void DeactivateComponent(Component& component);
    void RunStarts();
    void RunUpdates(bool late);
    void ResumeRoutines(bool endOfFrame);
    bool IsReady(const RoutineRecord& record, bool endOfFrame) const;
    void Resume(RoutineRecord& record);
    void RunFrameSystems(FramePhase phase);
    void CompleteSceneOperations();
    void RunDeferredDestroys();
    void DestroyBatch(const std::vector<Ref<SceneObject>>& objects);
    void MarkDestroyed(SceneObject& object);
    void RemoveDeadRoutines();
    void Detach(SceneObject& object);
    SceneObject& MakeObject(Scene* scene, SceneObject* parent, std::string name);
    void SuspendCurrent(Routine::Handle handle, RoutineWait wait);
    Scene& BuildScene(const std::string& name);
    void FlushBuild();

    RuntimePlatform platform_;
    ScreenSize screen_;
    std::mt19937 random_;
    std::unique_ptr<PreferenceStore> preferences_;
    Input input_;

    double time_ = 0.0;
    double deltaTime_ = 0.0;
    double unscaledDeltaTime_ = 0.0;
    double realTime_ = 0.0;
    double timeScale_ = 1.0;
    std::uint64_t frameCount_ = 0;
    Phase phase_ = Phase::Idle;

    std::unordered_map<std::string, SceneBuilder> sceneBuilders_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* activeScene_ = nullptr;
    std::vector<PendingSceneOperation> pendingSceneOperations_;
    TemplateRegistry templates_;

    std::vector<Component*> components_; // creation order; compacted after destroys
    std::vector<Component*> buildPending_;
    int buildDepth_ = 0;
    std::vector<Ref<SceneObject>> destroyQueue_;

    std::vector<RoutineRecord> routines_;
    std::uint64_t nextRoutineId_ = 1;

    std::vector<FrameSystem> frameSystems_;
    std::uint64_t nextFrameSystemId_ = 1;
    std::function<void(Engine&)> renderer_;

    bool quitRequested_ = false;
    bool runInBackground_ = true;
    // Last, so services go before the rest of the engine.
    std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
};

} // namespace tamboro::platform
